#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace fb {

// An exact scaled number, as the engine keeps NUMERIC/DECIMAL columns:
// value = units / 10^scale. Money is summed in this form (or in cents),
// never in binary floating point.
struct Decimal
{
    qint64 units = 0;
    int scale = 0; // number of decimal digits, 0..18

    double toDouble() const;
    // Rounded to two decimals, half away from zero.
    qint64 toCents() const;
    QString toString() const; // "-1500.50" style, '.' as separator

    // Compares values, so 1.5 (scale 1) equals 1.50 (scale 2).
    friend bool operator==(const Decimal &a, const Decimal &b);
};

// -1, 0 or 1 as `a` is less than, equal to or greater than `b`, whatever
// their scales.
int compare(const Decimal &a, const Decimal &b);

// Lets QVariant::toDouble(), toString() and toLongLong() (rounded half away
// from zero) read a Decimal. Runs once, before main, in every program that
// includes this header.
bool registerDecimalConverters();
inline const bool decimalConvertersRegistered = registerDecimalConverters();

} // namespace fb

Q_DECLARE_METATYPE(fb::Decimal)
