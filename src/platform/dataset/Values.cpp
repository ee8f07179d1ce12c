/*
 * Converts caller values into the single stored form of each FieldType, checks whether a value is
 * already in that form, and formats, compares and keys stored values. toStored sends each field
 * type to its own converter: null or invalid input becomes the empty field, and input that cannot
 * be converted throws DataError through invalid(). text, compare and appendKey assume the value is
 * already stored, because some of them read its data in place. writeDouble prints amounts in cents
 * quickly, writeDigits8 supports it, and parseDecimal reads the text form that toMoney and the
 * Money key use.
 */
#include "platform/dataset/Values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ds::values {

namespace {

QString shown(const QVariant &value)
{
    return value.toString();
}

// Every converter that refuses a value ends here, and the message names both the value and the
// kind expected. The function never returns.
[[noreturn]] void invalid(const QVariant &value, const char *what)
{
    throw DataError(QStringLiteral("'%1' is not a valid %2").arg(shown(value), QLatin1String(what)));
}

// Only integral and char types count here. Double, Float and Bool are left to each caller, since
// they need rounding or a 0/1 mapping.
bool isNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Reads the fb::Decimal inside v with no conversion. Callers check the meta type first, or hold a
// stored Money value.
const fb::Decimal &dec(const QVariant &v)
{
    return *static_cast<const fb::Decimal *>(v.constData());
}

// Reads with the C locale, so '.' is the separator. When that fails and the text holds a comma,
// each comma becomes a point and the read is tried once more: "3,5" gives 3.5, while "1,234.5"
// becomes "1.234.5" and still fails.
bool parseDouble(QString text, double &out)
{
    text = text.trimmed();
    bool ok = false;
    out = QLocale::c().toDouble(text, &ok);
    if (!ok && text.contains(QLatin1Char(','))) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        out = QLocale::c().toDouble(text, &ok);
    }
    return ok;
}

// Doubles, dates and decimals go through the same formatters as text(), so a number stored in a
// text field reads as the user would see it.
QVariant toText(const FieldDef &field, const QVariant &value, bool cut)
{
    QString s;
    switch (value.typeId()) {
    case QMetaType::QString:
        s = value.toString();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        s = formatDouble(value.toDouble());
        break;
    case QMetaType::QDate:
        s = text(FieldType::Date, value);
        break;
    case QMetaType::QDateTime:
        s = text(FieldType::DateTime, value);
        break;
    case QMetaType::QByteArray:
        s = QString::fromUtf8(value.toByteArray());
        break;
    default:
        if (value.metaType() == QMetaType::fromType<fb::Decimal>())
            s = formatDecimal(dec(value));
        else
            s = value.toString();
    }
    // A Char field holds one character whatever its size, and a size of zero or below means no
    // limit. With cut, "abc" in a Char field keeps "a"; without cut, the whole text is kept.
    const int limit = field.type == FieldType::Char ? 1 : field.size;
    if (cut && limit > 0 && s.size() > limit)
        s.truncate(limit);
    // An empty result becomes the empty field, which keeps the rule that a stored text is never
    // empty.
    if (s.isEmpty())
        return {};
    return s;
}

QVariant toInteger(const QVariant &value)
{
    const int t = value.typeId();
    if (isNumber(t))
        return QVariant::fromValue<qint64>(value.toLongLong());
    if (t == QMetaType::Bool)
        return QVariant::fromValue<qint64>(value.toBool() ? 1 : 0);
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The 9.2e18 bound
    // keeps the result inside qint64, and NaN or infinity is refused.
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            invalid(value, "integer value");
        return QVariant::fromValue<qint64>(std::llround(d));
    }
    if (value.metaType() == QMetaType::fromType<fb::Decimal>())
        return QVariant::fromValue<qint64>(value.toLongLong()); // exact, half away from zero
    // Any other type is read as text. Blanks give the empty field, and the text must be a whole
    // number, so "12.0" throws.
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok)
        invalid(value, "integer value");
    return QVariant::fromValue<qint64>(n);
}

QVariant toFloat(const QVariant &value)
{
    const int t = value.typeId();
    if (t == QMetaType::Double || t == QMetaType::Float || isNumber(t))
        return value.toDouble();
    if (value.metaType() == QMetaType::fromType<fb::Decimal>())
        return dec(value).toDouble();
    // Blank text gives the empty field rather than an error. Other text goes through parseDouble,
    // which also accepts a comma.
    const QString s = value.toString();
    if (s.trimmed().isEmpty())
        return {};
    double d = 0;
    if (!parseDouble(s, d))
        invalid(value, "floating point value");
    return d;
}

// Integers become a Decimal of scale 0. A double goes through its shortest text, so 0.1 becomes
// units 1, scale 1, rather than an expansion of the binary value.
QVariant toMoney(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<fb::Decimal>())
        return value;
    const int t = value.typeId();
    if (isNumber(t))
        return QVariant::fromValue(fb::Decimal{value.toLongLong(), 0});
    fb::Decimal d;
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double x = value.toDouble();
        if (parseDecimal(formatDouble(x), d))
            return QVariant::fromValue(d);
        // When the shortest text is not a decimal parseDecimal takes, such as scientific form or
        // more than 18 digits, the value is rounded to four decimals. The 9.2e14 bound keeps x *
        // 10000 below about 9.2e18, inside qint64.
        if (std::isfinite(x) && std::fabs(x) < 9.2e14)
            return QVariant::fromValue(fb::Decimal{std::llround(x * 10000), 4});
        invalid(value, "BCD value");
    }
    QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    // Text is tried as written and then with commas as points, so "12,50" reads as 12.50.
    if (!parseDecimal(s, d)) {
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!parseDecimal(s, d))
            invalid(value, "BCD value");
    }
    return QVariant::fromValue(d);
}

// Formats are tried in this order and the first valid one wins. The last one accepts days and
// months without leading zeros.
QDate parseDate(const QString &s)
{
    for (const auto *format : {"dd/MM/yyyy", "yyyy-MM-dd", "yyyyMMdd", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QVariant toDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        // An invalid QDate gives the empty field rather than an error. A date and time keeps only
        // its date.
        return value.toDate().isValid() ? value : QVariant();
    case QMetaType::QDateTime: {
        const QDate d = value.toDateTime().date();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    const QDate d = parseDate(s);
    if (!d.isValid())
        invalid(value, "date");
    return d;
}

QVariant toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? value : QVariant();
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        // A date becomes that day at midnight.
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    }
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return {};
    // Text is tried as ISO with milliseconds, then in the form text() writes, then in any date
    // form of parseDate at midnight. This way a value written by text() reads back.
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = parseDate(s);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid())
        invalid(value, "date and time");
    return dt;
}

QVariant toBoolean(const QVariant &value)
{
    const int t = value.typeId();
    if (t == QMetaType::Bool)
        return value;
    // Any nonzero number is true: 2 and -1 give true, and 0 gives false.
    if (isNumber(t) || t == QMetaType::Double)
        return value.toDouble() != 0;
    // Text is trimmed and lowered before matching, so " YES " counts as true. The refusal list is
    // read through fromUtf8 because "não" has a non-ASCII letter.
    const QString s = value.toString().trimmed().toLower();
    if (s.isEmpty())
        return {};
    for (const auto *yes : {"true", "t", "1", "s", "sim", "y", "yes"})
        if (s == QLatin1String(yes))
            return true;
    for (const auto *no : {"false", "f", "0", "n", "nao", "não", "no"})
        if (s == QString::fromUtf8(no))
            return false;
    invalid(value, "boolean value");
}

QVariant toBlob(const QVariant &value)
{
    // Text becomes its UTF-8 bytes and other types go through toByteArray. No bytes gives the
    // empty field.
    const QByteArray bytes = value.typeId() == QMetaType::QString ? value.toString().toUtf8()
                                                                  : value.toByteArray();
    if (bytes.isEmpty())
        return {};
    return bytes;
}

template<typename T>
int cmp(const T &a, const T &b)
{
    // Gives a three-way result from operator< alone: -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QVariant toStored(const FieldDef &field, const QVariant &value, bool cut)
{
    // A null or invalid value is the empty field for every type, before any conversion. Other
    // values go to the converter of the field's type, which may throw DataError.
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Char:
        return toText(field, value, cut);
    case FieldType::Integer:
        return toInteger(value);
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Money:
        return toMoney(value);
    case FieldType::Date:
        return toDate(value);
    case FieldType::DateTime:
        return toDateTime(value);
    case FieldType::Boolean:
        return toBoolean(value);
    case FieldType::Blob:
        return toBlob(value);
    }
    return {};
}

bool isStored(const FieldDef &field, const QVariant &value)
{
    // Checks the exact stored type under the same limits toText and the converters apply. A text
    // must be non-empty and no longer than its field (one character for Char), a blob must be
    // non-empty, and a date must be valid. An Integer field takes only qint64, so an int value
    // still needs toStored.
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Char: {
        if (value.typeId() != QMetaType::QString)
            return false;
        const qsizetype n = str(value).size();
        const int limit = field.type == FieldType::Char ? 1 : field.size;
        return n > 0 && (limit <= 0 || n <= limit);
    }
    case FieldType::Integer:
        return value.typeId() == QMetaType::LongLong;
    case FieldType::Float:
        return value.typeId() == QMetaType::Double;
    case FieldType::Money:
        return value.metaType() == QMetaType::fromType<fb::Decimal>();
    case FieldType::Date:
        return value.typeId() == QMetaType::QDate && value.toDate().isValid();
    case FieldType::DateTime:
        return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
    case FieldType::Boolean:
        return value.typeId() == QMetaType::Bool;
    case FieldType::Blob:
        return value.typeId() == QMetaType::QByteArray && !value.toByteArray().isEmpty();
    }
    return false;
}

QString text(FieldType type, const QVariant &v)
{
    // An empty field gives an empty text. Otherwise v must be stored, since Text and Money read
    // its data directly.
    if (!v.isValid())
        return {};
    switch (type) {
    case FieldType::Text:
    case FieldType::Char:
        return str(v);
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Float:
        return formatDouble(v.toDouble());
    case FieldType::Money:
        return formatDecimal(dec(v));
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray());
    }
    return {};
}

int compare(FieldType type, const QVariant &a, const QVariant &b)
{
    // Empty values sort first: cmp(false, true) is -1, and two empty values are equal. Integer and
    // Float read the stored qint64 or double in place, so both values must already be stored.
    if (!a.isValid() || !b.isValid())
        return cmp(a.isValid(), b.isValid());
    switch (type) {
    case FieldType::Text:
    case FieldType::Char:
        return QString::compare(str(a), str(b), Qt::CaseSensitive);
    case FieldType::Integer:
        return cmp(*static_cast<const qint64 *>(a.constData()), *static_cast<const qint64 *>(b.constData()));
    case FieldType::Float:
        return cmp(*static_cast<const double *>(a.constData()), *static_cast<const double *>(b.constData()));
    case FieldType::Money:
        return fb::compare(dec(a), dec(b));
    case FieldType::Date:
        return cmp(a.toDate(), b.toDate());
    case FieldType::DateTime:
        return cmp(a.toDateTime(), b.toDateTime());
    case FieldType::Boolean:
        return cmp(a.toBool(), b.toBool());
    case FieldType::Blob:
        return cmp(a.toByteArray(), b.toByteArray());
    }
    return 0;
}

void appendKey(QString &key, FieldType type, const QVariant &v)
{
    // An empty value adds nothing. Dates use their Julian day and dates with times their
    // milliseconds since the epoch, so the key does not depend on display formats.
    if (!v.isValid())
        return;
    switch (type) {
    case FieldType::Text:
    case FieldType::Char:
        key += str(v);
        return;
    case FieldType::Integer:
        key += QString::number(*static_cast<const qint64 *>(v.constData()));
        return;
    case FieldType::Float:
        key += formatDouble(*static_cast<const double *>(v.constData()));
        return;
    case FieldType::Money: {
        fb::Decimal d = dec(v);
        // For example, units 150 at scale 2 becomes 15 at scale 1, and 100 at scale 2 becomes 1 at
        // scale 0.
        while (d.scale > 0 && d.units % 10 == 0) { // 1.50 and 1.5 are one value
            d.units /= 10;
            --d.scale;
        }
        key += formatDecimal(d);
        return;
    }
    case FieldType::Date:
        key += QString::number(v.toDate().toJulianDay());
        return;
    case FieldType::DateTime:
        key += QString::number(v.toDateTime().toMSecsSinceEpoch());
        return;
    case FieldType::Boolean:
        key += v.toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return;
    case FieldType::Blob:
        key += QString::fromLatin1(v.toByteArray());
        return;
    }
}

namespace {

// The digits of n (below 10^8) at `out`, with room for eight; returns the
// end. All eight digits are made at once in one 64-bit word (SWAR: 4+4, then
// 2+2 per half, then 1+1 per quarter), the leading zeros shifted out.
char *writeDigits8(char *out, quint32 n)
{
    const quint64 halves = quint64(n / 10000) | (quint64(n % 10000) << 32);
    const quint64 hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL; // / 100 in each half
    const quint64 quarters = (hundreds | ((halves - 100 * hundreds) << 16));
    const quint64 tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL; // / 10 in each quarter
    const quint64 digits = tens | ((quarters - 10 * tens) << 8);
    // For n = 0 this gives 7, so one '0' is still written. For n = 42 the first six digit bytes
    // are zero, so six are shifted out and "42" remains.
    const int zeros = n == 0 ? 7 : std::countr_zero(digits) / 8; // leading zero digits, first byte first
    const quint64 text = (digits >> (8 * zeros)) + 0x3030303030303030ULL;
    // All eight bytes are written even when fewer are kept, so out needs eight bytes of room. The
    // returned end covers only the kept digits.
    std::memcpy(out, &text, 8);
    return out + (8 - zeros);
}

} // namespace

char *writeDouble(char *out, double value)
{
    const double magnitude = std::fabs(value);
    // Amounts in cents, the usual case, without the general algorithm. When
    // the nearest whole number of cents, divided by 100, gives back the value
    // (division rounds correctly, as reading the text does), its digits with
    // at most two decimals read back as the value; below 2^33 they are also
    // the shortest such text, since any other text with no more digits is a
    // different multiple of 0.01, farther from the value than half its ulp.
    if (magnitude >= 0.01 && magnitude < 8589934592.0) {
        const double scaled = value * 100;
        const qint64 c = qint64(scaled + (scaled < 0 ? -0.5 : 0.5)); // the conversion truncates
        // For 12.5: scaled is 1250, c is 1250, and 1250 / 100 equals 12.5, so "12.50" is written
        // and then cut to "12.5". In the same way 3.0 gives "3" and -0.07 gives "-0.07". A value
        // such as 0.125 rounds to 13 cents, fails this check and takes the general path.
        if (double(c) / 100 == value) {
            *out = '-'; // kept only when negative
            out += c < 0;
            const quint64 cents = quint64(c < 0 ? -c : c);
            const quint64 whole = cents / 100;
            // Whole parts below 10^8 go through writeDigits8, and larger ones through to_chars.
            out = whole < 100000000 ? writeDigits8(out, quint32(whole)) : std::to_chars(out, out + 24, whole).ptr;
            const unsigned fraction = unsigned(cents % 100);
            out[0] = '.';
            out[1] = char('0' + fraction / 10);
            out[2] = char('0' + fraction % 10);
            // All three fraction characters are written, but the end only covers what is needed:
            // fraction 0 drops the point, 50 keeps ".5" and 7 keeps ".07".
            out += fraction == 0 ? 0 : fraction % 10 == 0 ? 2 : 3;
            return out;
        }
    }
    // Plain digits for the amounts a user meets; exponent only for extremes.
    const auto format = (value == 0 || (magnitude >= 1e-5 && magnitude < 1e16))
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    // to_chars with no precision gives the shortest text that reads back. So 0.125 gives "0.125",
    // and 1e20, outside the fixed range, gives "1e+20".
    return std::to_chars(out, out + 64, value, format).ptr;
}

QString formatDouble(double value)
{
    char buffer[64];
    // 64 characters cover the longest output of either path, the same room kDoubleChars names.
    return QString::fromLatin1(buffer, int(writeDouble(buffer, value) - buffer));
}

QString formatDecimal(const fb::Decimal &value)
{
    return value.toString();
}

bool parseDecimal(QStringView text, fb::Decimal &value)
{
    // Takes an optional sign, ASCII digits and at most one point, after trimming. "-12.340" gives
    // units -12340, scale 3. "0.001" gives units 1, scale 3, since leading zeros add no
    // significant digit. An empty text, a lone sign or point, a second point, a letter, or a 19th
    // significant digit returns false with value untouched.
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    quint64 units = 0;
    int scale = 0;
    int digits = 0; // significant digits so far
    bool anyDigit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, and the range check turns them away.
        if (!c.isDigit() || c.unicode() > '9')
            return false;
        if (digits == 18 && units > 0)
            return false; // more than the engine's 18 digits
        anyDigit = true;
        units = units * 10 + (c.unicode() - '0');
        if (units > 0)
            ++digits;
        // scale counts digits after the point and is capped at 18.
        if (point && ++scale > 18)
            return false;
    }
    if (!anyDigit)
        return false;
    value.units = negative ? -qint64(units) : qint64(units);
    value.scale = scale;
    return true;
}

} // namespace ds::values
