/*
 * Turns the bimester chosen in the selector and a year text into the dates of the cumulative
 * period and their text forms. Each function stands alone and keeps no state.
 */
#include "generation/Periodo.h"

#include <QDate>

namespace geracao {

int bimestreDaReferencia(const QString &referencia)
{
    if (referencia.isEmpty())
        return 0;
    // digitValue gives -1 for a character that is not a digit, so a text starting with a letter,
    // or with 0 or 7, yields 0.
    const int n = referencia.at(0).digitValue();
    return (n >= 1 && n <= 6) ? n : 0;
}

QString dataInicial(const QString &ano)
{
    return QStringLiteral("01/01/") + ano;
}

QString dataFinal(int bimestre, const QString &ano)
{
    bool ok = false;
    const int year = ano.toInt(&ok);
    if (!ok || bimestre < 1 || bimestre > 6)
        return {};
    // The day before the first day of the next month; December rolls over.
    const QDate ultimo = QDate(year, 2 * bimestre, 1).addMonths(1).addDays(-1);
    // For bimester 3 and "2017": 1 June plus a month is 1 July, less a day is 30 June, giving
    // "30/06/2017".
    return ultimo.toString(QStringLiteral("dd/MM/")) + ano;
}

QDate paraData(const QString &ddmmyyyy)
{
    return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy"));
}

QString comPontos(const QString &data)
{
    QString s = data;
    return s.replace(QLatin1Char('/'), QLatin1Char('.'));
}

} // namespace geracao
