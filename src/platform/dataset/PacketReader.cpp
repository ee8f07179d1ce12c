/*
 * Turns a data packet's bytes into Parsed. The bytes are first decoded to text: a UTF-8 byte-order
 * mark is dropped, a UTF-16 one selects UTF-16, otherwise valid UTF-8 is read as such and anything
 * else as Windows-1252. A QXmlStreamReader then walks DATAPACKET. METADATA fills the field
 * definitions, the per-field memo kinds, the upper-case name index, the params and the CHANGE_LOG
 * map. ROWDATA collects file rows with their RowState bits. pairChangedRows finally folds each
 * changed row into its original's slot. Every problem throws ReadError of kind NotAPacket through
 * fail().
 */
#include "platform/dataset/PacketReader.h"

#include "platform/dataset/DataError.h"
#include "platform/dataset/Values.h"
#include "platform/firebird/Windows1252.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringDecoder>
#include <cmath>
#include <QUtf8StringView>
#include <QXmlStreamReader>

namespace ds::packet {

namespace {

// An r8 field holds amounts: in cents they fit 64 bits.
constexpr double MaiorFloat = 1e16;

} // namespace

namespace {

// Single use: parse() points m_xml at a reader living on its own stack and accumulates state in
// the members, so a new Reader is made per parse.
class Reader
{
public:
    explicit Reader(const QString &source) : m_source(source) {}

    Parsed parse(const QByteArray &bytes)
    {
        // m_xml is valid only while parse() runs.
        QXmlStreamReader xml(decode(bytes));
        m_xml = &xml;
        // Skips the prolog, comments and processing instructions up to the first element.
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        // Checked before the element test, so broken XML is reported with its line and column
        // rather than as "no element".
        checkXml();
        if (!xml.isStartElement())
            fail(QStringLiteral("não há nenhum elemento XML"));
        if (xml.name().compare(QLatin1String("DATAPACKET"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("o elemento principal é <%1>, e não <DATAPACKET>").arg(xml.name()));
        bool metadata = false;
        while (xml.readNextStartElement()) {
            if (is(xml.name(), "METADATA")) {
                readMetadata();
                metadata = true;
            } else if (is(xml.name(), "ROWDATA")) {
                // readRows looks fields up in m_result.fields and m_names, which only METADATA
                // fills.
                if (!metadata)
                    fail(QStringLiteral("as linhas (ROWDATA) vêm antes da descrição dos campos (METADATA)"));
                readRows();
            } else {
                xml.skipCurrentElement();
            }
        }
        checkXml();
        if (!metadata)
            fail(QStringLiteral("falta a descrição dos campos (METADATA)"));
        // Runs after all rows are read, since a changed row is paired with an earlier row and the
        // whole list is needed.
        pairChangedRows();
        return std::move(m_result);
    }

private:
    enum class Memo : quint8 { No, Windows1252, Utf16 };

    // One ROW as found in the file: its RowState bits (0 when absent) and one value per declared
    // field.
    struct FileRow
    {
        int bits;
        QList<QVariant> values;
    };

    static bool is(QStringView name, const char *expected)
    {
        return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
    }

    // Every failure of the packet's content or XML goes through here, with the source named in the
    // exception.
    [[noreturn]] void fail(const QString &problem) const
    {
        throw ReadError(ReadError::Kind::NotAPacket, m_source, problem);
    }

    // Worded by the reader's error kind: its own text is English, or
    // whatever a loaded Qt translation holds.
    void checkXml() const
    {
        if (!m_xml->hasError())
            return;
        QString problem;
        switch (m_xml->error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError:
            problem = QStringLiteral("o arquivo termina antes do fim do XML");
            break;
        case QXmlStreamReader::NotWellFormedError:
            problem = QStringLiteral("o texto não é XML bem formado");
            break;
        default:
            problem = QStringLiteral("o XML tem um elemento fora do lugar");
            break;
        }
        // The position makes a broken file findable, whatever the error kind.
        fail(problem + QStringLiteral(" (linha %1, coluna %2)").arg(m_xml->lineNumber()).arg(m_xml->columnNumber()));
    }

    // UTF-8 when the bytes are valid UTF-8, else Windows-1252 (the suite's
    // other writers); a UTF-16 file says so by its byte-order mark.
    static QString decode(QByteArray bytes)
    {
        // The mark is dropped and the rest still goes through the UTF-8 check, so bytes with the
        // mark that are not valid UTF-8 fall to Windows-1252.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            // encodingForData reads the mark to choose little- or big-endian; the value_or only
            // covers a mark it does not recognize.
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
                // CHANGE_LOG is consumed here and not kept in params; every other attribute is
                // kept under its name as written.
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
            fail(QStringLiteral("falta a lista de campos (FIELDS)"));
        // Built after all fields are read, with upper-case keys, so fieldOf can match any letter
        // case.
        for (int i = 0; i < m_result.fields.size(); ++i)
            m_names.insert(m_result.fields[i].name.toUpper(), i);
    }

    void readField()
    {
        QString name, type, subtype;
        int width = 0, decimals = 0;
        // Attribute names match in any case; unknown ones are ignored, and a width or decimals
        // that is not a number reads as 0.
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
        // The attributes are read first, because skipping the element moves the reader past them.
        m_xml->skipCurrentElement();
        if (name.isEmpty())
            fail(QStringLiteral("um campo (FIELD) não tem nome (attrname)"));
        // Names are unique regardless of case, so the upper-case index built later cannot map two
        // fields to one key.
        for (const FieldDef &f : m_result.fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("o campo '%1' aparece duas vezes").arg(name));
        FieldDef def;
        def.name = name;
        Memo memo = Memo::No;
        if (type == QLatin1String("string") || type == QLatin1String("string.uni")) {
            // The width of string.uni counts bytes, two per character: a width of 20 gives 10
            // characters.
            const int chars = type == QLatin1String("string.uni") ? width / 2 : width;
            // Only a fixedchar of exactly one character becomes Char; a wider one is Text.
            def.type = subtype == QLatin1String("fixedchar") && chars == 1 ? FieldType::Char : FieldType::Text;
            def.size = chars;
        } else if (type == QLatin1String("i1") || type == QLatin1String("i2") || type == QLatin1String("i4")
                   || type == QLatin1String("i8") || type == QLatin1String("ui1") || type == QLatin1String("ui2")
                   || type == QLatin1String("ui4")) {
            def.type = FieldType::Integer;
            // Only i8 and i2 keep a size (8 and 2); i1, i4 and the unsigned kinds get 0.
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
            // bin.hex holds text only with subtype widetext (UTF-16) or text (Windows-1252); any
            // other subtype is kept as raw bytes.
            memo = subtype == QLatin1String("widetext") ? Memo::Utf16
                   : subtype == QLatin1String("text")   ? Memo::Windows1252
                                                        : Memo::No;
            def.type = memo == Memo::No ? FieldType::Blob : FieldType::Text;
        } else {
            // A type outside the list throws, instead of reading values as the wrong kind.
            fail(QStringLiteral("o campo '%1' tem o tipo desconhecido '%2'").arg(name, type));
        }
        m_result.fields.append(def);
        // m_memo is kept parallel to m_result.fields, so value() indexes it with the field's
        // index.
        m_memo.append(memo);
    }

    void readChangeLog(QStringView text)
    {
        // The log is read as triples, and a trailing incomplete triple is ignored. Only changes
        // whose kind has bit 8 are recorded: "3 2 8" maps row 3 to original 2, while "5 0 4" is
        // skipped.
        const auto parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3) {
            const int row = parts[i].toInt();
            const int original = parts[i + 1].toInt();
            if (parts[i + 2].toInt() & 8)
                m_originalOf.insert(row, original);
        }
    }

    // Returns the index of a field by its attribute name, or -1. Attributes in field order match
    // the guess without a hash lookup.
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
            // Numbered from 1, counting only ROW elements across every ROWDATA, which is the
            // numbering CHANGE_LOG and the messages use.
            const int number = int(m_rows.size()) + 1;
            // Fields absent from the ROW stay null, since writers leave empty fields out.
            FileRow row{0, QList<QVariant>(fields.size())};
            int guess = 0;
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                const int f = fieldOf(a.name(), guess);
                if (f < 0) {
                    // RowState is only tried when the name is not a declared field, so a field
                    // named RowState would take the value instead.
                    if (is(a.name(), "RowState")) {
                        bool ok = false;
                        row.bits = a.value().toInt(&ok);
                        if (!ok)
                            fail(QStringLiteral("linha %1: estado da linha (RowState) inválido '%2'").arg(number).arg(a.value()));
                        continue;
                    }
                    fail(QStringLiteral("linha %1: o atributo '%2' não é um dos campos declarados")
                             .arg(number)
                             .arg(a.name()));
                }
                // The next attribute is expected to be the following field.
                guess = f + 1;
                row.values[f] = value(fields[f], f, a.value(), number);
            }
            m_rows.append(std::move(row));
            // Anything nested inside a ROW is skipped.
            xml.skipCurrentElement();
        }
        checkXml();
    }

    QVariant value(const FieldDef &field, int f, QStringView text, int row) const
    {
        // An empty attribute is null for every type, before any parsing.
        if (text.isEmpty())
            return {};
        // An amount typed by hand, another writer's number.
        auto bad = [&]() {
            fail(QStringLiteral("linha %1, campo '%2': valor inválido '%3'").arg(row).arg(field.name, text.toString()));
        };
        switch (field.type) {
        case FieldType::Text:
        case FieldType::Char: {
            if (m_memo[f] != Memo::No) {
                // The value is base64. For widetext the bytes are read as QChars in the machine's
                // byte order; an odd trailing byte is dropped by the halving.
                const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
                const QString s = m_memo[f] == Memo::Utf16
                                      ? QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2)
                                      : fb::fromWindows1252(bytes);
                // A memo that decodes to no text is null, like an empty attribute.
                return s.isEmpty() ? QVariant() : QVariant(s);
            }
            // Longer text is cut to the field's size: Char to 1, Text to its size. A size of 0
            // sets no limit.
            const int limit = field.type == FieldType::Char ? 1 : field.size;
            return (limit > 0 && text.size() > limit ? text.left(limit) : text).toString();
        }
        case FieldType::Integer: {
            bool ok = false;
            // Blanks around the number are accepted; a number too large for 64 bits fails
            // toLongLong and is refused.
            const qint64 n = text.trimmed().toLongLong(&ok);
            if (!ok)
                bad();
            return QVariant::fromValue<qint64>(n);
        }
        case FieldType::Float: {
            bool ok = false;
            // The C locale is tried first, then a decimal comma: "12,5" becomes "12.5" and reads
            // as 12.5. "1.234,5" becomes "1.234.5" and is refused.
            double d = QLocale::c().toDouble(text.trimmed(), &ok);
            if (!ok) {
                d = QLocale::c().toDouble(text.trimmed().toString().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
                if (!ok)
                    bad();
            }
            // "nan", "inf" and magnitudes no amount reaches (1e308) read as
            // numbers but sum and print as nonsense: refused here.
            if (!std::isfinite(d) || std::fabs(d) >= MaiorFloat)
                fail(QStringLiteral("linha %1, campo '%2': valor fora do intervalo aceito '%3'")
                         .arg(row)
                         .arg(field.name, text.toString()));
            // Within the limit set by MaiorFloat: 1e16 and above, either sign, never gets here.
            return d;
        }
        case FieldType::Money: {
            fb::Decimal d;
            // Same fallback as for floats: a decimal comma is tried as a point before the value is
            // refused.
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
            // TRUE and FALSE match in any case; only the digits 1 and 0 are accepted besides them.
            if (is(text, "TRUE") || text == QLatin1String("1"))
                return true;
            if (is(text, "FALSE") || text == QLatin1String("0"))
                return false;
            bad();
            // bad() ends in fail(), which always throws; the return is never reached.
            return {};
        case FieldType::Blob: {
            const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
            // Base64 that decodes to no bytes is null, like an empty attribute.
            return bytes.isEmpty() ? QVariant() : QVariant(bytes);
        }
        }
        return {};
    }

    // Reads n ASCII digits starting at `at`. It only ever sets ok to false, so a caller starts
    // with ok = true and chains several calls, and one failure among them sticks. isDigit also
    // accepts other Unicode digits, whose codes are above '9'; that test keeps them out.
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
            // Four digits of year, two of month, two of day. If all are digits the date is
            // returned as built, even an invalid one, which value() then refuses; an 8-character
            // text cannot match the other two formats anyway.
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
        // Position 8 holds the 'T'; positions 11 and 14 must hold colons, checked once the digits
        // are read.
        if (text.size() >= 17 && text[8] == QLatin1Char('T')) {
            const QDate d(number(text, 0, 4, ok), number(text, 4, 2, ok), number(text, 6, 2, ok));
            const int h = number(text, 9, 2, ok), m = number(text, 12, 2, ok), s = number(text, 15, 2, ok);
            int ms = 0;
            const qsizetype extra = text.size() - 17;
            // One to three digits of milliseconds are scaled to three: "5" gives 500 and "12"
            // gives 120. Four or more digits reject this format.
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
        // The fallbacks are ISO with milliseconds, then any date format that parseDate accepts, at
        // midnight.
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
        // Only plain rows (no bit 2, 4 or 8) get a slot, so inserted and deleted rows can never be
        // taken as an original.
        QList<int> slotOf(m_rows.size(), -1); // file row index -> result row
        QList<bool> used(m_rows.size(), false);
        for (int i = 0; i < m_rows.size(); ++i) {
            FileRow &row = m_rows[i];
            const int bits = row.bits;
            // The bits are tested in a fixed order: insertion wins over deletion, and deletion
            // over change.
            if (bits & 4) {
                add(std::move(row.values), RowState::Inserted, {});
            } else if (bits & 2) {
                QList<QVariant> values = row.values;
                // A deleted row carries its own values as its original, so the same values are
                // kept twice.
                add(std::move(values), RowState::Deleted, std::move(row.values));
            } else if (bits & 8) {
                // CHANGE_LOG counts from 1, so subtract 1; a row with no log entry gets 0 - 1 = -1
                // and goes to the search.
                int original = m_originalOf.value(i + 1, 0) - 1;
                // The log's answer is kept only if it points to an earlier row with bit 1 that no
                // other change has taken. Otherwise the search goes backwards for the nearest
                // unused row that has bit 1 and none of 2, 4 or 8.
                if (original < 0 || original >= i || !(m_rows[original].bits & 1) || used[original]) {
                    original = -1;
                    for (int j = i - 1; j >= 0 && original < 0; --j)
                        if ((m_rows[j].bits & 1) && !(m_rows[j].bits & (2 | 4 | 8)) && !used[j])
                            original = j;
                }
                if (original < 0)
                    fail(QStringLiteral("linha %1: linha alterada sem a linha original").arg(i + 1));
                // An original serves only one changed row.
                used[original] = true;
                const int at = slotOf[original];
                // The changed row takes over its original's slot: the old values move to originals
                // and the state becomes Modified, so the result has one row per original, in file
                // order.
                m_result.originals[at] = std::move(m_result.rows[at]);
                m_result.rows[at] = std::move(row.values);
                m_result.states[at] = RowState::Modified;
            } else {
                // Records where this file row landed, for a later changed row to find.
                slotOf[i] = int(m_result.rows.size());
                add(std::move(row.values), RowState::Original, {});
            }
        }
    }

    // Keeps rows, states and originals parallel: one entry in each per result row.
    void add(QList<QVariant> values, RowState state, QList<QVariant> original)
    {
        m_result.rows.append(std::move(values));
        m_result.states.append(state);
        m_result.originals.append(std::move(original));
    }

    QString m_source;
    QXmlStreamReader *m_xml = nullptr;
    Parsed m_result;
    // Filled once METADATA ends; fieldOf falls back to it when the guess misses.
    QHash<QString, int> m_names;   // upper-case field name -> index
    QList<Memo> m_memo;            // per field
    // Keys and values count from 1, as in the file; pairChangedRows converts them.
    QHash<int, int> m_originalOf;  // CHANGE_LOG: changed row -> its original (1-based)
    // Every ROW in file order, before pairing; its index + 1 is the row number the log uses.
    QList<FileRow> m_rows;
};

} // namespace

// A fresh Reader per call, since a Reader keeps the state of one parse.
Parsed parseXml(const QByteArray &bytes, const QString &source)
{
    return Reader(source).parse(bytes);
}

} // namespace ds::packet
