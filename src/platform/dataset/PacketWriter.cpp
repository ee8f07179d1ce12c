#include "platform/dataset/PacketWriter.h"

#include "platform/dataset/AttributeText.h"
#include "platform/dataset/Values.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>

#include <charconv>
#include <cstring>

namespace ds::packet {

namespace {

// A byte buffer written through a pointer: one capacity check per value.
// With a sink it is emptied into it whenever it fills, so a large packet
// goes to its file without being held whole in memory.
class Out
{
public:
    explicit Out(qsizetype capacity, QIODevice *sink = nullptr) : m_sink(sink)
    {
        m_bytes.resize(capacity);
        m_data = m_bytes.data();
    }

    char *room(qsizetype n)
    {
        if (m_used + n > m_bytes.size()) [[unlikely]]
            makeRoom(n);
        return m_data + m_used;
    }
    void done(char *end) { m_used = end - m_data; }
    const char *begin() const { return m_data; }
    qsizetype size() const { return m_used; }

    // False when the sink refused bytes, now or before.
    bool flush()
    {
        if (m_used > 0 && m_sink->write(m_data, m_used) != m_used)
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

    // An attribute value.
    void text(QStringView text) { done(xml::writeAttributeText(room(xml::attributeRoom(text.size())), text)); }

    QByteArray take()
    {
        m_data = nullptr;
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

private:
    Q_DECL_COLD_FUNCTION void makeRoom(qsizetype n)
    {
        if (m_sink)
            flush();
        if (m_used + n > m_bytes.size()) {
            m_bytes.resize(std::max(m_bytes.size() * 2, m_used + n));
            m_data = m_bytes.data();
        }
    }

    QIODevice *m_sink;
    QByteArray m_bytes;
    char *m_data;
    qsizetype m_used = 0;
    bool m_failed = false;
};

// A short piece written on every row (` NAME="`, `<ROW RowState="4"`),
// padded so that it goes out in one fixed-size copy the compiler inlines:
// on the row path a call into the C library's copy costs more than the copy.
class Snippet
{
public:
    static constexpr qsizetype kCopy = 32;

    explicit Snippet(QByteArray text) : m_size(text.size()), m_bytes(std::move(text))
    {
        if (m_bytes.size() < kCopy)
            m_bytes.append(kCopy - m_bytes.size(), '\0');
    }

    qsizetype room() const { return std::max(m_size, kCopy); }
    // Writes the piece at `p`, which has room(); returns its end.
    char *put(char *p) const
    {
        if (m_size <= kCopy)
            std::memcpy(p, m_bytes.constData(), kCopy);
        else
            std::memcpy(p, m_bytes.constData(), size_t(m_size));
        return p + m_size;
    }

private:
    qsizetype m_size;
    QByteArray m_bytes;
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
            out.text(values::str(v));
        return;
    case FieldType::Integer: {
        char *p = out.room(24);
        out.done(std::to_chars(p, p + 24, *static_cast<const qint64 *>(v.constData())).ptr);
        return;
    }
    case FieldType::Float: {
        char *p = out.room(values::kDoubleChars);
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
    out.text(field.name);
    out.raw("\" fieldtype=");
    out.raw(type);
    out.raw("/>");
    return out.take();
}

// How the row writer puts one field: ` NAME="`, then its value by kind,
// within `room` bytes (closing quote included) when the kind has a bound.
struct Column
{
    enum class Kind : quint8 { Text, Float, Other };

    Snippet prefix;
    Kind kind;
    qsizetype characters; // of a Text value at most (values are cut to their field)
    qsizetype room;

    static Column of(const FieldDef &field)
    {
        Out name(64);
        name.raw(" ");
        name.text(field.name);
        name.raw("=\"");
        Snippet prefix(name.take());
        const qsizetype chars = field.type == FieldType::Char ? 1 : field.type == FieldType::Text ? field.size : 0;
        if (chars > 0)
            return {prefix, Kind::Text, chars, prefix.room() + xml::attributeRoom(chars) + 1};
        if (field.type == FieldType::Float)
            return {prefix, Kind::Float, 0, prefix.room() + values::kDoubleChars + 1};
        return {prefix, Kind::Other, 0, prefix.room() + 1};
    }
};

class Writer
{
public:
    Writer(const Table &table, QIODevice &sink) : m_table(table), m_out(1 << 17, &sink)
    {
        m_rowRoom = Snippet::kCopy + 3; // the start and "/>\n"
        for (const FieldDef &f : table.fields()) {
            m_columns.append(Column::of(f));
            m_rowRoom += m_columns.last().room;
            if (m_columns.last().kind == Column::Kind::Text)
                m_textColumns.append(int(m_columns.size() - 1));
        }
    }

    bool write()
    {
        header();
        const int count = m_table.storageRowCount();
        for (int id = 0; id < count; ++id) {
            prefetch(id + kValuesAhead, false);
            prefetch(id + kTextsAhead, true);
            RowState state;
            const QList<QVariant> *values = m_table.storageRow(id, state);
            if (!values)
                continue;
            if (state == RowState::Modified)
                row(m_rowOriginal, m_table.storageOriginal(id));
            if (state == RowState::Deleted) {
                row(m_rowDeleted, m_table.storageOriginal(id));
                continue;
            }
            row(state == RowState::Inserted   ? m_rowInserted
                : state == RowState::Modified ? m_rowChanged
                                              : m_row,
                *values);
        }
        m_out.raw("</ROWDATA></DATAPACKET>\n");
        return m_out.flush();
    }

private:
    void header();
    void row(const Snippet &start, const QList<QVariant> &values);

    // Each row's values, and each text, sit apart on the heap: writing row
    // after row would wait on memory at every one. So the values of a row a
    // few rows ahead are asked for, and the texts of one nearer (its values
    // have arrived by then).
    static constexpr int kValuesAhead = 16;
    static constexpr int kTextsAhead = 8;
    void prefetch(int id, bool texts) const
    {
        RowState state;
        const QList<QVariant> *row = m_table.storageRow(id, state);
        if (!row)
            return;
        const QList<QVariant> &values = *row;
        if (!texts) {
            const char *bytes = reinterpret_cast<const char *>(values.constData());
            for (qsizetype at = 0; at < values.size() * qsizetype(sizeof(QVariant)); at += 64)
                __builtin_prefetch(bytes + at);
            return;
        }
        for (const int f : m_textColumns)
            if (f < values.size() && values::filled(values[f]))
                __builtin_prefetch(values::str(values[f]).constData());
    }

    const Table &m_table;
    QList<Column> m_columns;
    QList<int> m_textColumns;
    qsizetype m_rowRoom; // a whole row of values within their bounds
    Out m_out;
    const Snippet m_row{"<ROW"};
    const Snippet m_rowOriginal{"<ROW RowState=\"1\""};
    const Snippet m_rowDeleted{"<ROW RowState=\"2\""};
    const Snippet m_rowInserted{"<ROW RowState=\"4\""};
    const Snippet m_rowChanged{"<ROW RowState=\"8\""};
};

// The XML declaration, METADATA (fields, change log, params) and ROWDATA's start.
void Writer::header()
{
    Out &out = m_out;
    const Table &table = m_table;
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
        RowState state;
        if (!table.storageRow(id, state))
            continue;
        switch (state) {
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
        out.text(it.key());
        out.raw("=\"");
        out.text(it.value().toString());
        out.raw("\"");
    }
    out.raw("/></METADATA><ROWDATA>\n");
}

// `start` is "<ROW" and the row's state. Only the fields with a value. The
// room of a whole row is asked for once; only a value without a bound, or
// past its bound, asks again.
void Writer::row(const Snippet &start, const QList<QVariant> &values)
{
    char *p = start.put(m_out.room(m_rowRoom));
    const QVariant *value = values.constData();
    const Column *columns = m_columns.constData();
    const qsizetype count = std::min(values.size(), m_columns.size());
    for (qsizetype f = 0; f < count; ++f) {
        const QVariant &v = value[f];
        if (!values::filled(v))
            continue;
        const Column &c = columns[f];
        if (c.kind == Column::Kind::Text) {
            const QString &text = values::str(v);
            if (text.size() > c.characters) [[unlikely]] {
                m_out.done(p);
                p = m_out.room(m_rowRoom + xml::attributeRoom(text.size()));
            }
            p = xml::writeAttributeText(c.prefix.put(p), text);
        } else if (c.kind == Column::Kind::Float) {
            p = values::writeDouble(c.prefix.put(p), *static_cast<const double *>(v.constData()));
        } else {
            m_out.done(c.prefix.put(p));
            writeValue(m_out, m_table.fields()[f], v);
            p = m_out.room(m_rowRoom);
        }
        *p++ = '"';
    }
    std::memcpy(p, "/>\n", 3);
    m_out.done(p + 3);
}

} // namespace

bool writeXml(const Table &table, QIODevice &sink)
{
    return Writer(table, sink).write();
}

} // namespace ds::packet
