/*
 * Supplies the fixed texts of the bimester and month selectors. Each bimester item begins with its
 * number, which bimestreDaReferencia reads back as the bimester. The order and the leading digit
 * of each item must therefore stay as they are.
 */
#include "generation/Referencias.h"

namespace geracao {

QStringList itensReferencia()
{
    // Item i is bimester i+1.
    return {QStringLiteral("1º Bimestre (Janeiro -  Fevereiro)"),
            QStringLiteral("2º Bimestre (Março - Abril)"),
            QStringLiteral("3º Bimestre (Maio - Junho)"),
            QStringLiteral("4º Bimestre (Julho - Agosto)"),
            QStringLiteral("5º Bimestre (Setembro - Outubro)"),
            QStringLiteral("6º Bimestre (Novembro - Dezembro)")};
}

QStringList itensMes()
{
    return {QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"),
            QStringLiteral("03 - Março"),   QStringLiteral("04 - Abril"),
            QStringLiteral("05 - Maio"),    QStringLiteral("06 - Junho"),
            QStringLiteral("07 - Julho"),   QStringLiteral("08 - Agosto"),
            QStringLiteral("09 - Setembro"), QStringLiteral("10 - Outubro"),
            QStringLiteral("11 - Novembro"), QStringLiteral("12 - Dezembro")};
}

} // namespace geracao
