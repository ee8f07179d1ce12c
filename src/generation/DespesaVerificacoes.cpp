/*
 * Runs the expense checks of a generation run and builds the SQL conditions that split education
 * expense (function 12) by fund source. Each check queries a connection and turns every offending
 * row into a Pendencia stamped with that connection's year. The rows are handed to ctx.falhar as
 * one Falha. condicoesRecursos fills FILTRO_PROPRIO and FILTRO_VINCULADO. It uses either the
 * chart's own-resource condition or the fund codes marked own together with the stored linked
 * groups. verifica_Estado_Filtro fills FILTRO_SALARIO_EDUCACAO. Codes read from the database enter
 * these conditions as quoted literals built by literal.
 */
#include "generation/DespesaVerificacoes.h"

#include "data/BaseDados.h"
#include "generation/ContextoGeracao.h"
#include "generation/FichasEmDobro.h"
#include "parameters/RecursosEmDobro.h"
#include "parameters/Vinculos.h"
#include "platform/ui/WaitScope.h"


namespace geracao::despesa {

namespace {

// Selects the non-extra fichas of function 12 with sub-function 366, 367 or 368.
// verificarSubfuncoes366 flags those whose SIOPE_ID is empty.
const QString SQL_SUBFUNCOES_366 = QStringLiteral(
    "SELECT DISTINCT D.FICHA, D.SIOPE_ID, D.SUBFUNCAO, D.TIPO, D.DOTAC, T.CATEC, T.NOME FROM DESDIS D "
    "INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC WHERE D.EXTRA = 'N' AND D.SUBFUNCAO in ('366', "
    "'367', '368') AND D.FUNCAO = '12' ORDER BY T.CATEC ");

// Only the first row is read. The value "V" together with state RS selects the fixed group
// conditions in condicoesRecursos and condicoesSalario.
const QString SQL_SIAPC = QStringLiteral("SELECT SIAPC FROM TCERS_PARAM");

// Selects the fund codes of function-12 fichas with their VINCULADO flag. fontesProprias keeps
// those flagged "N", in code order.
const QString SQL_FONCODIGO = QStringLiteral(
    "SELECT DISTINCT DESDIS.FONCODIGO, FONCODIGO.FONCODIGODESC, FONCODIGO.VINCULADO FROM DESDIS "
    "INNER JOIN FONCODIGO on DESDIS.FONCODIGO = FONCODIGO.FONCODIGO WHERE DESDIS.FUNCAO = '12' "
    "ORDER BY DESDIS.FONCODIGO ");

// COALESCE turns a NULL setting into an empty text, so filtroVinculo sees text and not NULL.
const QString SQL_SIOPE_VINCULO =
    QStringLiteral("SELECT COALESCE(CADCLI.SIOPE_VINCULO,'') AS SIOPE_VINCULO FROM CADCLI");

// The economic classifications used by education fichas or commitments
// that have no SIOPE code; a run stops on the first, a check-only run lists
// them all. The classifications without a code (a few rows, hashed) are
// joined to the education fichas and to the commitments with the same
// elements. The commitments are read once, through their ficha: the engine
// would otherwise read every commitment and look its ficha up for each one,
// so the ficha's key is compared as an expression ("+ 0"), which makes the
// education fichas the outer stream and the commitments' ficha index the
// way in. The answer is the one of asking, classification by
// classification, whether a ficha or a commitment of an education ficha
// uses it.
const QString SQL_ELEMENTOS = QStringLiteral(
    "SELECT DISTINCT U.CATEC, U.NOME FROM ("
    "SELECT T.CATEC, T.NOME FROM TABCATEC T INNER JOIN DESDIS Z ON (Z.CATEGORIA = T.CATEGORIA) "
    "AND (Z.GRUPO = T.GRUPO) AND (Z.MODALIDADE = T.MODALIDADE) AND (Z.ELEMENTO = T.ELEMENTO) "
    "AND (Z.DESDOBRO = T.DESDOBRO) WHERE (T.CONTA_SIOPE IS NULL or T.CONTA_SIOPE = '') "
    "AND (NOT Z.EXTRA = 'S') AND (Z.FUNCAO = '12') "
    "UNION ALL "
    "SELECT T.CATEC, T.NOME FROM TABCATEC T INNER JOIN DESPES Z ON (Z.CATEGORIA = T.CATEGORIA) "
    "AND (Z.GRUPO = T.GRUPO) AND (Z.MODALIDADE = T.MODALIDADE) AND (Z.ELEMENTO = T.ELEMENTO) "
    "AND (Z.DESDOBRO = T.DESDOBRO) INNER JOIN DESDIS D ON (D.FICHA + 0 = Z.FICHA) "
    "WHERE (T.CONTA_SIOPE IS NULL or T.CONTA_SIOPE = '') "
    "AND (NOT D.EXTRA = 'S') AND (D.FUNCAO = '12')) U ORDER BY U.CATEC");

// Infant-education fichas marked neither crèche nor pre-school.
const QString SQL_EDUCACAO_INFANTIL = QStringLiteral(
    "SELECT DISTINCT DESDIS.FICHA, DESDIS.CFPRO, DESDIS.TIPO FROM DESDIS INNER JOIN TABPROGRAMA ON "
    "TABPROGRAMA.PROGRAMA = DESDIS.PROGRAMA INNER JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = "
    "DESDIS.PROJATIV LEFT JOIN DESPES ON DESDIS.FICHA=DESPES.FICHA LEFT JOIN VINCODIGO ON "
    "VINCODIGO.VINGRUPO=DESPES.VINGRUPO AND VINCODIGO.VINCODIGO=DESPES.VINCODIGO WHERE     "
    "(DESDIS.CFPRO LIKE '12.365%') AND (DESDIS.TIPO in ('FM','FO','EI','ED','QE','NV')) AND "
    "((DESDIS.EDCRECHE IS NULL) AND (DESDIS.EDPREESCOLA IS NULL)) ORDER BY DESDIS.FICHA");

// The revenue fichas of the education-salary contribution.
const QString RECEITAS_SALARIO = QStringLiteral(
    "  FROM RECDIS  INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE  WHERE   ((RECDIS.CODRE LIKE "
    "'1721.35.01%') OR    (RECDIS.CODRE LIKE '1325.01.05.07%') OR    (RECDIS.CODRE LIKE "
    "'1325.01.05.17%') OR    (RECDIS.CODRE LIKE '1325.01.05.06%') OR    (RECDIS.CODRE LIKE "
    "'1325.01.05.16%'))");
// Both queries put their own SELECT in front of the shared FROM and WHERE. Here each group is
// VINGRUPO and VINCODIGO joined together, the same form as the (D.VINGRUPO||D.VINCODIGO) column
// that condicoesSalario compares.
const QString SQL_SALARIO_GRUPOS =
    QStringLiteral("SELECT DISTINCT (RECDIS.VINGRUPO||RECDIS.VINCODIGO)") + RECEITAS_SALARIO;
// This query has no DISTINCT, so repeated codes repeat in the IN list. That does not change which
// rows match.
const QString SQL_SALARIO_CODIGOS = QStringLiteral("SELECT RECDIS.FONCODIGO") + RECEITAS_SALARIO;

QString semBrancosFinais(QString texto)
{
    // The engine compares texts ignoring trailing blanks; CHAR columns
    // arrive padded with them.
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

QString texto(const QVariant &valor)
{
    // An invalid value and a NULL both become an empty text, so callers test only isEmpty.
    return valor.isValid() && !valor.isNull() ? valor.toString() : QString();
}

QString textoDaLinha(const fb::ResultSet &r, int i, const char *coluna)
{
    // Reads column `coluna` of row i as text with trailing blanks removed, so padded CHAR codes
    // compare and print without them.
    return semBrancosFinais(texto(r.value(i, QString::fromLatin1(coluna))));
}

// One problem of `tipo` in the year that `conexao` holds.
Pendencia pendencia(ContextoGeracao &ctx, TipoPendencia tipo, const fb::Connection &conexao)
{
    Pendencia p;
    p.tipo = tipo;
    // The year is decided by which connection object was passed, compared by address. ConexaoSeg
    // gives anoSeguinte() and anoSeguinte true; any other connection gives ano().
    p.anoSeguinte = &conexao == &ctx.dm.ConexaoSeg;
    p.exercicio = p.anoSeguinte ? ctx.anoSeguinte() : ctx.ano();
    return p;
}

QString siapc(fb::Connection &conexao)
{
    const fb::ResultSet r = conexao.query(SQL_SIAPC);
    // With no parameter row the result is an empty text, which never equals "V".
    return r.isEmpty() ? QString() : texto(r.value(0, QStringLiteral("SIAPC")));
}

// The quoted-list helper: the values of the statement's first column.
QString listaDaConsulta(fb::Connection &conexao, const QString &sql)
{
    // Reads only column 0 of each row, trims trailing blanks and quotes every value. An empty
    // result gives ''.
    const fb::ResultSet r = conexao.query(sql);
    QStringList valores;
    for (const QList<QVariant> &linha : r.rows)
        valores.append(semBrancosFinais(texto(linha.value(0))));
    return listaEntreAspas(valores);
}

// A text as an SQL literal.
QString literal(QString valor)
{
    // Doubles each single quote inside the value before wrapping it in quotes. For example, 0'1
    // becomes '0''1'.
    return QLatin1Char('\'') + valor.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

QString listaEntreAspas(const QStringList &valores)
{
    QStringList aspas;
    for (const QString &v : valores)
        aspas.append(literal(v));
    // An empty list yields '', so "IN ('')" is still valid SQL and matches only empty texts.
    return aspas.isEmpty() ? QStringLiteral("''") : aspas.join(QLatin1Char(','));
}

QString filtroProprio(const QStringList &codigos)
{
    // For example, {"01","02"} gives "AND (D.FONCODIGO IN ('01','02'))".
    return QStringLiteral("AND (D.FONCODIGO IN (") + listaEntreAspas(codigos) + QStringLiteral("))");
}

std::optional<QString> filtroVinculo(const QString &siopeVinculo)
{
    // The groups as the parameter windows store and read them.
    QString pecas;
    // Each group adds " (D.VINGRUPO = 'g') OR ". When codigosDoVinculo returns nothing, pecas
    // stays empty and there is no condition.
    for (const QString &codigo : parametros::codigosDoVinculo(siopeVinculo))
        pecas += QStringLiteral(" (D.VINGRUPO = ") + literal(codigo) + QStringLiteral(") OR ");
    if (pecas.isEmpty())
        return std::nullopt;
    // chop(3) removes the last "OR " and keeps the space before it. One group A1 gives " AND (
    // (D.VINGRUPO = 'A1') ) ".
    pecas.chop(3);
    return QStringLiteral(" AND (") + pecas + QStringLiteral(") ");
}

void verificarSubfuncoes366(ContextoGeracao &ctx)
{
    const fb::ResultSet r = ctx.dm.Conexao.query(SQL_SUBFUNCOES_366);
    // The Falha starts with no items. ctx.falhar receives it whether or not any row is added
    // below.
    Falha falha{TipoPendencia::Subfuncoes366,
                QStringLiteral("Existem Fichas com SubFunções 366 ou 367 ou 368 sem relacionar, por favor "
                               "relacione !"),
                ui::Icon::Information, ui::FixWindow::RelacionaSiope366, {}};
    for (int i = 0; i < r.size(); ++i) {
        // Rows that already have a SIOPE_ID are related and are skipped.
        if (!texto(r.value(i, QStringLiteral("SIOPE_ID"))).isEmpty())
            continue;
        Pendencia p = pendencia(ctx, falha.tipo, ctx.dm.Conexao);
        p.ficha = textoDaLinha(r, i, "FICHA");
        p.codigo = textoDaLinha(r, i, "CATEC");
        p.descricao = textoDaLinha(r, i, "NOME");
        p.detalhe = QStringLiteral("subfunção ") + textoDaLinha(r, i, "SUBFUNCAO");
        falha.itens.append(p);
    }
    ctx.falhar(falha);
}

QStringList fontesProprias(fb::Connection &conexao)
{
    const fb::ResultSet r = conexao.query(SQL_FONCODIGO);
    QStringList proprios;
    for (int i = 0; i < r.size(); ++i) {
        // Only a VINCULADO text of exactly "N" marks an own resource. NULL, which reads as empty,
        // and any other value are skipped.
        if (texto(r.value(i, QStringLiteral("VINCULADO"))) != QLatin1String("N"))
            continue;
        proprios.append(semBrancosFinais(texto(r.value(i, QStringLiteral("FONCODIGO")))));
    }
    return proprios;
}

QString siopeVinculo(fb::Connection &conexao)
{
    const fb::ResultSet r = conexao.query(SQL_SIOPE_VINCULO);
    return r.isEmpty() ? QString() : texto(r.value(0, QStringLiteral("SIOPE_VINCULO")));
}

QString condicaoDoPlano(Tdm &dm)
{
    return dm.PCASP_OBJ ? dm.PCASP_OBJ->FiltroRecursoProprio(QStringLiteral("D")) : QString();
}

void VERIFICA_FONCODIGO(ContextoGeracao &ctx)
{
    const QStringList proprios = fontesProprias(ctx.dm.Conexao);
    // When no source is marked own, a single Pendencia is reported. It carries only a description,
    // because no ficha or code points at the problem.
    if (proprios.isEmpty()) {
        // A run ends here: it never goes on with an incomplete condition.
        ctx.FILTRO_PROPRIO = QStringLiteral("AND (D.FONCODIGO IN ('");
        Pendencia p = pendencia(ctx, TipoPendencia::RecursosProprios, ctx.dm.Conexao);
        p.descricao = QStringLiteral("Nenhuma fonte de recurso das fichas da educação marcada como recurso próprio");
        ctx.falhar({p.tipo,
                    QStringLiteral("Não Existem Recursos Próprios Selecionados, por favor selecione !"),
                    ui::Icon::Information, ui::FixWindow::Recursos, {p}});
        return;
    }
    ctx.FILTRO_PROPRIO = filtroProprio(proprios);
}

void VERIFICA_FILTRO_VINCULO(ContextoGeracao &ctx)
{
    const QString valor = siopeVinculo(ctx.dm.Conexao);
    // A value without one whole group is no choice at all.
    const std::optional<QString> filtro = filtroVinculo(valor);
    if (!filtro) {
        Pendencia p = pendencia(ctx, TipoPendencia::RecursosVinculados, ctx.dm.Conexao);
        // The stored value, with trailing blanks removed, is shown as the code.
        // parametros::avisoFinalIgnorado supplies the detail text.
        p.codigo = semBrancosFinais(valor);
        p.descricao = QStringLiteral("Nenhum grupo de vínculo escolhido para os recursos vinculados");
        p.detalhe = parametros::avisoFinalIgnorado(valor);
        ctx.falhar({p.tipo,
                    QStringLiteral("Não Existem Recursos Vinculados Selecionados, por favor selecione !"),
                    ui::Icon::Information, ui::FixWindow::Vinculo, {p}});
        return;
    }
    ctx.FILTRO_VINCULADO = *filtro;
}

namespace {

// A check-only run warns about own fund sources of a chosen linked group:
// a run counts their fichas in both sheets, and keeps doing so.
void listarRecursosEmDobro(ContextoGeracao &ctx)
{
    // A null pendencias list returns before recursosEmDobro is read, so only a check-only run pays
    // for that reading.
    if (!ctx.pendencias)
        return;
    for (const parametros::RecursoEmDobro &e : recursosEmDobro(ctx.dm)) {
        Pendencia p = pendencia(ctx, TipoPendencia::RecursosEmDobro, ctx.dm.Conexao);
        p.codigo = e.codigo;
        p.descricao = e.descricao;
        p.detalhe = QStringLiteral("recurso próprio e do grupo de vínculo escolhido ") + e.grupo
                    + QStringLiteral(": ficha(s) ") + e.fichas.join(QStringLiteral(", "))
                    + QStringLiteral(" contada(s) nas despesas próprias e nas vinculadas");
        ctx.pendencias->append(p);
    }
}

} // namespace

void condicoesRecursos(ContextoGeracao &ctx)
{
    // An empty chart condition means the run uses the stored choices. In that case both checks
    // run, followed by the double-count warning.
    const QString c = condicaoDoPlano(ctx.dm);
    if (c.isEmpty()) {
        VERIFICA_FONCODIGO(ctx);
        VERIFICA_FILTRO_VINCULO(ctx);
        listarRecursosEmDobro(ctx);
        return;
    }
    const QString s = siapc(ctx.dm.Conexao);
    // SIAPC is read only here, once a chart condition exists. RS with "V" uses the two fixed
    // groups. Every other case uses the chart condition and its negation.
    if (ctx.dm.est == QLatin1String("RS") && s == QLatin1String("V")) {
        ctx.FILTRO_PROPRIO = QStringLiteral("AND (D.VINGRUPO||D.VINCODIGO) IN ('000001','000020') ");
        ctx.FILTRO_VINCULADO =
            QStringLiteral("AND NOT (D.VINGRUPO||D.VINCODIGO) IN ('000001','000020') ");
    } else {
        ctx.FILTRO_PROPRIO = QStringLiteral("AND ") + c;
        ctx.FILTRO_VINCULADO = QStringLiteral("AND NOT") + c;
    }
}

qint64 elementosSemCodigo(fb::Connection &conexao)
{
    // Counts the rows of SQL_ELEMENTOS. Its outer DISTINCT counts each classification once,
    // however many fichas or commitments use it.
    return conexao.query(SQL_ELEMENTOS).size();
}

namespace {

void verificarElementosDe(ContextoGeracao &ctx, fb::Connection &conexao, const QString &mensagem)
{
    // Seconds on a large installation: the windows keep painting meanwhile.
    const fb::ResultSet r = ui::runApart([&] { return conexao.query(SQL_ELEMENTOS); });
    Falha falha{TipoPendencia::ElementosDespesa, mensagem, ui::Icon::Warning,
                ui::FixWindow::RelacionarDespesa, {}};
    for (int i = 0; i < r.size(); ++i) {
        // The year comes from conexao, so rows read through ConexaoSeg are marked as belonging to
        // the next year.
        Pendencia p = pendencia(ctx, falha.tipo, conexao);
        p.codigo = textoDaLinha(r, i, "CATEC");
        p.descricao = textoDaLinha(r, i, "NOME");
        falha.itens.append(p);
    }
    ctx.falhar(falha);
}

} // namespace

void verificarElementos(ContextoGeracao &ctx)
{
    verificarElementosDe(ctx, ctx.dm.Conexao,
                         QStringLiteral("Existem Registros sem Relacionamento na Despesa Adm Direta do "
                                        "Exercicio Atual."));
    // The next year's database is checked only when comAnoSeguinte() is true, and with its own
    // message.
    if (ctx.comAnoSeguinte())
        verificarElementosDe(ctx, ctx.dm.ConexaoSeg,
                             QStringLiteral("Existem Registros sem Relacionamento na Despesa Adm Direta do "
                                            "Exercicio Seguinte."));
}

// Runs in this order: sub-functions 366 to 368, then the resource conditions, then the elements of
// each year.
void verificar(ContextoGeracao &ctx)
{
    verificarSubfuncoes366(ctx);
    condicoesRecursos(ctx);
    verificarElementos(ctx);
}

namespace {

// Takes falha by value, so each call fills its own copy and the two years' items never mix.
void verificarEducacaoInfantilDe(ContextoGeracao &ctx, fb::Connection &conexao, Falha falha)
{
    // The outer joins to DESPES and VINCODIGO can repeat a ficha. DISTINCT on ficha, CFPRO and
    // type keeps one row per combination.
    const fb::ResultSet r = conexao.query(SQL_EDUCACAO_INFANTIL);
    for (int i = 0; i < r.size(); ++i) {
        Pendencia p = pendencia(ctx, falha.tipo, conexao);
        p.ficha = textoDaLinha(r, i, "FICHA");
        p.codigo = textoDaLinha(r, i, "CFPRO");
        p.detalhe = QStringLiteral("tipo ") + textoDaLinha(r, i, "TIPO");
        falha.itens.append(p);
    }
    ctx.falhar(falha);
}

} // namespace

void verificarEducacaoInfantil(ContextoGeracao &ctx)
{
    verificarEducacaoInfantilDe(ctx, ctx.dm.Conexao,
                                {TipoPendencia::EducacaoInfantil,
                                 QStringLiteral("Existe Fichas de Educação Infantil, Informe se são \"Creche\" ou "
                                                "\"Pré-Escola\""),
                                 ui::Icon::Warning, ui::FixWindow::EdInfantil, {}});
    // The next year's budget of the 6th bimester is split by that year's marks.
    if (ctx.comAnoSeguinte())
        verificarEducacaoInfantilDe(ctx, ctx.dm.ConexaoSeg,
                                    {TipoPendencia::EducacaoInfantilSeguinte,
                                     QStringLiteral("Existe Fichas de Educação Infantil no Exercicio Seguinte (")
                                         + ctx.anoSeguinte()
                                         + QStringLiteral("), Informe se são \"Creche\" ou \"Pré-Escola\""),
                                     ui::Icon::Warning, ui::FixWindow::EdInfantilSeguinte, {}});
}

void verifica_Estado_Filtro(ContextoGeracao &ctx)
{
    // Both forms are built from a single reading of the database, and MODO_SALARIO chooses which
    // one becomes FILTRO_SALARIO_EDUCACAO.
    const CondicoesSalario c = condicoesSalario(ctx);
    ctx.FILTRO_SALARIO_EDUCACAO = ctx.MODO_SALARIO ? c.salario : c.vinculadas;
}

CondicoesSalario condicoesSalario(ContextoGeracao &ctx)
{
    return condicoesSalario(ctx.dm);
}

CondicoesSalario condicoesSalario(Tdm &dm)
{
    QString coluna, lista;
    // Three cases. PI compares fund codes with the fixed list '13'. RS without SIAPC "V" compares
    // fund codes with those of the salary revenue fichas. Every other case compares joined group
    // and code with the salary revenue groups.
    if (dm.est == QLatin1String("PI")) {
        coluna = QStringLiteral("(D.FONCODIGO)");
        lista = QStringLiteral("'13'");
    } else if (dm.est == QLatin1String("RS") && siapc(dm.Conexao) != QLatin1String("V")) {
        coluna = QStringLiteral("(D.FONCODIGO)");
        lista = listaDaConsulta(dm.Conexao, SQL_SALARIO_CODIGOS);
    } else {
        coluna = QStringLiteral("(D.VINGRUPO||D.VINCODIGO)");
        lista = listaDaConsulta(dm.Conexao, SQL_SALARIO_GRUPOS);
    }
    auto condicao = [&](const char *em) -> QString {
        // For example, PI with " IN (" gives "AND ((D.FONCODIGO) IN ('13')) ".
        return QStringLiteral("AND (") + coluna + QLatin1String(em) + lista + QStringLiteral(")) ");
    };
    // The order follows CondicoesSalario: vinculadas, the NOT IN form, comes first and salario,
    // the IN form, second.
    return {condicao(" NOT IN ("), condicao(" IN (")};
}

} // namespace geracao::despesa
