/*
 * Moves values between Qt variants and the Firebird client's message buffers.
 * OutputLayout::describe reads an output message's metadata once into private Fields (type,
 * offsets, charset) and public Columns; read then decodes each fetched message into a row of
 * QVariants, fetching blob contents through readBlob. buildInput goes the other way: toWire picks
 * a wire type and bytes for each value, the declared metadata is rebuilt with those types, and the
 * bytes are copied into a zeroed buffer at the rebuilt metadata's offsets. Texts are UTF-8 for
 * UTF8 and UNICODE_FSS and Windows-1252 otherwise; dates count days from dateBase and times count
 * tenths of milliseconds.
 */
#include "platform/firebird/Messages.h"

#include "platform/firebird/Decimal.h"
#include "platform/firebird/EngineError.h"
#include "platform/firebird/Windows1252.h"

#include <QDateTime>
#include <cstring>

using namespace Firebird;

namespace fb::api {

namespace {

// Character set ids this file tests by name; charsetId also maps ASCII, ISO8859_1 and WIN1252 to
// their numbers, which all fall under the Windows-1252 path.
constexpr unsigned CS_NONE = 0, CS_OCTETS = 1, CS_UNICODE_FSS = 3, CS_UTF8 = 4;

// Day 0 of the engine's dates.
const QDate dateBase(1858, 11, 17);

// UNICODE_FSS is encoded and decoded exactly like UTF8.
bool isUtf8(unsigned charset)
{
    return charset == CS_UTF8 || charset == CS_UNICODE_FSS;
}

// Widest character of the set in bytes, used to turn a byte length into characters: a VARCHAR(10)
// in UTF8 reports length 40, giving size 40 / 4 = 10.
unsigned bytesPerChar(unsigned charset)
{
    return charset == CS_UTF8 ? 4 : charset == CS_UNICODE_FSS ? 3 : 1;
}

bool isText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Copies through memcpy so the message offset needs no alignment for T.
template<class T>
T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Days counted from dateBase: 1858-11-18 gives 1, and earlier dates give negative numbers.
ISC_DATE toIscDate(const QDate &d)
{
    return ISC_DATE(dateBase.daysTo(d));
}

ISC_TIME toIscTime(const QTime &t)
{
    // Example: 01:00:00 is 3,600,000 ms, sent as 36,000,000; fromIscTime divides by 10 and so
    // drops the sub-millisecond digit.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10; // units of 1/10000 s
}

QTime fromIscTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

// The texts a user or a file gives for dates: dd/mm/yyyy (the program's own
// form) or yyyy-mm-dd, optionally followed by a time.
QDateTime parseDateTime(const QString &text)
{
    // Date-only forms are tried first and mean midnight; each Qt form must match the whole text,
    // so a text with a time falls through to the second loop, and an invalid QDateTime means no
    // form matched.
    const QString s = text.trimmed();
    for (const char *format : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    for (const char *format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-dd hh:mm:ss",
                               "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    return {};
}

QTime parseTime(const QString &text)
{
    const QString s = text.trimmed();
    // Returns an invalid QTime when no form matches, which toWire treats as "not a time".
    for (const char *format : {"hh:mm:ss", "hh:mm", "hh:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(s, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

// Reads 32 KiB segments until the result is neither OK nor SEGMENT (SEGMENT means the piece did
// not fit and the rest follows in later calls). On a thrown client error the blob is closed
// quietly, which releases it, and the error is rethrown.
QByteArray readBlob(ISC_QUAD id, IAttachment *att, ITransaction *tra, ThrowStatusWrapper *st)
{
    IBlob *blob = att->openBlob(st, tra, &id, 0, nullptr);
    QByteArray data;
    try {
        char chunk[32768];
        unsigned got = 0;
        for (;;) {
            const int r = blob->getSegment(st, sizeof chunk, chunk, &got);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                break;
            data.append(chunk, got);
        }
        blob->close(st);
    } catch (...) {
        endQuietly(blob, [](IBlob *b, CheckStatusWrapper *s) { b->close(s); });
        throw;
    }
    return data;
}

// createBlob fills `id`, the value the message carries in place of the data. Empty data writes no
// segment and yields an empty blob; on failure the blob is cancelled rather than closed, so
// nothing is kept.
ISC_QUAD writeBlob(const QByteArray &data, IAttachment *att, ITransaction *tra, ThrowStatusWrapper *st)
{
    ISC_QUAD id{};
    IBlob *blob = att->createBlob(st, tra, &id, 0, nullptr);
    try {
        constexpr qsizetype segment = 32768;
        for (qsizetype at = 0; at < data.size(); at += segment)
            blob->putSegment(st, unsigned(qMin(segment, data.size() - at)), data.constData() + at);
        blob->close(st);
    } catch (...) {
        endQuietly(blob, [](IBlob *b, CheckStatusWrapper *s) { b->cancel(s); });
        throw;
    }
    return id;
}

// One parameter as it travels: its type in the message and its bytes.
struct Wire
{
    // SQL type without the nullable bit; buildInput adds that bit when it sets the type.
    unsigned type = 0;
    int subType = 0;
    // Negative for scaled integers, as in the message metadata.
    int scale = 0;
    // Only meaningful for SQL_VARYING; zero otherwise.
    unsigned charset = 0;
    // When set, the other fields are ignored and the declared type is kept.
    bool null = false;
    QByteArray bytes; // the value as laid out in the message (VARCHAR: without its length word)
};

template<class T>
QByteArray raw(const T &v)
{
    // The value's bytes in host order, as the message layout expects.
    return QByteArray(reinterpret_cast<const char *>(&v), sizeof v);
}

bool isIntegral(int typeId)
{
    // Bool is left out: toWire sends it as SQL_BOOLEAN or as an integer depending on the declared
    // type.
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Chooses how to send `v` to a parameter declared as `declaredType`: values
// travel in their own type and the engine converts them to the declared one,
// except texts for dates and times, which are read here in the program's forms.
Wire toWire(const QVariant &v, unsigned declaredType, int declaredSub, unsigned declaredCharset,
            unsigned connectionCharset, IAttachment *att, ITransaction *tra, ThrowStatusWrapper *st)
{
    Wire w;
    const int id = v.typeId();
    // A text or blob parameter labels bound text with its own character set; any other parameter
    // uses the connection's, for the engine's conversion of the text.
    const unsigned textCharset = isText(declaredType) || declaredType == SQL_BLOB ? declaredCharset : connectionCharset;
    // A blob parameter gets a fresh blob in `tra` whose id travels in the message; anything else
    // travels as VARCHAR.
    auto asText = [&](const QByteArray &bytes) {
        if (declaredType == SQL_BLOB) {
            w.type = SQL_BLOB;
            w.subType = declaredSub;
            w.bytes = raw(writeBlob(bytes, att, tra, st));
        } else {
            w.type = SQL_VARYING;
            w.charset = textCharset;
            w.bytes = bytes;
        }
    };
    // Follows the declared type, so a parsed date-time for a DATE keeps only its date and for a
    // TIME only its time.
    auto asDateTime = [&](const QDateTime &dt) {
        if (declaredType == SQL_TYPE_DATE) {
            w.type = SQL_TYPE_DATE;
            w.bytes = raw(toIscDate(dt.date()));
        } else if (declaredType == SQL_TYPE_TIME) {
            w.type = SQL_TYPE_TIME;
            w.bytes = raw(toIscTime(dt.time()));
        } else {
            w.type = SQL_TIMESTAMP;
            w.bytes = raw(ISC_TIMESTAMP{toIscDate(dt.date()), toIscTime(dt.time())});
        }
    };

    if (!v.isValid() || v.isNull()) {
        w.null = true;
    } else if (id == qMetaTypeId<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        w.type = SQL_INT64;
        w.scale = -d.scale;
        w.bytes = raw(ISC_INT64(d.units));
    } else if (id == QMetaType::Bool && declaredType == SQL_BOOLEAN) {
        w.type = SQL_BOOLEAN;
        w.bytes = raw(FB_BOOLEAN(v.toBool() ? FB_TRUE : FB_FALSE));
    } else if (isIntegral(id) || id == QMetaType::Bool) {
        w.type = SQL_INT64;
        w.bytes = raw(ISC_INT64(v.toLongLong()));
    } else if (id == QMetaType::Double || id == QMetaType::Float) {
        w.type = SQL_DOUBLE;
        w.bytes = raw(v.toDouble());
    } else if (id == QMetaType::QDate) {
        w.type = SQL_TYPE_DATE;
        w.bytes = raw(toIscDate(v.toDate()));
    } else if (id == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        w.type = SQL_TIMESTAMP;
        w.bytes = raw(ISC_TIMESTAMP{toIscDate(dt.date()), toIscTime(dt.time())});
    } else if (id == QMetaType::QTime) {
        w.type = SQL_TYPE_TIME;
        w.bytes = raw(toIscTime(v.toTime()));
    } else if (id == QMetaType::QByteArray) {
        asText(v.toByteArray());
    } else {
        const QString text = v.toString();
        // Text is parsed only for date, timestamp or time parameters; for a DATE or TIMESTAMP only
        // parseDateTime is tried, and for a TIME only parseTime.
        const bool temporal = declaredType == SQL_TYPE_DATE || declaredType == SQL_TIMESTAMP;
        const QDateTime dt = temporal ? parseDateTime(text) : QDateTime();
        const QTime t = declaredType == SQL_TYPE_TIME ? parseTime(text) : QTime();
        if (dt.isValid())
            asDateTime(dt);
        else if (t.isValid())
            asDateTime(QDateTime(dateBase, t));
        else // anything else the engine reads itself (and says so when it cannot)
            asText(encodeText(text, textCharset));
    }
    return w;
}

} // namespace

unsigned charsetId(const QString &name)
{
    static const QHash<QString, unsigned> ids{{QStringLiteral("NONE"), CS_NONE},
                                              {QStringLiteral("OCTETS"), CS_OCTETS},
                                              {QStringLiteral("ASCII"), 2},
                                              {QStringLiteral("UNICODE_FSS"), CS_UNICODE_FSS},
                                              {QStringLiteral("UTF8"), CS_UTF8},
                                              {QStringLiteral("ISO8859_1"), 21},
                                              {QStringLiteral("WIN1252"), 53}};
    // Lookup ignores surrounding spaces and case, so " utf8" gives 4; unknown names give NONE.
    return ids.value(name.trimmed().toUpper(), CS_NONE);
}

QByteArray encodeText(const QString &text, unsigned charset)
{
    return isUtf8(charset) ? text.toUtf8() : toWindows1252(text);
}

QString decodeText(const QByteArray &bytes, unsigned charset)
{
    return isUtf8(charset) ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

void OutputLayout::describe(IMessageMetadata *meta, ThrowStatusWrapper *st)
{
    // Both lists are cleared so describing again replaces the previous layout.
    columns.clear();
    m_fields.clear();
    length = meta->getMessageLength(st);
    const unsigned count = meta->getCount(st);
    for (unsigned i = 0; i < count; ++i) {
        // The `& ~1u` drops the nullable bit from the type; nullability is read separately with
        // isNullable.
        Field f{meta->getType(st, i) & ~1u, meta->getSubType(st, i), meta->getLength(st, i), meta->getScale(st, i),
                meta->getCharSet(st, i), meta->getOffset(st, i), meta->getNullOffset(st, i)};
        m_fields.push_back(f);

        Column c;
        // The alias is preferred; an expression without one falls back to its field name.
        c.name = QString::fromUtf8(meta->getAlias(st, i));
        if (c.name.isEmpty())
            c.name = QString::fromUtf8(meta->getField(st, i));
        c.nullable = meta->isNullable(st, i);
        c.size = int(f.length);
        switch (f.type) {
        case SQL_TEXT: c.type = ColumnType::Char; c.size = int(f.length / bytesPerChar(f.charset)); break;
        case SQL_VARYING: c.type = ColumnType::Text; c.size = int(f.length / bytesPerChar(f.charset)); break;
        case SQL_SHORT: case SQL_LONG: c.type = ColumnType::Integer; break;
        case SQL_INT64: c.type = ColumnType::BigInt; break;
        case SQL_FLOAT: c.type = ColumnType::Float; break;
        case SQL_DOUBLE: case SQL_D_FLOAT: c.type = ColumnType::Double; break;
        case SQL_TYPE_DATE: c.type = ColumnType::Date; break;
        case SQL_TYPE_TIME: c.type = ColumnType::Time; break;
        case SQL_TIMESTAMP: c.type = ColumnType::Timestamp; break;
        case SQL_BOOLEAN: c.type = ColumnType::Boolean; break;
        case SQL_BLOB: case SQL_ARRAY: c.type = ColumnType::Blob; c.subType = f.subType; break;
        default: c.type = ColumnType::Text; break; // SQL_NULL: a bare "NULL" in the select list
        }
        // Scaled integers become Decimal: a NUMERIC(9,2) stored as LONG with scale -2 gives a
        // column of scale 2.
        if (f.scale < 0 && (f.type == SQL_SHORT || f.type == SQL_LONG || f.type == SQL_INT64)) {
            c.type = ColumnType::Decimal;
            c.scale = -f.scale;
        }
        columns << c;
    }
}

QList<QVariant> OutputLayout::read(const unsigned char *message, IAttachment *att, ITransaction *tra,
                                   ThrowStatusWrapper *st) const
{
    QList<QVariant> row;
    row.reserve(qsizetype(m_fields.size()));
    for (const Field &f : m_fields) {
        const unsigned char *p = message + f.offset;
        // A non-zero null indicator means NULL, whatever the value bytes hold.
        if (load<ISC_SHORT>(message + f.nullOffset)) {
            row << QVariant();
            continue;
        }
        auto integer = [&](qint64 v) -> QVariant {
            // Example: 12345 with scale -2 becomes Decimal{12345, 2}.
            if (f.scale < 0)
                return QVariant::fromValue(Decimal{v, -f.scale});
            return v;
        };
        auto text = [&](const char *bytes, qsizetype n) -> QVariant {
            const QByteArray b(bytes, n);
            // OCTETS data stays bytes, never decoded.
            if (f.charset == CS_OCTETS)
                return b;
            // Example: a CHAR(3) in UTF8 holding "ab" arrives as 12 bytes, decodes to 12
            // characters and is cut back to 3.
            QString s = decodeText(b, f.charset);
            // A CHAR of n characters in a multi-byte set arrives padded to its byte length.
            if (f.type == SQL_TEXT && bytesPerChar(f.charset) > 1)
                s.truncate(qsizetype(f.length / bytesPerChar(f.charset)));
            return s;
        };
        switch (f.type) {
        case SQL_TEXT: row << text(reinterpret_cast<const char *>(p), f.length); break;
        // A VARCHAR starts with a two-byte length word, followed by the bytes.
        case SQL_VARYING: row << text(reinterpret_cast<const char *>(p) + 2, load<ISC_USHORT>(p)); break;
        case SQL_SHORT: row << integer(load<ISC_SHORT>(p)); break;
        case SQL_LONG: row << integer(load<ISC_LONG>(p)); break;
        case SQL_INT64: row << integer(load<ISC_INT64>(p)); break;
        case SQL_FLOAT: row << double(load<float>(p)); break;
        case SQL_DOUBLE: case SQL_D_FLOAT: row << load<double>(p); break;
        case SQL_TYPE_DATE: row << dateBase.addDays(load<ISC_DATE>(p)); break;
        case SQL_TYPE_TIME: row << fromIscTime(load<ISC_TIME>(p)); break;
        case SQL_TIMESTAMP: {
            const auto ts = load<ISC_TIMESTAMP>(p);
            row << QDateTime(dateBase.addDays(ts.timestamp_date), fromIscTime(ts.timestamp_time));
            break;
        }
        case SQL_BOOLEAN: row << (load<FB_BOOLEAN>(p) != FB_FALSE); break;
        case SQL_BLOB: {
            // The blob is read in the same attachment and transaction the row was fetched in; text
            // blobs are decoded with the column's character set, others stay bytes.
            const QByteArray data = readBlob(load<ISC_QUAD>(p), att, tra, st);
            row << (f.subType == isc_blob_text ? text(data.constData(), data.size()) : QVariant(data));
            break;
        }
        default: row << QVariant(); break; // arrays are not read
        }
    }
    return row;
}

// `values` must hold at least one entry per declared parameter: values.at(i) is used for each.
InputMessage buildInput(IMessageMetadata *declared, const QList<QVariant> &values, unsigned connectionCharset,
                        IAttachment *att, ITransaction *tra, ThrowStatusWrapper *st)
{
    const unsigned count = declared->getCount(st);
    std::vector<Wire> wires;
    // The builder starts as a copy of the declared metadata, so a NULL parameter keeps its
    // declared type.
    Ref<IMetadataBuilder> builder(declared->getBuilder(st));
    for (unsigned i = 0; i < count; ++i) {
        Wire w = toWire(values.at(i), declared->getType(st, i) & ~1u, declared->getSubType(st, i),
                        declared->getCharSet(st, i), connectionCharset, att, tra, st);
        if (!w.null) { // a NULL keeps the declared type
            // The `| 1` marks the parameter nullable so its null indicator is honoured.
            builder->setType(st, i, w.type | 1);
            builder->setSubType(st, i, w.subType);
            builder->setScale(st, i, w.scale);
            builder->setCharSet(st, i, w.charset);
            // For VARCHAR this is the data length without the length word, never below 1, so an
            // empty text is declared with length 1 and sent with length word 0.
            builder->setLength(st, i, unsigned(qMax<qsizetype>(w.bytes.size(), 1)));
        }
        wires.push_back(std::move(w));
    }

    InputMessage in;
    // Offsets must come from this rebuilt metadata, not from `declared`, since changed types and
    // lengths move them.
    in.meta = Ref<IMessageMetadata>(builder->getMetadata(st));
    in.buffer = QByteArray(int(in.meta->getMessageLength(st)), '\0');
    unsigned char *buf = reinterpret_cast<unsigned char *>(in.buffer.data());
    for (unsigned i = 0; i < count; ++i) {
        const Wire &w = wires[i];
        // -1 marks NULL, 0 a value present.
        const ISC_SHORT nullFlag = w.null ? -1 : 0;
        std::memcpy(buf + in.meta->getNullOffset(st, i), &nullFlag, sizeof nullFlag);
        if (w.null)
            continue;
        unsigned char *p = buf + in.meta->getOffset(st, i);
        // The length word is written first, then the bytes just after it.
        if (w.type == SQL_VARYING) {
            const ISC_USHORT n = ISC_USHORT(w.bytes.size());
            std::memcpy(p, &n, sizeof n);
            p += sizeof n;
        }
        std::memcpy(p, w.bytes.constData(), size_t(w.bytes.size()));
    }
    return in;
}

} // namespace fb::api
