/*
 * Drives the windows that relate revenue, deduction or expense codes to SIOPE codes. Each
 * Relacionar holds two Conjunto tables, the current year on Conexao and the following year on
 * ConexaoSeg, and a ListaSiope read from the code list file. A code reaches rows through F2 and
 * the picker, through relacionarCodigo or through relacionarAutomatico. Each of these calls
 * motivoRecusa first, and escrever then posts CONTA_SIOPE. Changes stay in each table's change log
 * until gravar applies them in one transaction. A failed save sets m_falhou, so that switching
 * tabs does not reload the table and lose the changes. FormShow opens the current year and loads
 * the list; situacao, descricaoSiope and automaticaEncurtada combine row and list for the grid's
 * marks and texts.
 */
#include "relationships/Relacionar.h"
#include "relationships/RelacionaSiope.h"
#include "relationships/TrabalhoLongo.h"

#include "config/Locais.h"
#include "data/RegrasValores.h"
#include "data/BaseDados.h"
#include "platform/dataset/Provider.h"
#include "platform/ui/Ports.h"
#include "platform/ui/WaitScope.h"

#include <QFile>
#include <QFileInfo>

namespace relacionamento
{

namespace
{

// Title of the questions and messages shown here.
const QString ATENCAO = QStringLiteral("Atenção");

// Sets the SIOPE code of one row (an empty value is NULL) and posts it.
void escrever(ds::Table &t, int rowId, const QVariant &codigo)
{
    // The row is found by id at write time, so a previous post that reordered rows does not
    // misdirect this one.
    ds::Record r = t.edit(t.position(rowId));
    r.set(CONTA_SIOPE, codigo);
    t.post(r);
}

// The classification codes that an education ficha uses, directly or
// through a commitment; EXTRA other than "S", NULL included. The answer is
// the one of asking, code by code, whether such a ficha or commitment has
// the same five columns, but the postings are read once: the distinct
// classifications of the education fichas and of their commitments are
// gathered first and then met with the table of codes (hashed), whose size
// does not matter any more. A commitment under its own ficha's
// classification adds nothing to what the fichas bring, so only the others
// go to the sort that makes them distinct. The ficha's key is compared as
// an expression ("+ 0") so that the education fichas are the outer stream
// and the commitments are reached through their ficha's index.
const QString SQL_DESPESA = QStringLiteral(
    "SELECT T.CONTA_SIOPE, T.CATEC, UPPER(T.NOME) AS NOME FROM TABCATEC AS T INNER JOIN ("
    "SELECT D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.DESDOBRO FROM DESDIS D "
    "WHERE (D.EXTRA IS NULL OR D.EXTRA <> 'S') AND D.FUNCAO = '12' "
    "UNION "
    "SELECT P.CATEGORIA, P.GRUPO, P.MODALIDADE, P.ELEMENTO, P.DESDOBRO FROM DESDIS D "
    "INNER JOIN DESPES P ON P.FICHA = D.FICHA + 0 "
    "WHERE (D.EXTRA IS NULL OR D.EXTRA <> 'S') AND D.FUNCAO = '12' "
    "AND (P.CATEGORIA IS DISTINCT FROM D.CATEGORIA OR P.GRUPO IS DISTINCT FROM D.GRUPO "
    "OR P.MODALIDADE IS DISTINCT FROM D.MODALIDADE OR P.ELEMENTO IS DISTINCT FROM D.ELEMENTO "
    "OR P.DESDOBRO IS DISTINCT FROM D.DESDOBRO)) AS U "
    "ON U.CATEGORIA = T.CATEGORIA AND U.GRUPO = T.GRUPO AND U.MODALIDADE = T.MODALIDADE "
    "AND U.ELEMENTO = T.ELEMENTO AND U.DESDOBRO = T.DESDOBRO "
    "ORDER BY T.CATEC");

QString semPontos(QString codigo)
{
    return codigo.remove(QLatin1Char('.'));
}

} // namespace

// ---------------------------------------------------------------------------

Conjunto::Conjunto(Tdm &dm, Tipo tipo, Exercicio exercicio)
    : m_dm(dm), m_tipo(tipo), m_exercicio(exercicio)
{
    // The table name is picked with tipo as the row and exercicio as the column of this array.
    static const char *const nomes[3][2] = {
        {"cdsRECEITA", "cdsRECEITA_S"}, {"cdsDEDUZ", "cdsDEDUZ_S"}, {"cdsDESPESA", "cdsDESPESA_S"}};
    m_tabela.setName(QString::fromLatin1(nomes[int(tipo)][int(exercicio)]));
}

QString Conjunto::sql() const
{
    // Revenue and deduction read different rows per year: the current year uses the data module's
    // account filters, while the following year excludes revenue codes starting with 9510 and
    // keeps only deductions referring to them. The expense statement is the same for both years
    // and differs only by connection.
    const bool atual = m_exercicio == Exercicio::Atual;
    switch (m_tipo) {
    case Tipo::Receita:
        return QStringLiteral(
                   "SELECT   RECDIS.CONTA_SIOPE,   RECDIS.FICHA,   RECDIS.CODRE,   RECTAB.NOMRE "
                   "FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE WHERE         "
                   "(RECDIS.EXTRA='N') AND ") +
               (atual ? m_dm.RETORNA_FILTROCONTAS_RE(m_dm.est)
                      : QStringLiteral("(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ")) +
               QStringLiteral("order by RECDIS.CODRE");
    case Tipo::Deducao:
        return QStringLiteral(
                   "SELECT    D.CONTA_SIOPE,    D.FICHA,    D.CODRE_REF,    T.NOMRE "
                   "FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON R.FICHA  = D.FICHA "
                   "INNER JOIN RECTAB T ON T.CODRE  = D.CODRE WHERE     (R.EXTRA = 'N') AND ") +
               (atual ? m_dm.RETORNA_FILTROCONTAS_REF(m_dm.est)
                      : QStringLiteral("(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') "));
    case Tipo::Despesa:
        break;
    }
    return SQL_DESPESA;
}

fb::Connection &Conjunto::conexao() const
{
    return m_exercicio == Exercicio::Atual ? m_dm.Conexao : m_dm.ConexaoSeg;
}

void Conjunto::abrir()
{
    // A provider is built for each read, on the connection of this year.
    ds::Provider provider(conexao());
    provider.setCommandText(sql());
    // A long read: the program shows that it is working and keeps painting,
    // and the user may cancel it (the rows shown stay as they were). The
    // connection opens here, where its checks may ask the user.
    conexao().ensureOpen();
    const ui::WaitScope espera;
    ds::Provider::Rows lidas = espera.runCancellable([&] { return provider.read(); }, LEITURA_CANCELADA);
    m_tabela.loadRows(std::move(lidas.fields), std::move(lidas.values));
    // Revenue and deduction are ordered by their code; the expense keeps the statement's CATEC
    // order, with no table order.
    m_tabela.setOrder(m_tipo == Tipo::Despesa ? QStringList{} : QStringList{campoCodigo()});
}

QString Conjunto::campoCodigo() const
{
    switch (m_tipo) {
    case Tipo::Receita:
        return QStringLiteral("CODRE");
    case Tipo::Deducao:
        return QStringLiteral("CODRE_REF");
    case Tipo::Despesa:
        break;
    }
    return QStringLiteral("CATEC");
}

QString Conjunto::campoDescricao() const
{
    return m_tipo == Tipo::Despesa ? QStringLiteral("NOME") : QStringLiteral("NOMRE");
}

// Revenue, for example, gives CONTA_SIOPE, FICHA, CODRE and NOMRE. The expense has no FICHA column
// because its statement reads none.
QList<Coluna> Conjunto::colunas() const
{
    QList<Coluna> c{{CONTA_SIOPE, QStringLiteral("Código SIOPE [F2]")}};
    if (m_tipo != Tipo::Despesa)
        c.append({QStringLiteral("FICHA"), QStringLiteral("FICHA")});
    c.append({campoCodigo(), QStringLiteral("CÓDIGO")});
    c.append({campoDescricao(), QStringLiteral("DESCRIÇÃO")});
    return c;
}

int Conjunto::pendentes() const
{
    // The number of change-log entries; a closed table counts as none.
    return m_tabela.isOpen() ? int(m_tabela.changes().size()) : 0;
}

// An empty `codigo` matches every row, and codes are compared trimmed. When a ficha is asked and
// the table has no FICHA field, as with the expense, no row matches. Returns row ids, not
// positions.
QList<int> Conjunto::selecionar(const QString &codigo, std::optional<qint64> ficha) const
{
    QList<int> ids;
    if (!m_tabela.isOpen())
        return ids;
    const QString campo = campoCodigo();
    const bool temFicha = m_tabela.fieldIndex(QStringLiteral("FICHA")) >= 0;
    for (int i = 0; i < m_tabela.rowCount(); ++i) {
        if (!codigo.isEmpty() && m_tabela.text(i, campo).trimmed() != codigo.trimmed())
            continue;
        if (ficha && (!temFicha || m_tabela.value(i, QStringLiteral("FICHA")).toLongLong() != *ficha))
            continue;
        ids.append(m_tabela.rowId(i));
    }
    return ids;
}

// Only CONTA_SIOPE is written, keyed per kind: FICHA for RECDIS, FICHA and CODRE_REF for
// RECORC_DEDUCOES, and CATEC for TABCATEC. A closed table or one without changes returns no
// failures without opening a transaction.
QList<Falha> Conjunto::gravar()
{
    if (!m_tabela.isOpen() || !m_tabela.hasChanges())
        return {};
    QStringList chaves;
    QString tabelaBanco;
    switch (m_tipo) {
    case Tipo::Receita:
        tabelaBanco = QStringLiteral("RECDIS");
        chaves = {QStringLiteral("FICHA")};
        break;
    case Tipo::Deducao:
        tabelaBanco = QStringLiteral("RECORC_DEDUCOES");
        chaves = {QStringLiteral("FICHA"), QStringLiteral("CODRE_REF")};
        break;
    case Tipo::Despesa:
        tabelaBanco = QStringLiteral("TABCATEC");
        chaves = {QStringLiteral("CATEC")};
        break;
    }
    fb::Connection &c = conexao();
    const QList<ds::ApplyError> erros = gravarApartado(
        c, [&] { return ds::Provider(c).applyUpdates(m_tabela, tabelaBanco, chaves, {CONTA_SIOPE}); });
    if (erros.isEmpty()) {
        m_tabela.mergeChangeLog();
        return {};
    }
    // Nothing of this save stays in the database, so every change stays
    // pending, not only the rows that failed.
    return traduzirFalhas(m_tabela, erros, campoCodigo());
}

// ---------------------------------------------------------------------------

Relacionar::Relacionar(Tdm &dm, Tipo tipo)
    : m_dm(dm), m_tipo(tipo), m_atual(std::make_unique<Conjunto>(dm, tipo, Exercicio::Atual)),
      m_seguinte(std::make_unique<Conjunto>(dm, tipo, Exercicio::Seguinte))
{
    // The main connection is closed here; each read opens it again through ensureOpen, where its
    // checks may ask the user.
    m_dm.Conexao.close();
}

Relacionar::~Relacionar() = default;

QString Relacionar::titulo() const
{
    switch (m_tipo) {
    case Tipo::Receita:
        return QStringLiteral("Relacionamento dos Códigos SIOPE [RECEITA]");
    case Tipo::Deducao:
        return QStringLiteral("Relacionamento dos Códigos SIOPE [RECEITA DEDUÇÃO]");
    case Tipo::Despesa:
        break;
    }
    return QStringLiteral("Relacionamento dos Códigos SIOPE [DESPESA]");
}

bool Relacionar::automaticoDisponivel() const
{
    return m_tipo != Tipo::Deducao;
}

QString Relacionar::anoSeguinte() const
{
    // The year after ANO, trimmed; an ANO that is not a number converts to 0 and gives "1".
    return QString::number(m_dm.ANO.trimmed().toInt() + 1);
}

QString Relacionar::legendaAba(Exercicio exercicio) const
{
    return exercicio == Exercicio::Atual
               ? QStringLiteral("Bimestral/Anual - Exercicio Atual - ") + m_dm.ANO
               : QStringLiteral("Anual - Exercicio Seguinte (Valores Orçados) - ") + anoSeguinte();
}

Conjunto &Relacionar::conjunto(Exercicio exercicio)
{
    return exercicio == Exercicio::Atual ? *m_atual : *m_seguinte;
}

QString Relacionar::arquivoLista() const
{
    const QString pasta = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("TD")));
    return config::localizarArquivo(pasta, m_tipo == Tipo::Despesa ? ARQ_LISTA_DESPESA
                                                                   : ARQ_LISTA_RECEITA);
}

void Relacionar::carregarLista()
{
    // The result is not kept; carregada() tells the callers whether the file was read. A damaged
    // file propagates ds::DataError.
    m_lista.carregar(arquivoLista());
}

// Singular only for exactly one row: 0 gives "0 Registros Encontrados...".
QString registrosEncontrados(qsizetype quantos)
{
    return QString::number(quantos) + (quantos == 1 ? QStringLiteral(" Registro Encontrado...")
                                                    : QStringLiteral(" Registros Encontrados..."));
}

QString Relacionar::FormShow()
{
    // The following year's tab is enabled by trying the connection to that year's TAVU file.
    m_temSeguinte = config::TestaConexao(
        QStringLiteral("TAVU") + anoSeguinte() + QStringLiteral(".FDB"), QStringLiteral("DS"));
    // The current year is read before the list, and a missing list only warns, so the grid still
    // opens without the code list.
    m_atual->abrir();
    const QString status = registrosEncontrados(m_atual->tabela().rowCount());
    carregarLista();
    if (!m_lista.carregada())
        ui::ports().messages->warn(mensagemListaAusente());
    return status;
}

// True when nothing is pending or the user answers No; false only when the chosen save failed.
// PENDENTES is raised as soon as there is something to ask about.
bool Relacionar::perguntarGravar(Exercicio exercicio)
{
    if (!conjunto(exercicio).tabela().isOpen() || !conjunto(exercicio).tabela().hasChanges())
        return true;
    PENDENTES = true;
    if (!ui::ports().messages->askYesNo(relacionamentos::RelacionaSiope::PERGUNTA, ATENCAO))
        return true;
    return gravar(exercicio, false).isEmpty();
}

QString Relacionar::trocarAba(Exercicio sai, Exercicio entra)
{
    // The tab changes whatever the save's outcome.
    perguntarGravar(sai);
    Conjunto &c = conjunto(entra);
    // Changes a save could not store are never dropped by a reload.
    if (!(m_falhou[int(entra)] && c.tabela().isOpen() && c.tabela().hasChanges())) {
        c.abrir();
        m_automaticas[int(entra)].clear();
    }
    return registrosEncontrados(c.tabela().rowCount());
}

std::optional<PedidoLista> Relacionar::pedidoF2(Exercicio exercicio, int posicao)
{
    PedidoLista pedido;
    pedido.arquivo = arquivoLista();
    // The file's presence is checked directly, not the loaded list, because the picker reads the
    // file itself.
    if (!QFile::exists(pedido.arquivo)) {
        ui::ports().messages->warn(mensagemListaAusente());
        return std::nullopt;
    }
    const Conjunto &c = conjunto(exercicio);
    const ds::Table &t = c.tabela();
    const bool temLinha = posicao >= 0 && posicao < t.rowCount();
    const QString codigo = temLinha ? t.text(posicao, c.campoCodigo()) : QString();
    const QString descricao = temLinha ? t.text(posicao, c.campoDescricao()) : QString();
    // The picker's starting prefix. Revenue "11120101" gives "41112", and a revenue code beginning
    // with 9 gives "49". Expense "3.3.90.30.00" loses its dots, keeps "339030" and gives
    // "3339030". Without a row, revenue starts at "4" and expense at "3".
    switch (m_tipo) {
    case Tipo::Receita:
        pedido.codigo = codigo.startsWith(QLatin1Char('9')) ? QStringLiteral("49")
                                                            : QLatin1Char('4') + codigo.left(4);
        break;
    case Tipo::Deducao:
        pedido.codigo = QStringLiteral("49");
        break;
    case Tipo::Despesa:
        pedido.codigo = QLatin1Char('3') + semPontos(codigo).left(6);
        break;
    }
    pedido.titulo = m_tipo == Tipo::Despesa
                        ? QStringLiteral("Lista de Códigos da Despesa do SIOPE")
                        : QStringLiteral("Lista de Códigos da Receita do SIOPE");
    pedido.status = temLinha ? codigo + QStringLiteral(" - ") + descricao : QString();
    return pedido;
}

// Returns the number of rows written: 0 without the list, when the picker is left without a
// choice, or when the choice is refused.
int Relacionar::F2(Exercicio exercicio, int posicao, EscolhaLista &picker)
{
    const std::optional<PedidoLista> pedido = pedidoF2(exercicio, posicao);
    if (!pedido)
        return 0;
    const std::optional<EntradaLista> escolha = picker.escolher(*pedido);
    if (!escolha)
        return 0;
    return aplicarEscolha(exercicio, posicao, *escolha);
}

int Relacionar::aplicarEscolha(Exercicio exercicio, int posicao, const EntradaLista &escolha)
{
    const ds::Table &t = conjunto(exercicio).tabela();
    if (!t.isOpen() || posicao < 0 || posicao >= t.rowCount())
        return 0;
    const Resultado r = relacionarLinha(exercicio, t.rowId(posicao), escolha);
    if (!r.recusa.isEmpty())
        ui::ports().messages->inform(r.recusa, ATENCAO);
    return int(r.escritas.size());
}

Relacionar::Resultado Relacionar::relacionarCodigo(Exercicio exercicio, int rowId,
                                                   const QString &codigo)
{
    // A code absent from the list goes with an empty key; motivoRecusa then decides whether it may
    // be used.
    return relacionarLinha(exercicio, rowId, {codigo, m_lista.chave(codigo).value_or(QString())});
}

Relacionar::Resultado Relacionar::relacionarLinha(Exercicio exercicio, int rowId,
                                                  const EntradaLista &escolha)
{
    Resultado r;
    Conjunto &c = conjunto(exercicio);
    ds::Table &t = c.tabela();
    // A row id no longer in the table, or a closed table, gives an empty result with no refusal.
    const int posicao = t.isOpen() ? t.position(rowId) : -1;
    if (posicao < 0)
        return r;
    r.recusa = motivoRecusa(m_tipo, escolha.codigo, m_lista);
    if (!r.recusa.isEmpty())
        return r;
    // A deduction is written to the chosen row only, with no spreading to codes beneath it.
    if (m_tipo == Tipo::Deducao) {
        escrever(t, rowId, escolha.codigo);
        r.escritas = {rowId};
        return r;
    }

    ui::WaitScope espera;
    // Every row the choice reaches, found before the first write: a write
    // moves the rows of a grid ordered by the SIOPE code.
    const QString campo = c.campoCodigo();
    t.setFilter(ds::filters::prefix(campo, t.text(posicao, campo)));
    const QList<int> prefixadas = t.rowIds();
    t.setFilter({});
    // The current year's revenue only fills the sub-accounts still empty;
    // the following year's revenue and the expense overwrite them.
    const bool sobrescreve = !(m_tipo == Tipo::Receita && exercicio == Exercicio::Atual);
    // The chosen row comes first and is always written, even when it already held a code.
    r.escritas = {rowId};
    for (int id : prefixadas)
        if (id != rowId && (sobrescreve || t.text(t.position(id), CONTA_SIOPE).isEmpty()))
            r.escritas.append(id);
    for (int id : std::as_const(r.escritas))
        escrever(t, id, escolha.codigo);
    return r;
}

void Relacionar::limparCampo(Exercicio exercicio, int posicao)
{
    const ds::Table &t = conjunto(exercicio).tabela();
    if (t.isOpen() && posicao >= 0 && posicao < t.rowCount())
        limparLinha(exercicio, t.rowId(posicao));
}

void Relacionar::limparLinha(Exercicio exercicio, int rowId)
{
    ds::Table &t = conjunto(exercicio).tabela();
    // An id no longer in the table changes nothing.
    if (t.isOpen() && t.position(rowId) >= 0)
        escrever(t, rowId, QVariant());
}

void Relacionar::limparTodos(Exercicio exercicio)
{
    ds::Table &t = conjunto(exercicio).tabela();
    if (!t.isOpen())
        return;
    ui::WaitScope espera;
    // Every row id of the table is cleared to NULL, one post each, under the waiting window.
    for (int id : t.rowIds())
        escrever(t, id, QVariant());
}

std::optional<QList<int>> Relacionar::relacionarAutomatico(Exercicio exercicio)
{
    // The list is read again, so edits to the file made while the window is open are used.
    carregarLista();
    if (!m_lista.carregada()) {
        ui::ports().messages->warn(mensagemListaAusente());
        return std::nullopt;
    }
    QList<int> relacionadas;
    {
        ui::WaitScope espera(m_tipo == Tipo::Receita
                                 ? QStringLiteral(" Aguarde... Verificando Relacionamentos ")
                                 : QString());
        Conjunto &c = conjunto(exercicio);
        ds::Table &t = c.tabela();
        QHash<int, EscolhaAutomatica> &escolhas = m_automaticas[int(exercicio)];
        // Only the choices of this run are kept for the marks; earlier ones are forgotten.
        escolhas.clear();
        const QChar digito = m_tipo == Tipo::Despesa ? QLatin1Char('3') : QLatin1Char('4');
        for (int id : t.rowIds()) {
            const int p = t.position(id);
            if (!t.text(p, CONTA_SIOPE).isEmpty())
                continue; // a related row is never changed
            const QString codigo = semPontos(t.text(p, c.campoCodigo()));
            // From the whole code down to eight characters fewer; a length
            // of zero or less is the empty prefix: any code of the kind.
            for (int i = 0; i <= 8; ++i) {
                const qsizetype n = codigo.size() - i;
                const QString achado =
                    m_lista.primeiraRelacionavel(digito + (n > 0 ? codigo.left(n) : QString()));
                // A found code the rules refuse does not stop the search; a shorter prefix is
                // tried.
                if (achado.isEmpty() || !motivoRecusa(m_tipo, achado, m_lista).isEmpty())
                    continue;
                escrever(t, id, achado);
                relacionadas.append(id);
                escolhas.insert(id, {achado, m_lista.descricao(achado),
                                     int(std::min<qsizetype>(i, codigo.size()))});
                break;
            }
        }
    }
    // The count reports rows written, not distinct codes chosen.
    const qsizetype n = relacionadas.size();
    ui::ports().messages->inform(
        QStringLiteral("Relacionamento Automático Executado com Sucesso!\r\n\r\n") +
            (n == 0 ? QStringLiteral("Nenhum código foi relacionado.")
             : n == 1
                 ? QStringLiteral("1 código foi relacionado; confira-o antes de salvar.")
                 : QString::number(n) +
                       QStringLiteral(" códigos foram relacionados; confira-os antes de salvar.")),
        ATENCAO);
    return relacionadas;
}

// An automatic choice is reported only while the row still holds the code the run wrote; a manual
// change or clearing hides it.
std::optional<Relacionar::EscolhaAutomatica> Relacionar::escolhaAutomatica(Exercicio exercicio,
                                                                         int rowId) const
{
    const auto it = m_automaticas[int(exercicio)].constFind(rowId);
    if (it == m_automaticas[int(exercicio)].cend())
        return std::nullopt;
    const Conjunto &c = exercicio == Exercicio::Atual ? *m_atual : *m_seguinte;
    const int p = c.tabela().isOpen() ? c.tabela().position(rowId) : -1;
    if (p < 0 || c.tabela().text(p, CONTA_SIOPE) != it->conta)
        return std::nullopt;
    return *it;
}

QList<Falha> Relacionar::gravar(Exercicio exercicio, bool comMensagem)
{
    const QList<Falha> falhas = conjunto(exercicio).gravar();
    // Both flags follow only this save; a success here lowers PENDENTES even when the other year
    // still holds changes.
    m_falhou[int(exercicio)] = !falhas.isEmpty();
    PENDENTES = !falhas.isEmpty();
    if (!falhas.isEmpty())
        ui::ports().messages->warn(textoFalhas(falhas), ATENCAO);
    else if (comMensagem)
        ui::ports().messages->inform(
            exercicio == Exercicio::Atual
                ? QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]")
                : QStringLiteral("Alteração Salva Com Sucesso [Anual - Exercicio Seguinte]"),
            ATENCAO);
    return falhas;
}

bool Relacionar::fechar(Exercicio exercicio)
{
    return perguntarGravar(exercicio);
}

void Relacionar::ordenar(Exercicio exercicio, const QString &campo)
{
    ds::Table &t = conjunto(exercicio).tabela();
    // A closed table or an unknown field leaves the order as it is.
    if (t.isOpen() && t.fieldIndex(campo) >= 0)
        t.setOrder({campo});
}

bool Relacionar::codigoEmFalta(Exercicio exercicio, int posicao) const
{
    return !situacao(exercicio, posicao).isEmpty();
}

// Empty when the row's code needs no mark; codigoEmFalta is true exactly when this text is not
// empty.
QString Relacionar::situacao(Exercicio exercicio, int posicao) const
{
    const Conjunto &c = exercicio == Exercicio::Atual ? *m_atual : *m_seguinte;
    return situacaoConta(c.tabela().text(posicao, CONTA_SIOPE), m_lista);
}

bool Relacionar::automaticaEncurtada(Exercicio exercicio, int posicao) const
{
    const ds::Table &t = (exercicio == Exercicio::Atual ? *m_atual : *m_seguinte).tabela();
    if (!t.isOpen() || posicao < 0 || posicao >= t.rowCount())
        return false;
    const std::optional<EscolhaAutomatica> e = escolhaAutomatica(exercicio, t.rowId(posicao));
    return e && e->prefixoEncurtado();
}

QString Relacionar::descricaoSiope(Exercicio exercicio, int posicao) const
{
    const ds::Table &t = (exercicio == Exercicio::Atual ? *m_atual : *m_seguinte).tabela();
    if (!t.isOpen() || posicao < 0 || posicao >= t.rowCount())
        return {};
    // A code absent from the list gives an empty description.
    const QString descricao = m_lista.descricao(t.text(posicao, CONTA_SIOPE));
    return automaticaEncurtada(exercicio, posicao)
               ? descricao + QStringLiteral(" [automático, prefixo encurtado: confira]")
               : descricao;
}

// Checks run in this order: text rules, length, list loaded, presence in the list, title, then the
// deduction prefix, and the first one that fails gives the message. An expense code may be absent
// from the list when some importable code begins with it: if "331" is not an entry but "3319011"
// is importable, "331" is accepted.
QString motivoRecusa(Tipo tipo, const QString &codigo, const ListaSiope &lista)
{
    if (QString texto = regras::motivoTextoCodigo(codigo); !texto.isEmpty())
        return texto;
    if (codigo.size() > TAMANHO_CONTA)
        return QStringLiteral("O código SIOPE tem mais de %1 caracteres.").arg(TAMANHO_CONTA);
    if (!lista.carregada())
        return mensagemListaAusente();
    const std::optional<QString> chave = lista.chave(codigo);
    if (!chave && !(tipo == Tipo::Despesa && lista.temImportavelComPrefixo(codigo)))
        return QStringLiteral("O código ") + regras::visivel(codigo) +
               QStringLiteral(" não está na lista de códigos do SIOPE (") +
               QFileInfo(lista.arquivo()).fileName() + QStringLiteral(").");
    // The title rule applies only to entries found by exact code; the expense prefix case has no
    // key and skips it.
    if (chave && ehTitulo(*chave))
        return RECUSA_TITULO;
    if (tipo == Tipo::Deducao && !codigo.startsWith(QLatin1String("49")))
        return RECUSA_DEDUCAO;
    return {};
}

// Empty code gives "sem relacionamento". When the list is not loaded, or when an importable code
// begins with `conta`, there is no mark. Otherwise an exact entry that is a title gives "título",
// and every other case, including a code absent from the list, gives "não importável".
QString situacaoConta(const QString &conta, const ListaSiope &lista)
{
    if (conta.isEmpty())
        return QStringLiteral("sem relacionamento");
    if (!lista.carregada() || lista.temImportavelComPrefixo(conta))
        return {};
    const std::optional<QString> chave = lista.chave(conta);
    return chave && ehTitulo(*chave) ? QStringLiteral("título") : QStringLiteral("não importável");
}

} // namespace relacionamento
