/*
 * Loads the education fichas of the fiscal year into one table, with each ficha's SIOPE group
 * shown by name, and lets the window and the command set or clear each ficha's SIOPE field and
 * save those changes to DESDIS. abrir must run first: it stores the year's dates and fills m_cds,
 * and fichaCampo, definirCampo, limparCampo and salvar then work on m_cds by position. Each field
 * a ficha may take passes motivoCampo. motivoCampo compares the field with camposPossiveis, which
 * keeps the SIOPE_TIPO rows, read once into m_tipos, that meet at least one condition
 * condicoesPossiveis gives the ficha. salvar writes only SIOPE_ID, keyed by FICHA, inside
 * gravarApartado, and merges the change log only when no row failed.
 */
#include "relationships/RelacionaSiope.h"

#include "data/BaseDados.h"
#include "errors/TrataErros.h"
#include "platform/dataset/DataError.h"
#include "platform/ui/Ports.h"
#include "platform/ui/WaitScope.h"
#include "relationships/GruposSiope.h"
#include "relationships/Relacionar.h"
#include "relationships/SelecaoCampos.h"
#include "relationships/TrabalhoLongo.h"

#include <QSet>
#include <algorithm>

namespace relacionamentos {

// SALVO is shown after a save the user asked for directly; PERGUNTA is also the close question
// that Relacionar asks.
const QString RelacionaSiope::SALVO = QStringLiteral("Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]");
const QString RelacionaSiope::PERGUNTA =
    QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?");

namespace {

// The group number comes as GRUPOSIOPE and is shown as NOMEGRUPO. The
// fichas are not joined to the codes of the budget procedure
// (DESPESA_NIVEL of the year): it returns a row for every ficha under the
// ficha's own code, so that join keeps every ficha and only costs the
// evaluation of the procedure, several reads of all the postings, for
// amounts the window never shows. Inside, the code comes first: the engine
// then removes the repeated rows and orders them in one sort; outside, the
// fields come back in the window's order, the rows as the inside ordered
// them.
const QString SQL_FICHAS = QStringLiteral(
    "SELECT F.SIOPE_ID, F.FICHA, F.CFPRO, F.EMPRESA, F.SUBFUNCAO, F.CATEC, F.NOME, F.FONINDUSO, F.FONCODIGO, "
    "F.FONGRUPO, F.FONCODIGODESC, F.FONGRUPODESC, F.CODIGO_APLICACAO, F.VINCODIGONOME, F.TIPO, F.DOTAC, "
    "F.CODLO, F.FUNCAO, F.EDCRECHE, F.GRUPOSIOPE, F.DESCRICAOSIOPE, F.SUBFUNCAOSIOPE FROM ("
    "SELECT DISTINCT T.CATEC, D.SIOPE_ID, D.FICHA, D.CFPRO, D.EMPRESA, D.SUBFUNCAO, T.NOME, D.FONINDUSO, "
    "D.FONCODIGO, D.FONGRUPO, FC.FONCODIGODESC, FG.FONGRUPODESC, "
    "(D.VINGRUPO || '-' || D.VINCODIGO) AS CODIGO_APLICACAO, VC.VINCODIGONOME, D.TIPO, D.DOTAC, D.CODLO, "
    "D.FUNCAO, D.EDCRECHE, SP.GRUPO AS GRUPOSIOPE, SP.DESCRICAO AS DESCRICAOSIOPE, "
    "SP.SUBFUNCAO AS SUBFUNCAOSIOPE "
    "FROM DESDIS D "
    "INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC "
    "INNER JOIN FONCODIGO AS FC ON FC.FONCODIGO = D.FONCODIGO "
    "INNER JOIN FONGRUPO AS FG ON FG.FONGRUPO = D.FONGRUPO "
    "LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = D.VINGRUPO AND VC.VINCODIGO = D.VINCODIGO "
    "LEFT JOIN SIOPE_TIPO SP ON SP.SIOPE_ID = D.SIOPE_ID "
    "WHERE D.EXTRA = 'N' AND D.FUNCAO = '12' AND (D.SUBFUNCAO LIKE '36%' OR D.SUBFUNCAO LIKE '1%' "
    "OR D.SUBFUNCAO = '306' OR D.SUBFUNCAO = '331' OR D.SUBFUNCAO LIKE '8%') "
    "ORDER BY T.CATEC) F");

// Reads one field's group, description and sub-function so that definirCampo can fill the row's
// information columns without reloading the fichas.
const QString SQL_CAMPO =
    QStringLiteral("select grupo, descricao,subfuncao from siope_tipo where siope_id = :SIOPE_ID");

// The whole table in SIOPE_ID order; camposPossiveis appends matching rows in this order, so the
// picker lists fields by id.
const QString SQL_TIPOS = QStringLiteral(
    "SELECT SIOPE_ID, GRUPO, DESCRICAO, SUBFUNCAO, CRECHE_PREESCOLA FROM SIOPE_TIPO ORDER BY SIOPE_ID");

const QString CAMPO_GRUPO = QStringLiteral("GRUPOSIOPE");
// GRUPOSIOPE is looked up without regard to case and its definition is replaced by NOMEGRUPO, a
// text field of this width, at the same column index.
constexpr int TAMANHO_NOMEGRUPO = 57;

const QString SIOPE_ID = QStringLiteral("SIOPE_ID");
const QString NOMEGRUPO = QStringLiteral("NOMEGRUPO");
const QString DESCRICAOSIOPE = QStringLiteral("DESCRICAOSIOPE");
const QString SUBFUNCAOSIOPE = QStringLiteral("SUBFUNCAOSIOPE");

// A missing group, or a number for which nomeGrupo gives no name, becomes a null value, so the
// cell holds NULL rather than an empty text.
QVariant nomeDoGrupo(const QVariant &grupo)
{
    const QString nome = grupo.isValid() ? nomeGrupo(grupo.toInt()) : QString();
    return nome.isEmpty() ? QVariant() : QVariant(nome);
}

// The rows read, with the group's name in place of its number.
void carregar(ds::Table &destino, ds::Provider::Rows lidas)
{
    // The group field is found before the destination is touched, so a missing field throws and
    // leaves the rows shown as they were.
    const auto campo = std::find_if(lidas.fields.begin(), lidas.fields.end(), [](const ds::FieldDef &f) {
        return f.name.compare(CAMPO_GRUPO, Qt::CaseInsensitive) == 0;
    });
    if (campo == lidas.fields.end())
        throw ds::DataError(QStringLiteral("Field '%1' not found").arg(CAMPO_GRUPO));
    *campo = ds::FieldDef{NOMEGRUPO, ds::FieldType::Text, TAMANHO_NOMEGRUPO};
    // The column index, from the iterator's distance. In SQL_FICHAS, GRUPOSIOPE is the twentieth
    // field, so every row's value at index 19 is converted in place.
    const qsizetype grupo = campo - lidas.fields.begin();
    for (QList<QVariant> &valores : lidas.values)
        valores[grupo] = nomeDoGrupo(valores.at(grupo));
    destino.loadRows(std::move(lidas.fields), std::move(lidas.values));
}

// Reports each distinct message once, in the order of its first appearance; thirty rows failing
// with the same database message give a single report.
void relatarFalhas(const QList<ds::ApplyError> &falhas)
{
    QSet<QString> mostradas;
    for (const ds::ApplyError &falha : falhas) {
        if (mostradas.contains(falha.message))
            continue;
        mostradas.insert(falha.message);
        errors::TrataErroBanco(falha.message);
    }
}

} // namespace

const QString &RelacionaSiope::sqlFichas()
{
    return SQL_FICHAS;
}

// The provider is bound to Conexao and gets its statement once; abrir sets the DATAINI and DATAFIM
// parameters before each read.
RelacionaSiope::RelacionaSiope(Tdm &dm) : m_dm(dm), m_provider(dm.Conexao)
{
    m_cds.setName(QStringLiteral("cdsRelaciona"));
    m_provider.setCommandText(SQL_FICHAS);
}

int RelacionaSiope::abrir(bool somente366)
{
    // The connection opens here, where its checks may ask the user; the
    // reads run apart while the windows keep painting, and the user may
    // cancel them (the rows shown stay as they were).
    m_dm.Conexao.ensureOpen();
    const ui::WaitScope espera;
    ds::Provider::Rows lidas = espera.runCancellable(
        [&] {
            ds::Table cliente;
            m_dm.DSPCliente.open(cliente);
            // The year is MEXER of the first client row; when the client table is empty the year
            // is 0.
            const int ano = cliente.rowCount() > 0 ? cliente.text(0, QStringLiteral("MEXER")).toInt() : 0;
            m_dataIni = QDate(ano, 1, 1);
            m_dataFim = QDate(ano, 12, 31);
            // The dates are stored on the object as well, so DATAINI() and DATAFIM() give the
            // range of the last read.
            m_provider.setParam(QStringLiteral("DATAINI"), m_dataIni);
            m_provider.setParam(QStringLiteral("DATAFIM"), m_dataFim);
            return m_provider.read();
        },
        relacionamento::LEITURA_CANCELADA);
    // With somente366 false the filter is cleared, so an earlier restriction does not carry over
    // to a new read.
    if (somente366)
        m_cds.setFilter(ds::filters::in(QStringLiteral("SUBFUNCAO"),
                                        {QStringLiteral("366"), QStringLiteral("367"), QStringLiteral("368")}));
    else
        m_cds.setFilter({});
    carregar(m_cds, std::move(lidas));
    return m_cds.rowCount();
}

QString RelacionaSiope::status() const
{
    // A closed table counts as zero rows.
    return relacionamento::registrosEncontrados(m_cds.isOpen() ? m_cds.rowCount() : 0);
}

// The four texts of the row at `posicao`: sub-function, crèche mark, resource kind and ficha
// number, in the brace order FichaCampo takes.
FichaCampo RelacionaSiope::fichaCampo(int posicao) const
{
    return {m_cds.text(posicao, QStringLiteral("SUBFUNCAO")), m_cds.text(posicao, QStringLiteral("EDCRECHE")),
            m_cds.text(posicao, QStringLiteral("TIPO")), m_cds.text(posicao, QStringLiteral("FICHA"))};
}

fb::ResultSet RelacionaSiope::camposPossiveis(int posicao)
{
    // An out-of-range position gives no rows but keeps SIOPE_TIPO's columns, so callers still get
    // the column layout.
    if (posicao < 0 || posicao >= m_cds.rowCount()) {
        fb::ResultSet vazio;
        vazio.columns = tipos().columns;
        return vazio;
    }
    return camposPossiveis(fichaCampo(posicao));
}

const fb::ResultSet &RelacionaSiope::tipos()
{
    // SIOPE_TIPO is queried on the first call only; later changes to that table are not seen while
    // this object lives.
    if (!m_tipos)
        m_tipos = m_dm.Conexao.query(SQL_TIPOS);
    return *m_tipos;
}

// A SIOPE_TIPO row is kept when it meets any one condition; the break stops the same row being
// appended twice when two conditions match. When there are no conditions, the result is empty.
fb::ResultSet RelacionaSiope::camposPossiveis(const FichaCampo &ficha)
{
    const fb::ResultSet &todos = tipos();
    fb::ResultSet r;
    r.columns = todos.columns;
    const QList<CondicoesCampos> condicoes = condicoesPossiveis(ficha);
    for (int i = 0; i < todos.size(); ++i) {
        auto texto = [&](const char *coluna) { return todos.value(i, QString::fromLatin1(coluna)).toString(); };
        const int grupo = todos.value(i, QStringLiteral("GRUPO")).toInt();
        for (const CondicoesCampos &c : condicoes)
            if (atende(c, grupo, texto("DESCRICAO"), texto("SUBFUNCAO"), texto("CRECHE_PREESCOLA"))) {
                r.rows.append(todos.rows.at(i));
                break;
            }
    }
    return r;
}

namespace {

// "(campos oferecidos: 1, 2, 11)" or "(nenhum campo é oferecido)".
QString oferecidos(const fb::ResultSet &possiveis)
{
    // Lists the offered ids in SIOPE_ID order: ids 1, 2 and 11 give "(campos oferecidos: 1, 2,
    // 11)".
    QStringList ids;
    for (int i = 0; i < possiveis.size(); ++i)
        ids << possiveis.value(i, QStringLiteral("SIOPE_ID")).toString();
    return ids.isEmpty() ? QStringLiteral("(nenhum campo é oferecido)")
                         : QStringLiteral("(campos oferecidos: ") + ids.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

QString RelacionaSiope::motivoCampo(int posicao, qint64 siopeId)
{
    return motivoCampo(fichaCampo(posicao), siopeId);
}

// Three outcomes. Empty when the field is among the offered ones. A message naming the ficha, both
// sub-functions and the offered ids when SIOPE_TIPO holds the field. A "não existe" message
// otherwise. For example, ficha 42 of sub-function 361 asked for field 7 of sub-function 365 gets
// the second kind.
QString RelacionaSiope::motivoCampo(const FichaCampo &ficha, qint64 siopeId)
{
    const QString nome = QStringLiteral("Ficha ") + ficha.ficha;
    const fb::ResultSet possiveis = camposPossiveis(ficha);
    for (int i = 0; i < possiveis.size(); ++i)
        if (possiveis.value(i, SIOPE_ID).toLongLong() == siopeId)
            return {};
    const fb::ResultSet &todos = tipos();
    for (int i = 0; i < todos.size(); ++i)
        if (todos.value(i, SIOPE_ID).toLongLong() == siopeId)
            return nome + QStringLiteral(" (subfunção ") + ficha.subFuncao.trimmed() + QStringLiteral("): o campo ")
                   + QString::number(siopeId) + QStringLiteral(" (")
                   + todos.value(i, QStringLiteral("DESCRICAO")).toString().trimmed() + QStringLiteral(", subfunção ")
                   + todos.value(i, QStringLiteral("SUBFUNCAO")).toString().trimmed()
                   + QStringLiteral(") não é um dos campos que a lista de campos oferece a esta ficha ")
                   + oferecidos(possiveis) + QLatin1Char('.');
    return nome + QStringLiteral(": o campo ") + QString::number(siopeId)
           + QStringLiteral(" não existe na tabela de campos do SIOPE (SIOPE_TIPO).");
}

relacionamento::Destino RelacionaSiope::destinoImportacao()
{
    // Read here: the import checks each field apart from the windows.
    tipos();
    // The row id is turned into a position at each call, so a reorder between calls does not move
    // the check to another row. A field text that is not a number converts to 0.
    return relacionamento::destinoCampos(m_cds, [this](int rowId, const QString &campo) {
        return motivoCampo(m_cds.position(rowId), campo.toLongLong());
    });
}

// Nothing is edited unless both the rule check passes and the field's row is found; the group name
// goes through nomeDoGrupo, as in loading.
bool RelacionaSiope::definirCampo(int posicao, qint64 siopeId)
{
    if (!motivoCampo(posicao, siopeId).isEmpty())
        return false;
    const fb::ResultSet campo = m_dm.Conexao.query(SQL_CAMPO, {{SIOPE_ID, siopeId}});
    if (campo.isEmpty())
        return false;
    ds::Record r = m_cds.edit(posicao);
    r.set(SIOPE_ID, siopeId);
    r.set(DESCRICAOSIOPE, campo.value(0, QStringLiteral("DESCRICAO")));
    r.set(SUBFUNCAOSIOPE, campo.value(0, QStringLiteral("SUBFUNCAO")));
    r.set(NOMEGRUPO, nomeDoGrupo(campo.value(0, QStringLiteral("GRUPO"))));
    m_cds.post(r);
    return true;
}

void RelacionaSiope::limparCampo(int posicao)
{
    // The information panel must not go on describing the field taken away.
    ds::Record r = m_cds.edit(posicao);
    // All four columns are cleared together, so no row keeps a group, description or sub-function
    // without its field.
    for (const QString &campo : {SIOPE_ID, NOMEGRUPO, DESCRICAOSIOPE, SUBFUNCAOSIOPE})
        r.set(campo, QVariant());
    m_cds.post(r);
}

void RelacionaSiope::limparTodos()
{
    const ui::WaitScope espera;
    // By row id: a post may move positions under an order.
    for (int id : m_cds.rowIds())
        limparCampo(m_cds.position(id));
}

void RelacionaSiope::ordenarPor(const QString &campo)
{
    // Replaces any earlier order with this one field.
    m_cds.setOrder({campo});
}

// With no pending changes the lambda returns no failures, so the call counts as a committed save
// and still shows SALVO. A missing message port skips only the message.
bool RelacionaSiope::salvar(bool pelaPergunta)
{
    const QList<ds::ApplyError> falhas = relacionamento::gravarApartado(m_dm.Conexao, [this] {
        return m_cds.hasChanges()
                   ? m_provider.applyUpdates(m_cds, QStringLiteral("DESDIS"), {QStringLiteral("FICHA")}, {SIOPE_ID})
                   : QList<ds::ApplyError>{};
    });
    // The change log is merged only on full success, so after a failure every change stays pending
    // for another try.
    if (falhas.isEmpty())
        m_cds.mergeChangeLog();
    relatarFalhas(falhas);
    if (!falhas.isEmpty())
        return false;
    if (!pelaPergunta && ui::ports().messages)
        ui::ports().messages->inform(SALVO);
    return true;
}

// Returns true when nothing is pending, when there is no message port, or when the user answers
// No, in which case the changes are left unsaved. Only a failed save keeps the window open.
bool RelacionaSiope::perguntarAntesDeFechar()
{
    if (!pendentes())
        return true;
    ui::MessagePort *mensagens = ui::ports().messages;
    if (!mensagens || !mensagens->askYesNo(PERGUNTA, QStringLiteral("Atenção")))
        return true;
    return salvar(true);
}

} // namespace relacionamentos
