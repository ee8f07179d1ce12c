/*
 * Lists the education fichas that both the own-resource and the linked-resource expense sheets
 * would select, grouped by fund code and group. `recursosEmDobro` first checks the plan condition
 * and the stored choices, then builds one SELECT over DESDIS from the kinds and sub-functions both
 * sheets share and both sheets' source filters. It then folds the ordered rows into one entry per
 * fund code and group.
 */
#include "generation/FichasEmDobro.h"

#include "data/BaseDados.h"
#include "generation/DespesaPlanilhas.h"
#include "generation/DespesaVerificacoes.h"
#include "platform/firebird/Connection.h"

#include <optional>

namespace geracao::despesa {

namespace {

// A null or invalid value gives an empty text, and only trailing spaces are chopped: "12  "
// becomes "12", while leading spaces stay.
QString texto(const QVariant &v)
{
    QString t = v.isValid() && !v.isNull() ? v.toString() : QString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// What both kinds of sheet select of a list: kinds, sub-functions.
QStringList emComum(const QStringList &proprias, const QStringList &vinculadas)
{
    // Keeps the order of `proprias`, and a value listed twice there appears twice.
    QStringList comuns;
    for (const QString &v : proprias)
        if (vinculadas.contains(v))
            comuns.append(v);
    return comuns;
}

} // namespace

QList<parametros::RecursoEmDobro> recursosEmDobro(Tdm &dm)
{
    // A non-empty condition means the chart of accounts sets own resources, so there is nothing to
    // report.
    if (!condicaoDoPlano(dm).isEmpty())
        return {};
    const QStringList proprios = fontesProprias(dm.Conexao);
    const std::optional<QString> vinculadas = filtroVinculo(siopeVinculo(dm.Conexao));
    if (proprios.isEmpty() || !vinculadas)
        return {};
    // The conditions as the sheets' statements carry them: the own-resource
    // sheets run before the education-salary condition is set, the linked
    // ones with its NOT IN form.
    const QString sql =
        QStringLiteral("SELECT D.FICHA, D.FONCODIGO, F.FONCODIGODESC, D.VINGRUPO FROM DESDIS D "
                       "LEFT JOIN FONCODIGO F ON F.FONCODIGO = D.FONCODIGO "
                       "WHERE (D.EXTRA = 'N') AND (D.FUNCAO = '12') AND (D.TIPO IN (")
        + listaEntreAspas(emComum(tiposDa(Procedimento::Proprio), tiposDa(Procedimento::Vinculada)))
        + QStringLiteral(")) AND (D.SUBFUNCAO IN (")
        + listaEntreAspas(emComum(subfuncoesDa(Procedimento::Proprio), subfuncoesDa(Procedimento::Vinculada)))
        + QStringLiteral(")) ") + filtroProprio(proprios)
        + QLatin1Char(' ') + *vinculadas + condicoesSalario(dm).vinculadas
        + QStringLiteral("ORDER BY D.FONCODIGO, D.VINGRUPO, D.FICHA");
    const fb::ResultSet r = dm.Conexao.query(sql);
    QList<parametros::RecursoEmDobro> emDobro;
    for (const QList<QVariant> &linha : r.rows) {
        const QString codigo = texto(linha.value(1)), grupo = texto(linha.value(3));
        // The grouping relies on the ORDER BY, since a new entry starts only when code or group
        // differs from the last one. Rows (A,1,f1), (A,1,f2), (A,2,f3) give two entries, with
        // fichas [f1,f2] and [f3]. The description comes from each group's first row.
        if (emDobro.isEmpty() || emDobro.last().codigo != codigo || emDobro.last().grupo != grupo)
            emDobro.append({codigo, texto(linha.value(2)), grupo, {}});
        emDobro.last().fichas.append(texto(linha.value(0)));
    }
    return emDobro;
}

} // namespace geracao::despesa
