/*
 * Converts report field values to whole cents and prints cents with the locale's separators. Sums
 * kept as qint64 cents stay exact across many rows.
 */
#include "platform/report/Money.h"

#include "platform/firebird/Decimal.h"

#include <QLocale>
#include <cmath>

namespace report {

namespace {

qint64 centsOfDouble(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Shortest round-trip text, so a double read from 2.675 prints as "2.675" and its third
    // decimal decides the rounding.
    const QString text = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    // The zeros ensure at least three decimals: 1.5 gives "5000", so 100 + 50 = 150 and the third
    // digit 0 adds nothing; 2.675 gives 267 + 1 = 268.
    const QString decimals = (point < 0 ? QString() : text.mid(point + 1)) + QStringLiteral("000");
    qint64 c = whole.toLongLong() * 100 + decimals.left(2).toLongLong();
    if (decimals.at(2).digitValue() >= 5)
        ++c;
    // Rounding happens on the absolute value, so -2.675 gives -268: half away from zero.
    return v < 0 ? -c : c;
}

} // namespace

qint64 cents(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    if (value.metaType() == QMetaType::fromType<fb::Decimal>())
        return value.value<fb::Decimal>().toCents();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
        // Integers are whole units, so 12 becomes 1200 cents.
        return value.toLongLong() * 100;
    case QMetaType::QString:
        if (value.toString().trimmed().isEmpty())
            return 0;
        break;
    default:
        break;
    }
    return centsOfDouble(value.toDouble());
}

QString formatMoney(qint64 c, const QLocale &locale)
{
    const qint64 absolute = c < 0 ? -c : c;
    // Groups the whole part with the locale's separator; -123456 gives "-1,234.56" in a locale
    // that uses ',' and '.'.
    const QString text = locale.toString(absolute / 100) + locale.decimalPoint()
                         + QString::number(absolute % 100).rightJustified(2, QLatin1Char('0'));
    return c < 0 ? QStringLiteral("-") + text : text;
}

} // namespace report
