#include "platform/dataset/DataPacket.h"

#include "platform/dataset/Values.h"
#include "platform/firebird/Windows1252.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUtf8StringView>
#include <QXmlStreamReader>

#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <charconv>
#include <cstring>

// Row states in the packet are the client dataset's bits: none (unchanged),
// 1 the original of a changed row, 2 deleted, 4 inserted, 8 changed. A changed
// row is written as its original (1) followed by its new values (8), each
// complete. PARAMS CHANGE_LOG holds one triple per change, in row order:
// "<row> <row of its original, or 0> <4, 8 or 2>", rows counted from 1 in
// ROWDATA; a deleted row carries its original values and no separate original.
namespace ds::packet {

namespace {

// ---- writing ----------------------------------------------------------------

// ASCII characters written as they are in an attribute value.
constexpr auto kPlain = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '&' && c != '<' && c != '>' && c != '"';
    return plain;
}();

// A byte buffer written through a pointer: one capacity check per value.
// With a sink it is emptied into it whenever it fills, so a large packet
// goes to its file without being held whole in memory.
class Out
{
public:
    explicit Out(qsizetype capacity, QIODevice *sink = nullptr) : m_sink(sink) { m_bytes.resize(capacity); }

    char *room(qsizetype n)
    {
        if (m_used + n > m_bytes.size()) {
            if (m_sink)
                flush();
            if (m_used + n > m_bytes.size())
                m_bytes.resize(std::max(m_bytes.size() * 2, m_used + n));
        }
        return m_bytes.data() + m_used;
    }
    void done(char *end) { m_used = end - m_bytes.data(); }
    const char *begin() const { return m_bytes.constData(); }
    qsizetype size() const { return m_used; }

    // False when the sink refused bytes.
    bool flush()
    {
        if (m_used > 0 && m_sink->write(m_bytes.constData(), m_used) != m_used)
            m_failed = true;
        m_used = 0;
        return !m_failed;
    }

    void raw(const char *text, qsizetype n)
    {
        char *p = room(n);
        std::memcpy(p, text, size_t(n));
        done(p + n);
    }
    void raw(const char *text) { raw(text, qsizetype(std::strlen(text))); }
    void raw(const QByteArray &bytes) { raw(bytes.constData(), bytes.size()); }

    // UTF-8 with the escapes an attribute value needs. Tab, CR and LF become
    // character references so they survive; XML 1.0 cannot hold the other
    // control characters (nor a lone surrogate): they are written as '?'.
    void escaped(QStringView text)
    {
        char *p = room(text.size() * 6);
        // Most texts need no escape: a quick scan, then the library's
        // vectorised UTF-8 encoder.
        if (!needsEscape(text)) {
            done(m_utf8.appendToBuffer(p, text));
            return;
        }
        const QChar *c = text.data();
        const QChar *end = c + text.size();
        for (; c < end; ++c) {
            char16_t u = c->unicode();
            if (u < 0x80 && kPlain[u]) {
                *p++ = char(u);
            } else if (u >= 0x20 && u < 0x80) {
                switch (u) {
                case '&': p = put(p, "&amp;"); break;
                case '<': p = put(p, "&lt;"); break;
                case '>': p = put(p, "&gt;"); break;
                case '"': p = put(p, "&quot;"); break;
                default: *p++ = char(u);
                }
            } else if (u < 0x20) {
                switch (u) {
                case '\t': p = put(p, "&#9;"); break;
                case '\n': p = put(p, "&#10;"); break;
                case '\r': p = put(p, "&#13;"); break;
                default: *p++ = '?';
                }
            } else if (u < 0x800) {
                *p++ = char(0xC0 | (u >> 6));
                *p++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && c + 1 < end && (c + 1)->isLowSurrogate()) {
                const char32_t cp = QChar::surrogateToUcs4(u, (++c)->unicode());
                *p++ = char(0xF0 | (cp >> 18));
                *p++ = char(0x80 | ((cp >> 12) & 0x3F));
                *p++ = char(0x80 | ((cp >> 6) & 0x3F));
                *p++ = char(0x80 | (cp & 0x3F));
            } else if (QChar::isSurrogate(u)) {
                *p++ = '?';
            } else {
                *p++ = char(0xE0 | (u >> 12));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
            }
        }
        done(p);
    }

    QByteArray take()
    {
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

private:
    // A control character, one of & < > ", or half of a surrogate pair.
    static bool needsEscape(QStringView text)
    {
        const char16_t *u = text.utf16();
        const char16_t *end = u + text.size();
        int found = 0;
#ifdef __SSE2__
        const __m128i below = _mm_set1_epi16(0x1F), amp = _mm_set1_epi16('&'), lt = _mm_set1_epi16('<'),
                      gt = _mm_set1_epi16('>'), quote = _mm_set1_epi16('"'),
                      surrogateMask = _mm_set1_epi16(short(0xF800)), surrogate = _mm_set1_epi16(short(0xD800));
        const __m128i zero = _mm_setzero_si128();
        __m128i any = zero;
        for (; end - u >= 8; u += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u));
            any = _mm_or_si128(any, _mm_cmpeq_epi16(_mm_subs_epu16(v, below), zero)); // v <= 0x1F
            any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, lt)));
            any = _mm_or_si128(any, _mm_or_si128(_mm_cmpeq_epi16(v, gt), _mm_cmpeq_epi16(v, quote)));
            any = _mm_or_si128(any, _mm_cmpeq_epi16(_mm_and_si128(v, surrogateMask), surrogate));
        }
        found = _mm_movemask_epi8(any);
#endif
        for (; u < end; ++u)
            found |= (*u < 0x20) | (*u == '&') | (*u == '<') | (*u == '>') | (*u == '"') | ((*u & 0xF800) == 0xD800);
        return found != 0;
    }

    static char *put(char *p, const char *text)
    {
        while (*text)
            *p++ = *text++;
        return p;
    }

    QIODevice *m_sink;
    QStringEncoder m_utf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_bytes;
    qsizetype m_used = 0;
    bool m_failed = false;
};

char *digits(char *p, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        p[i] = char('0' + value % 10);
    return p + width;
}

// Memo texts (a Text field with no size) travel as UTF-16LE bytes.
QByteArray memoBytes(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

void writeValue(Out &out, const FieldDef &field, const QVariant &v)
{
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Char:
        if (field.type == FieldType::Text && field.size <= 0)
            out.raw(memoBytes(values::str(v)).toBase64());
        else
            out.escaped(values::str(v));
        return;
    case FieldType::Integer: {
        char *p = out.room(24);
        out.done(std::to_chars(p, p + 24, *static_cast<const qint64 *>(v.constData())).ptr);
        return;
    }
    case FieldType::Float: {
        char *p = out.room(64);
        out.done(values::writeDouble(p, *static_cast<const double *>(v.constData())));
        return;
    }
    case FieldType::Money:
        out.raw(values::text(FieldType::Money, v).toLatin1());
        return;
    case FieldType::Date: {
        const QDate d = v.toDate();
        char *p = out.room(8);
        p = digits(p, d.year(), 4);
        p = digits(p, d.month(), 2);
        out.done(digits(p, d.day(), 2));
        return;
    }
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        char *p = out.room(21);
        p = digits(p, d.year(), 4);
        p = digits(p, d.month(), 2);
        p = digits(p, d.day(), 2);
        *p++ = 'T';
        p = digits(p, t.hour(), 2);
        *p++ = ':';
        p = digits(p, t.minute(), 2);
        *p++ = ':';
        p = digits(p, t.second(), 2);
        out.done(digits(p, t.msec(), 3));
        return;
    }
    case FieldType::Boolean:
        out.raw(v.toBool() ? "TRUE" : "FALSE");
        return;
    case FieldType::Blob:
        out.raw(v.toByteArray().toBase64());
        return;
    }
}

QByteArray fieldElement(const FieldDef &field)
{
    QByteArray type;
    switch (field.type) {
    case FieldType::Text:
        type = field.size > 0 ? "\"string\" WIDTH=\"" + QByteArray::number(field.size) + '"'
                              : QByteArray("\"bin.hex\" SUBTYPE=\"WideText\"");
        break;
    case FieldType::Char:
        type = "\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"1\"";
        break;
    case FieldType::Integer:
        type = field.size == 8 ? "\"i8\"" : field.size == 2 ? "\"i2\"" : "\"i4\"";
        break;
    case FieldType::Float:
        type = "\"r8\"";
        break;
    case FieldType::Money:
        type = "\"fixed\" DECIMALS=\"" + QByteArray::number(field.decimals) + "\" WIDTH=\""
               + QByteArray::number(field.size > 0 ? field.size : 18) + '"';
        break;
    case FieldType::Date:
        type = "\"date\"";
        break;
    case FieldType::DateTime:
        type = "\"dateTime\"";
        break;
    case FieldType::Boolean:
        type = "\"boolean\"";
        break;
    case FieldType::Blob:
        type = "\"bin.hex\" SUBTYPE=\"Binary\"";
        break;
    }
    Out out(64);
    out.raw("<FIELD attrname=\"");
    out.escaped(field.name);
    out.raw("\" fieldtype=");
    out.raw(type);
    out.raw("/>");
    return out.take();
}

struct Writer
{
    const Table &table;
    QList<QByteArray> names; // ` NAME="` per field
    Out out;

    Writer(const Table &t, QIODevice *sink) : table(t), out(1 << 20, sink)
    {
        for (const FieldDef &f : t.fields()) {
            Out name(32);
            name.raw(" ");
            name.escaped(f.name);
            name.raw("=\"");
            names.append(name.take());
        }
    }

    void row(const char *state, const QList<QVariant> &values)
    {
        out.raw("<ROW");
        if (state)
            out.raw(state);
        const QList<FieldDef> &fields = table.fields();
        for (int f = 0; f < fields.size() && f < values.size(); ++f) {
            if (!values[f].isValid())
                continue;
            out.raw(names[f]);
            writeValue(out, fields[f], values[f]);
            out.raw("\"", 1);
        }
        out.raw("/>\n");
    }
};

// ---- reading ----------------------------------------------------------------

struct Parsed
{
    QList<FieldDef> fields;
    QList<QList<QVariant>> rows;
    QList<RowState> states;
    QList<QList<QVariant>> originals;
    QVariantMap params;
};

class Reader
{
public:
    explicit Reader(const QString &source) : m_source(source) {}

    Parsed parse(const QByteArray &bytes)
    {
        QXmlStreamReader xml(decode(bytes));
        m_xml = &xml;
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        checkXml();
        if (!xml.isStartElement())
            fail(QStringLiteral("not a data packet (no root element)"));
        if (xml.name().compare(QLatin1String("DATAPACKET"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("not a data packet (root element '%1', expected DATAPACKET)").arg(xml.name()));
        bool metadata = false;
        while (xml.readNextStartElement()) {
            if (is(xml.name(), "METADATA")) {
                readMetadata();
                metadata = true;
            } else if (is(xml.name(), "ROWDATA")) {
                if (!metadata)
                    fail(QStringLiteral("ROWDATA before METADATA"));
                readRows();
            } else {
                xml.skipCurrentElement();
            }
        }
        checkXml();
        if (!metadata)
            fail(QStringLiteral("data packet without METADATA"));
        pairChangedRows();
        return std::move(m_result);
    }

private:
    enum class Memo : quint8 { No, Windows1252, Utf16 };

    struct FileRow
    {
        int bits;
        QList<QVariant> values;
    };

    static bool is(QStringView name, const char *expected)
    {
        return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
    }

    [[noreturn]] void fail(const QString &problem) const
    {
        throw DataError((m_source.isEmpty() ? QString() : m_source + QStringLiteral(": ")) + problem);
    }

    void checkXml() const
    {
        if (m_xml->hasError())
            fail(QStringLiteral("invalid XML data packet: %1 (line %2, column %3)")
                     .arg(m_xml->errorString())
                     .arg(m_xml->lineNumber())
                     .arg(m_xml->columnNumber()));
    }

    // UTF-8 when the bytes are valid UTF-8, else Windows-1252 (the suite's
    // other writers); a UTF-16 file says so by its byte-order mark.
    static QString decode(QByteArray bytes)
    {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            QStringDecoder utf16(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf16));
            return utf16(bytes);
        }
        if (QUtf8StringView(bytes.constData(), bytes.size()).isValidUtf8())
            return QString::fromUtf8(bytes);
        return fb::fromWindows1252(bytes);
    }

    void readMetadata()
    {
        QXmlStreamReader &xml = *m_xml;
        bool fields = false;
        while (xml.readNextStartElement()) {
            if (is(xml.name(), "FIELDS")) {
                fields = true;
                while (xml.readNextStartElement()) {
                    if (is(xml.name(), "FIELD"))
                        readField();
                    else
                        xml.skipCurrentElement();
                }
            } else if (is(xml.name(), "PARAMS")) {
                for (const QXmlStreamAttribute &a : xml.attributes()) {
                    if (is(a.name(), "CHANGE_LOG"))
                        readChangeLog(a.value());
                    else
                        m_result.params.insert(a.name().toString(), a.value().toString());
                }
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        checkXml();
        if (!fields)
            fail(QStringLiteral("data packet without FIELDS"));
        for (int i = 0; i < m_result.fields.size(); ++i)
            m_names.insert(m_result.fields[i].name.toUpper(), i);
    }

    void readField()
    {
        QString name, type, subtype;
        int width = 0, decimals = 0;
        for (const QXmlStreamAttribute &a : m_xml->attributes()) {
            if (is(a.name(), "attrname"))
                name = a.value().toString();
            else if (is(a.name(), "fieldtype"))
                type = a.value().toString().toLower();
            else if (is(a.name(), "subtype"))
                subtype = a.value().toString().toLower();
            else if (is(a.name(), "width"))
                width = a.value().toInt();
            else if (is(a.name(), "decimals"))
                decimals = a.value().toInt();
        }
        m_xml->skipCurrentElement();
        if (name.isEmpty())
            fail(QStringLiteral("a FIELD without attrname"));
        for (const FieldDef &f : m_result.fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("field '%1' declared twice").arg(name));
        FieldDef def;
        def.name = name;
        Memo memo = Memo::No;
        if (type == QLatin1String("string") || type == QLatin1String("string.uni")) {
            const int chars = type == QLatin1String("string.uni") ? width / 2 : width;
            def.type = subtype == QLatin1String("fixedchar") && chars == 1 ? FieldType::Char : FieldType::Text;
            def.size = chars;
        } else if (type == QLatin1String("i1") || type == QLatin1String("i2") || type == QLatin1String("i4")
                   || type == QLatin1String("i8") || type == QLatin1String("ui1") || type == QLatin1String("ui2")
                   || type == QLatin1String("ui4")) {
            def.type = FieldType::Integer;
            def.size = type == QLatin1String("i8") ? 8 : type == QLatin1String("i2") ? 2 : 0;
        } else if (type == QLatin1String("r8") || type == QLatin1String("r4")) {
            def.type = FieldType::Float;
        } else if (type == QLatin1String("fixed") || type == QLatin1String("fixedfmt")) {
            def.type = FieldType::Money;
            def.size = width;
            def.decimals = decimals;
        } else if (type == QLatin1String("date")) {
            def.type = FieldType::Date;
        } else if (type == QLatin1String("datetime") || type == QLatin1String("sqldatetime")) {
            def.type = FieldType::DateTime;
        } else if (type == QLatin1String("boolean")) {
            def.type = FieldType::Boolean;
        } else if (type == QLatin1String("bin.hex")) {
            memo = subtype == QLatin1String("widetext") ? Memo::Utf16
                   : subtype == QLatin1String("text")   ? Memo::Windows1252
                                                        : Memo::No;
            def.type = memo == Memo::No ? FieldType::Blob : FieldType::Text;
        } else {
            fail(QStringLiteral("field '%1' has the unknown type '%2'").arg(name, type));
        }
        m_result.fields.append(def);
        m_memo.append(memo);
    }

    void readChangeLog(QStringView text)
    {
        const auto parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
            const int row = parts[i].toInt();
            const int original = parts[i + 1].toInt();
            if (parts[i + 2].toInt() & 8)
                m_originalOf.insert(row, original);
        }
    }

    int fieldOf(QStringView name, int guess) const
    {
        // Writers put the attributes in field order: try the next one first.
        if (guess < m_result.fields.size()
            && (name == m_result.fields[guess].name
                || name.compare(m_result.fields[guess].name, Qt::CaseInsensitive) == 0))
            return guess;
        return m_names.value(name.toString().toUpper(), -1);
    }

    void readRows()
    {
        QXmlStreamReader &xml = *m_xml;
        const QList<FieldDef> &fields = m_result.fields;
        while (xml.readNextStartElement()) {
            if (!is(xml.name(), "ROW")) {
                xml.skipCurrentElement();
                continue;
            }
            const int number = int(m_rows.size()) + 1;
            FileRow row{0, QList<QVariant>(fields.size())};
            int guess = 0;
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                const int f = fieldOf(a.name(), guess);
                if (f < 0) {
                    if (is(a.name(), "RowState")) {
                        bool ok = false;
                        row.bits = a.value().toInt(&ok);
                        if (!ok)
                            fail(QStringLiteral("row %1 has the invalid RowState '%2'").arg(number).arg(a.value()));
                        continue;
                    }
                    fail(QStringLiteral("row %1 has the attribute '%2', which is not a declared field")
                             .arg(number)
                             .arg(a.name()));
                }
                guess = f + 1;
                row.values[f] = value(fields[f], f, a.value(), number);
            }
            m_rows.append(std::move(row));
            xml.skipCurrentElement();
        }
        checkXml();
    }

    QVariant value(const FieldDef &field, int f, QStringView text, int row) const
    {
        if (text.isEmpty())
            return {};
        auto bad = [&]() {
            fail(QStringLiteral("row %1, field '%2': invalid value '%3'").arg(row).arg(field.name, text.toString()));
        };
        switch (field.type) {
        case FieldType::Text:
        case FieldType::Char: {
            if (m_memo[f] != Memo::No) {
                const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
                const QString s = m_memo[f] == Memo::Utf16
                                      ? QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2)
                                      : fb::fromWindows1252(bytes);
                return s.isEmpty() ? QVariant() : QVariant(s);
            }
            const int limit = field.type == FieldType::Char ? 1 : field.size;
            return (limit > 0 && text.size() > limit ? text.left(limit) : text).toString();
        }
        case FieldType::Integer: {
            bool ok = false;
            const qint64 n = text.trimmed().toLongLong(&ok);
            if (!ok)
                bad();
            return QVariant::fromValue<qint64>(n);
        }
        case FieldType::Float: {
            bool ok = false;
            double d = QLocale::c().toDouble(text.trimmed(), &ok);
            if (!ok) {
                d = QLocale::c().toDouble(text.trimmed().toString().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
                if (!ok)
                    bad();
            }
            return d;
        }
        case FieldType::Money: {
            fb::Decimal d;
            if (!values::parseDecimal(text, d)
                && !values::parseDecimal(text.toString().replace(QLatin1Char(','), QLatin1Char('.')), d))
                bad();
            return QVariant::fromValue(d);
        }
        case FieldType::Date: {
            const QDate d = parseDate(text);
            if (!d.isValid())
                bad();
            return d;
        }
        case FieldType::DateTime: {
            const QDateTime dt = parseDateTime(text);
            if (!dt.isValid())
                bad();
            return dt;
        }
        case FieldType::Boolean:
            if (is(text, "TRUE") || text == QLatin1String("1"))
                return true;
            if (is(text, "FALSE") || text == QLatin1String("0"))
                return false;
            bad();
            return {};
        case FieldType::Blob: {
            const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
            return bytes.isEmpty() ? QVariant() : QVariant(bytes);
        }
        }
        return {};
    }

    static int number(QStringView text, qsizetype at, qsizetype n, bool &ok)
    {
        int v = 0;
        for (qsizetype i = at; i < at + n; ++i) {
            if (i >= text.size() || !text[i].isDigit() || text[i].unicode() > '9') {
                ok = false;
                return 0;
            }
            v = v * 10 + (text[i].unicode() - '0');
        }
        return v;
    }

    // "yyyymmdd" as the format writes it; ISO and dd/mm/yyyy from other writers.
    static QDate parseDate(QStringView text)
    {
        bool ok = true;
        if (text.size() == 8) {
            const QDate d(number(text, 0, 4, ok), number(text, 4, 2, ok), number(text, 6, 2, ok));
            if (ok)
                return d;
        }
        QDate d = QDate::fromString(text.toString(), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text.toString(), QStringLiteral("dd/MM/yyyy"));
        return d;
    }

    // "yyyymmddThh:mm:ss" followed by milliseconds (none to three digits).
    static QDateTime parseDateTime(QStringView text)
    {
        bool ok = true;
        if (text.size() >= 17 && text[8] == QLatin1Char('T')) {
            const QDate d(number(text, 0, 4, ok), number(text, 4, 2, ok), number(text, 6, 2, ok));
            const int h = number(text, 9, 2, ok), m = number(text, 12, 2, ok), s = number(text, 15, 2, ok);
            int ms = 0;
            const qsizetype extra = text.size() - 17;
            if (extra > 0 && extra <= 3) {
                ms = number(text, 17, extra, ok);
                for (qsizetype i = extra; i < 3; ++i)
                    ms *= 10;
            } else if (extra > 3) {
                ok = false;
            }
            if (ok && text[11] == QLatin1Char(':') && text[14] == QLatin1Char(':'))
                return QDateTime(d, QTime(h, m, s, ms));
        }
        QDateTime dt = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
        if (!dt.isValid()) {
            const QDate d = parseDate(text);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt;
    }

    // Turns the file's rows into table rows: a changed row (8) takes the place
    // of its original (1), found by CHANGE_LOG or, without one, as the nearest
    // original before it.
    void pairChangedRows()
    {
        QList<int> slotOf(m_rows.size(), -1); // file row index -> result row
        QList<bool> used(m_rows.size(), false);
        for (int i = 0; i < m_rows.size(); ++i) {
            FileRow &row = m_rows[i];
            const int bits = row.bits;
            if (bits & 4) {
                add(std::move(row.values), RowState::Inserted, {});
            } else if (bits & 2) {
                QList<QVariant> values = row.values;
                add(std::move(values), RowState::Deleted, std::move(row.values));
            } else if (bits & 8) {
                int original = m_originalOf.value(i + 1, 0) - 1;
                if (original < 0 || original >= i || !(m_rows[original].bits & 1) || used[original]) {
                    original = -1;
                    for (int j = i - 1; j >= 0 && original < 0; --j)
                        if ((m_rows[j].bits & 1) && !(m_rows[j].bits & (2 | 4 | 8)) && !used[j])
                            original = j;
                }
                if (original < 0)
                    fail(QStringLiteral("row %1 is a changed row without its original").arg(i + 1));
                used[original] = true;
                const int at = slotOf[original];
                m_result.originals[at] = std::move(m_result.rows[at]);
                m_result.rows[at] = std::move(row.values);
                m_result.states[at] = RowState::Modified;
            } else {
                slotOf[i] = int(m_result.rows.size());
                add(std::move(row.values), RowState::Original, {});
            }
        }
    }

    void add(QList<QVariant> values, RowState state, QList<QVariant> original)
    {
        m_result.rows.append(std::move(values));
        m_result.states.append(state);
        m_result.originals.append(std::move(original));
    }

    QString m_source;
    QXmlStreamReader *m_xml = nullptr;
    Parsed m_result;
    QHash<QString, int> m_names;   // upper-case field name -> index
    QList<Memo> m_memo;            // per field
    QHash<int, int> m_originalOf;  // CHANGE_LOG: changed row -> its original (1-based)
    QList<FileRow> m_rows;
};


void write(const Table &table, Writer &w)
{
    Out &out = w.out;
    out.raw("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (const FieldDef &f : table.fields())
        out.raw(fieldElement(f));
    out.raw("</FIELDS><PARAMS");

    // Row numbers of the change log, counted as the rows will be written.
    Out changeLog(64);
    int number = 0;
    auto note = [&changeLog](int row, int original, char kind) {
        char *p = changeLog.room(32);
        if (p != changeLog.begin())
            *p++ = ' ';
        p = std::to_chars(p, p + 12, row).ptr;
        *p++ = ' ';
        p = std::to_chars(p, p + 12, original).ptr;
        *p++ = ' ';
        *p++ = kind;
        changeLog.done(p);
    };
    const int count = table.storageRowCount();
    for (int id = 0; id < count; ++id) {
        if (!table.storageHasRow(id))
            continue;
        switch (table.storageState(id)) {
        case RowState::Original: ++number; break;
        case RowState::Inserted: note(++number, 0, '4'); break;
        case RowState::Deleted: note(++number, 0, '2'); break;
        case RowState::Modified:
            number += 2;
            note(number, number - 1, '8');
            break;
        }
    }
    if (changeLog.size() > 0) {
        out.raw(" CHANGE_LOG=\"");
        out.raw(changeLog.take());
        out.raw("\"");
    }
    const QVariantMap params = table.params();
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (it.key().compare(QLatin1String("CHANGE_LOG"), Qt::CaseInsensitive) == 0)
            continue;
        out.raw(" ");
        out.escaped(it.key());
        out.raw("=\"");
        out.escaped(it.value().toString());
        out.raw("\"");
    }
    out.raw("/></METADATA><ROWDATA>\n");

    for (int id = 0; id < count; ++id) {
        if (!table.storageHasRow(id))
            continue;
        const RowState state = table.storageState(id);
        if (state == RowState::Modified)
            w.row(" RowState=\"1\"", table.storageOriginal(id));
        if (state == RowState::Deleted) {
            w.row(" RowState=\"2\"", table.storageOriginal(id));
            continue;
        }
        w.row(state == RowState::Inserted   ? " RowState=\"4\""
              : state == RowState::Modified ? " RowState=\"8\""
                                            : nullptr,
              table.storageValues(id));
    }
    out.raw("</ROWDATA></DATAPACKET>\n");
}

} // namespace

QByteArray toXml(const Table &table)
{
    Writer w(table, nullptr);
    write(table, w);
    return w.out.take();
}

Table fromXml(const QByteArray &xml, const QString &source)
{
    Parsed parsed = Reader(source).parse(xml);
    Table table;
    table.loadRows(std::move(parsed.fields), std::move(parsed.rows), std::move(parsed.states),
                   std::move(parsed.originals));
    table.setParams(parsed.params);
    return table;
}

void save(const Table &table, const QString &path)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        Writer w(table, &file);
        write(table, w);
        ok = w.out.flush() && file.commit();
    }
    if (!ok)
        throw DataError(path + QStringLiteral(": cannot be written: ") + file.errorString());
}

void load(Table &table, const QString &path, const QStringList &required)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(path + QStringLiteral(": cannot be read: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        throw DataError(path + QStringLiteral(": cannot be read: ") + file.errorString());
    file.close();

    Parsed parsed = Reader(path).parse(bytes);
    auto has = [&parsed](const QString &name) {
        return std::any_of(parsed.fields.begin(), parsed.fields.end(), [&name](const FieldDef &f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // The fields the caller needs, and those its order and unique key name.
    for (const QStringList &names : {required, table.order(), table.uniqueKey()})
        for (const QString &name : names)
            if (!has(name))
                throw DataError(path + QStringLiteral(": Field '%1' not found").arg(name));
    table.loadRows(std::move(parsed.fields), std::move(parsed.rows), std::move(parsed.states),
                   std::move(parsed.originals));
    table.setParams(parsed.params);
}

} // namespace ds::packet
