#include "platform/firebird/Decimal.h"

#include <QMetaType>

namespace fb {

namespace {

__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// units rounded to `digits` decimals, half away from zero
qint64 rounded(const Decimal &d, int digits)
{
    if (d.scale <= digits)
        return qint64(__int128(d.units) * pow10(digits - d.scale));
    const qint64 div = qint64(pow10(d.scale - digits));
    qint64 q = d.units / div;
    const qint64 r = d.units % div;
    if ((r < 0 ? -r : r) * 2 >= div)
        q += d.units < 0 ? -1 : 1;
    return q;
}

} // namespace

double Decimal::toDouble() const
{
    // Both operands are exact doubles, so the division gives the double
    // nearest to the decimal value; larger values go through the text.
    constexpr qint64 exact = qint64(1) << 53;
    if (units > -exact && units < exact && scale <= 22)
        return double(units) / double(pow10(scale));
    return toString().toDouble();
}

qint64 Decimal::toCents() const
{
    return rounded(*this, 2);
}

QString Decimal::toString() const
{
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    if (scale > 0) {
        if (digits.size() <= scale)
            digits.prepend(QString(scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - scale, u'.');
    }
    return units < 0 ? u'-' + digits : digits;
}

int compare(const Decimal &a, const Decimal &b)
{
    // Aligned to the larger scale in 128 bits: no overflow for 18 digits.
    const int scale = qMax(a.scale, b.scale);
    const __int128 x = __int128(a.units) * pow10(scale - a.scale);
    const __int128 y = __int128(b.units) * pow10(scale - b.scale);
    return x < y ? -1 : (y < x ? 1 : 0);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return compare(a, b) == 0;
}

bool registerDecimalConverters()
{
    static const bool done = [] {
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal &d) { return qlonglong(rounded(d, 0)); });
        QMetaType::registerConverter<Decimal, int>([](const Decimal &d) { return int(rounded(d, 0)); });
        return true;
    }();
    return done;
}

} // namespace fb
