/*
 * Picks a revenue code's group from its second character alone.
 */
#include "reports/GruposReceita.h"

namespace relatorios {

GrupoReceita grupoDaReceita(const QString &codigo)
{
    // A code shorter than two characters compares as a null QChar, which matches no case. It
    // therefore falls through to the empty group.
    const QChar segundo = codigo.size() > 1 ? codigo.at(1) : QChar();
    if (segundo == QLatin1Char('1'))
        return {QStringLiteral("1"), QStringLiteral("RECEITAS CORRENTES")};
    if (segundo == QLatin1Char('2'))
        return {QStringLiteral("2"), QStringLiteral("RECEITA DE CAPITAL")};
    if (segundo == QLatin1Char('7'))
        return {QStringLiteral("7"), QStringLiteral("RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS")};
    if (segundo == QLatin1Char('9'))
        return {QStringLiteral("9"), QStringLiteral("DEDUÇÕES DA RECEITA CORRENTE")};
    return {};
}

} // namespace relatorios
