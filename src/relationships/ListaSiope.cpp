#include "relationships/ListaSiope.h"

#include "platform/dataset/DataPacket.h"

#include <QFile>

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
    return chave.isEmpty() || chave == QLatin1String("N");
}

QSet<QString> prefixosImportaveis(const ds::Table &lista)
{
    QSet<QString> prefixos;
    for (int i = 0; i < lista.rowCount(); ++i) {
        if (!lista.text(i, CHAVE).startsWith(QLatin1Char('#')))
            continue;
        const QString codigo = lista.text(i, CODIGO);
        for (int n = 0; n <= codigo.size(); ++n)
            prefixos.insert(codigo.left(n));
    }
    return prefixos;
}

ListaSiope::ListaSiope()
{
    m_tabela.setName(QStringLiteral("cdsLista"));
}

bool ListaSiope::carregar(const QString &arquivo)
{
    m_arquivo = arquivo;
    if (!QFile::exists(arquivo)) {
        m_carregada = false;
        m_tabela.close();
        m_importaveis.clear();
        m_primeiraPorPrefixo.clear();
        return false;
    }
    ds::packet::load(m_tabela, arquivo, {CODIGO, CHAVE});
    m_tabela.setFilter({});
    m_tabela.setOrder({CODIGO});
    m_carregada = true;

    m_importaveis = prefixosImportaveis(m_tabela);
    // In CODIGO order, the first entry to claim a prefix is the one a walk
    // over the entries beginning with it would meet first.
    m_primeiraPorPrefixo.clear();
    for (int i = 0; i < m_tabela.rowCount(); ++i) {
        if (m_tabela.text(i, CHAVE) == QLatin1String("N"))
            continue;
        const QString codigo = m_tabela.text(i, CODIGO);
        for (int n = 0; n <= codigo.size(); ++n) {
            const QString prefixo = codigo.left(n);
            if (!m_primeiraPorPrefixo.contains(prefixo))
                m_primeiraPorPrefixo.insert(prefixo, codigo);
        }
    }
    return true;
}

void ListaSiope::pesquisar(const QString &codigo, const QString &descricao)
{
    if (!carregar(m_arquivo))
        return;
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
    return m_importaveis.contains(codigo);
}

QString ListaSiope::primeiraRelacionavel(const QString &prefixo) const
{
    return m_primeiraPorPrefixo.value(prefixo);
}

} // namespace relacionamento
