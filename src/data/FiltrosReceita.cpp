/*
 * Builds SQL conditions from a table of revenue-code prefixes kept per state code. regraDoEstado
 * picks the state's row. montaFiltro turns each prefix into a SUBSTRING comparison on a column.
 * The two public functions choose the column, the operator and the joining word. The RE form keeps
 * codes matching none of the prefixes (<> joined by AND), and the REF form keeps codes matching
 * any of them (= joined by OR).
 */
#include "data/FiltrosReceita.h"

#include <QStringList>

namespace {

struct RegraDeducao
{
    QStringList estados; // empty: every other state code
    // How many leading characters of the code are compared; in every row it equals the length of
    // that row's prefixes.
    int digitos;
    QStringList prefixos;
};

// First row naming the state applies (exact, case-sensitive); the last row
// applies to every other code, the empty one included.
const RegraDeducao &regraDoEstado(const QString &estado)
{
    static const QList<RegraDeducao> regras = {
        {{"RS"}, 4, {"9110", "9210", "9310", "9510", "9610", "9810", "9910"}},
        {{"RN", "RO", "PE", "SE"}, 4, {"9110", "9210", "9310", "9510", "9610", "9810"}},
        {{"MG", "MS"}, 2, {"91", "92", "93", "95", "96", "98", "99"}},
        {{"PR"}, 2, {"91", "92", "93", "95", "98", "99"}},
        {{"BA"}, 2, {"91", "92", "93", "96", "97", "98", "99"}},
        {{"CE"}, 4, {"9110", "9210", "9310", "9510", "9810", "9910"}},
        {{"GO"}, 2, {"91", "93", "95", "96"}},
        {{"MT"}, 2, {"91", "93", "95", "99"}},
        {{"PA"}, 2, {"91", "92", "93", "95"}},
        {{}, 4, {"9510"}},
    };
    for (const RegraDeducao &regra : regras) {
        // The row with no states is the last one, so it is reached only when no earlier row names
        // the code.
        if (regra.estados.isEmpty() || regra.estados.contains(estado, Qt::CaseSensitive))
            return regra;
    }
    return regras.last();
}

QString montaFiltro(const QString &estado, const QString &coluna, const QString &comparacao,
                    const QString &juncao)
{
    const RegraDeducao &regra = regraDoEstado(estado);
    QStringList itens;
    for (const QString &prefixo : regra.prefixos) {
        itens << QStringLiteral("(SUBSTRING(") + coluna + QStringLiteral(" FROM 1 FOR ")
                     + QString::number(regra.digitos) + QStringLiteral(") ") + comparacao
                     + QStringLiteral(" '") + prefixo + QStringLiteral("')");
    }
    // A single prefix, as in the last row, gives one bare item, for example
    // "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ".
    if (itens.size() == 1)
        return itens.first() + QStringLiteral(" ");
    // Several items are wrapped in one pair of parentheses so that the caller's surrounding AND
    // cannot split the OR list, for example "((SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '91') OR
    // (...)) ".
    return QStringLiteral("(") + itens.join(juncao) + QStringLiteral(") ");
}

} // namespace

QString RETORNA_FILTROCONTAS_RE(const QString &ESTADO)
{
    return montaFiltro(ESTADO, QStringLiteral("RECDIS.CODRE"), QStringLiteral("<>"),
                       QStringLiteral(" AND  "));
}

QString RETORNA_FILTROCONTAS_REF(const QString &ESTADO)
{
    return montaFiltro(ESTADO, QStringLiteral("D.CODRE_REF"), QStringLiteral("="),
                       QStringLiteral(" OR  "));
}
