// The packet writer's text and number writers against plain reference
// writers, on many generated values: every length around the block sizes,
// every kind of character at every position.

#include "platform/dataset/AttributeText.h"
#include "platform/dataset/Values.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>

using namespace ds;

class TstDatasetWriting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void attributeTextMatchesReference_data();
    void attributeTextMatchesReference();
    void doublesAreShortestRoundTrip_data();
    void doublesAreShortestRoundTrip();
};

namespace {

// One character at a time, as the format asks.
QByteArray referenceAttribute(QStringView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\t': out += "&#9;"; continue;
        case '\n': out += "&#10;"; continue;
        case '\r': out += "&#13;"; continue;
        }
        if (c < 0x20) {
            out += ' '; // a name written into a file: a blank, never '?'
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out += '?';
        } else {
            out += QStringView(text.mid(i, 1)).toUtf8();
        }
    }
    return out;
}

QString generatedText(QRandomGenerator &random, int length, int mix)
{
    // Plain letters most of the time, as real texts; `mix` of every 16
    // characters from the others.
    static const char16_t others[] = {u'&', u'<', u'>', u'"', u'\t', u'\n', u'\r', 0x01, 0x1F, 0x7F, 0x80,
                                      u'é', u'ç', u'º', 0x7FF, 0x800, u'€', 0xFFFD, 0xD83D, 0xDE00};
    QString s;
    for (int i = 0; i < length; ++i) {
        if (int(random.bounded(16)) < mix) {
            const char16_t c = others[random.bounded(int(std::size(others)))];
            if (c == 0xD83D && random.bounded(2)) { // a whole pair, most of the time
                s += QChar(0xD83D);
                s += QChar(0xDE00);
                ++i;
                continue;
            }
            s += QChar(c);
        } else {
            s += QChar(u'a' + char16_t(random.bounded(26)));
        }
    }
    return s;
}

} // namespace

void TstDatasetWriting::attributeTextMatchesReference_data()
{
    QTest::addColumn<int>("mix");
    QTest::newRow("plain only") << 0;
    QTest::newRow("a few others") << 1;
    QTest::newRow("many others") << 6;
    QTest::newRow("others only") << 16;
}

void TstDatasetWriting::attributeTextMatchesReference()
{
    QFETCH(int, mix);
    QRandomGenerator random(quint32(2017 + mix));
    constexpr char kGuard = char(0xA5);
    for (int length = 0; length <= 70; ++length) {
        for (int sample = 0; sample < 40; ++sample) {
            const QString text = generatedText(random, length, mix);
            const QByteArray expected = referenceAttribute(text);
            // Exactly the room asked for, with guard bytes on both sides.
            QByteArray buffer(xml::attributeRoom(text.size()) + 32, kGuard);
            char *begin = buffer.data() + 16;
            char *end = xml::writeAttributeText(begin, text);
            const QByteArray written(begin, end - begin);
            if (written != expected)
                QFAIL(qPrintable(QStringLiteral("length %1: %2\nwritten  %3\nexpected %4")
                                     .arg(length)
                                     .arg(QString::fromLatin1(QByteArray::fromRawData(
                                                                  reinterpret_cast<const char *>(text.utf16()),
                                                                  text.size() * 2)
                                                                  .toHex()),
                                          QString::fromLatin1(written.toHex()), QString::fromLatin1(expected.toHex()))));
            for (int i = 0; i < 16; ++i) {
                QCOMPARE(buffer[i], kGuard);
                QCOMPARE(buffer[buffer.size() - 1 - i], kGuard);
            }
        }
    }
}

void TstDatasetWriting::doublesAreShortestRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("cents") << 0;
    QTest::newRow("cents near the limit") << 1;
    QTest::newRow("any double") << 2;
}

// Amounts in cents take a shortcut; every value must still be written as the
// shortest text that reads back as it, as the general algorithm writes it.
void TstDatasetWriting::doublesAreShortestRoundTrip()
{
    QFETCH(int, kind);
    QRandomGenerator random(quint32(7 + kind));
    for (int i = 0; i < 200000; ++i) {
        double value;
        if (kind == 0) // from one digit to eleven, either sign
            value = double(qint64(random.generate64() % quint64(std::pow(10, 1 + random.bounded(11)))))
                    / (i % 2 ? 100.0 : -100.0);
        else if (kind == 1)
            value = double(858993459200LL - qint64(random.bounded(1000000))) / 100.0 * (i % 2 ? 1 : -1);
        else
            value = (random.generateDouble() - 0.5) * std::pow(10.0, int(random.bounded(24)) - 8);
        char written[values::kDoubleChars];
        char *end = values::writeDouble(written, value);
        const double magnitude = std::fabs(value);
        const auto format = (value == 0 || (magnitude >= 1e-5 && magnitude < 1e16)) ? std::chars_format::fixed
                                                                                    : std::chars_format::scientific;
        char reference[values::kDoubleChars];
        char *referenceEnd = std::to_chars(reference, reference + sizeof reference, value, format).ptr;
        const QByteArray a(written, end - written), b(reference, referenceEnd - reference);
        if (a != b)
            QFAIL(qPrintable(QStringLiteral("%1: written %2, expected %3")
                                 .arg(value, 0, 'g', 17)
                                 .arg(QString::fromLatin1(a), QString::fromLatin1(b))));
    }
}

QTEST_GUILESS_MAIN(TstDatasetWriting)
#include "tst_dataset_writing.moc"
