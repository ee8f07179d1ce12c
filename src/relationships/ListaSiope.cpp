/*
 * Loads the SIOPE code list from a data packet and derives sorted code lists for prefix lookups,
 * plus per-code maps of key and description. carregar fills or resets all of this; the other
 * methods only read it, and pesquisar changes just the table's filter.
 */
#include "relationships/ListaSiope.h"

#include "platform/dataset/DataPacket.h"

#include <QFile>

#include <algorithm>

namespace relacionamento
{

namespace
{
const QString CODIGO = QStringLiteral("CODIGO");
const QString CHAVE = QStringLiteral("CHAVE");
const QString DESCRICAO = QStringLiteral("DESCRICAO");
} // namespace

QString mensagemListaAusente()
{
    return QStringLiteral(
        "Tabdef está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\r\n"
        "O seguinte erro ocorreu: Arquivo XML não Encontrado");
}

bool ehTitulo(const QString &chave)
{
    // An empty key or "N" marks a title entry, which cannot be related.
    return chave.isEmpty() || chave == QLatin1String("N");
}

void CodigosOrdenados::definir(QStringList codigos)
{
    std::sort(codigos.begin(), codigos.end());
    m_codigos = std::move(codigos);
}

QString CodigosOrdenados::primeiroComPrefixo(const QString &prefixo) const
{
    // Codes sharing a prefix lie together from the prefix's sorted place, so the first code not
    // below it decides: with 1.1, 1.2 and 2, prefix "1." gives 1.1, and "3" gives an empty string.
    const auto primeiro = std::lower_bound(m_codigos.cbegin(), m_codigos.cend(), prefixo);
    return primeiro != m_codigos.cend() && primeiro->startsWith(prefixo) ? *primeiro : QString();
}

CodigosOrdenados codigosImportaveis(const ds::Table &lista)
{
    QStringList codigos;
    for (int i = 0; i < lista.rowCount(); ++i)
        if (lista.text(i, CHAVE).startsWith(QLatin1Char('#')))
            codigos.append(lista.text(i, CODIGO));
    CodigosOrdenados ordenados;
    ordenados.definir(std::move(codigos));
    return ordenados;
}

ListaSiope::ListaSiope()
{
    m_tabela.setName(QStringLiteral("cdsLista"));
}

bool ListaSiope::carregar(const QString &arquivo)
{
    m_arquivo = arquivo;
    // A missing file clears every piece of state, so nothing from an earlier load is answered;
    // m_arquivo still keeps the path.
    if (!QFile::exists(arquivo)) {
        m_carregada = false;
        m_tabela.close();
        m_importaveis = {};
        m_relacionaveis = {};
        m_chaves.clear();
        m_descricoes.clear();
        return false;
    }
    ds::packet::load(m_tabela, arquivo, {CODIGO, CHAVE});
    // The filter of an earlier search is dropped and the rows are ordered by code before they are
    // read.
    m_tabela.setFilter({});
    m_tabela.setOrder({CODIGO});
    m_carregada = true;

    m_importaveis = codigosImportaveis(m_tabela);
    QStringList relacionaveis;
    m_chaves.clear();
    m_descricoes.clear();
    for (int i = 0; i < m_tabela.rowCount(); ++i) {
        const QString codigo = m_tabela.text(i, CODIGO);
        const QString chave = m_tabela.text(i, CHAVE);
        // When a code appears more than once, the first row read keeps its key and description.
        if (!m_chaves.contains(codigo)) {
            m_chaves.insert(codigo, chave);
            m_descricoes.insert(codigo, m_tabela.text(i, DESCRICAO));
        }
        if (!ehTitulo(chave))
            relacionaveis.append(codigo);
    }
    m_relacionaveis.definir(std::move(relacionaveis));
    return true;
}

void ListaSiope::pesquisar(const QString &codigo, const QString &descricao)
{
    if (!m_carregada)
        return;
    // Cleared first, so an empty search shows the whole list.
    m_tabela.setFilter({});
    if (codigo.isEmpty() && descricao.isEmpty())
        return;
    const ds::Filter porCodigo = ds::filters::prefix(CODIGO, codigo);
    const ds::Filter porDescricao = ds::filters::containsCaseInsensitive(DESCRICAO, descricao);
    if (codigo.isEmpty())
        m_tabela.setFilter(porDescricao);
    else if (descricao.isEmpty())
        m_tabela.setFilter(porCodigo);
    else
        m_tabela.setFilter([porCodigo, porDescricao](const ds::RowRef &row) {
            return porCodigo(row) && porDescricao(row);
        });
}

bool ListaSiope::temImportavelComPrefixo(const QString &codigo) const
{
    return m_importaveis.temComPrefixo(codigo);
}

QString ListaSiope::primeiraRelacionavel(const QString &prefixo) const
{
    return m_relacionaveis.primeiroComPrefixo(prefixo);
}

std::optional<QString> ListaSiope::chave(const QString &codigo) const
{
    const auto it = m_chaves.constFind(codigo);
    // nullopt tells a code missing from the list apart from a title whose key is empty.
    if (it == m_chaves.cend())
        return std::nullopt;
    return *it;
}

QString ListaSiope::descricao(const QString &codigo) const
{
    return m_descricoes.value(codigo);
}

} // namespace relacionamento
