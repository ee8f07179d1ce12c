/*
 * Decides whether a state's entities pick their fund sources and own resources by hand: every code
 * outside a fixed list of state abbreviations does.
 */
#include "parameters/Estados.h"

#include <QStringList>

namespace parametros {

bool escolheFontesManualmente(const QString &est)
{
    static const QStringList comCondicaoPropria{
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("GO"), QStringLiteral("MT"),
        QStringLiteral("PA"), QStringLiteral("PI"), QStringLiteral("RR"), QStringLiteral("SP"),
        QStringLiteral("RS"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("AM"),
        QStringLiteral("AP"), QStringLiteral("RN"), QStringLiteral("PB"), QStringLiteral("MA"),
        QStringLiteral("RJ"), QStringLiteral("TO"), QStringLiteral("RO")};
    // The comparison is exact, so "ba" or " BA" chooses by hand.
    return !comCondicaoPropria.contains(est, Qt::CaseSensitive);
}

} // namespace parametros
