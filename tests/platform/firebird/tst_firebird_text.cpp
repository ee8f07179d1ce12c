// Conversions of the access layer that need no database: Windows-1252 texts,
// exact decimals, and finding named parameters in statement texts.

#include "platform/firebird/Decimal.h"
#include "platform/firebird/NamedParams.h"
#include "platform/firebird/Windows1252.h"

#include <QTest>

// The test functions need no database: each data row is fed straight into the conversion
// functions.
class TstFirebirdText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windows1252_data();
    void windows1252();
    void outsideTheCodePageBecomesQuestionMark();
    void decimal_data();
    void decimal();
    void decimalThroughQVariant();
    void namedParams_data();
    void namedParams();
};

void TstFirebirdText::windows1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("RECEITA 1.1") << QByteArray("RECEITA 1.1");
    QTest::newRow("accents") << QStringLiteral("Educação Pré-Escola") << QByteArray("Educa\xe7\xe3o Pr\xe9-Escola");
    // These characters all sit in the upper half of the code page, and each must map to exactly
    // one byte.
    QTest::newRow("euro and dash") << QStringLiteral("€ 10 — ÿ") << QByteArray("\x80 10 \x97 \xff");
    // Bytes that the code page leaves undefined map to the code points with the same value and
    // back again, so the round trip keeps them.
    QTest::newRow("undefined bytes keep their value") << QStringLiteral("a\u0081\u008D\u008F\u0090\u009Db")
                                                       << QByteArray("a\x81\x8d\x8f\x90\x9d" "b");
    // A null string and an empty byte array convert into each other.
    QTest::newRow("empty") << QString() << QByteArray();
}

void TstFirebirdText::windows1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(fb::toWindows1252(text), bytes);
    // Both directions are checked on each row, so every mapping must round trip exactly.
    QCOMPARE(fb::fromWindows1252(bytes), text);
}

void TstFirebirdText::outsideTheCodePageBecomesQuestionMark()
{
    // Each character outside the code page becomes a single '?', including the emoji, which is one
    // surrogate pair; "a中ç😀b" therefore becomes five bytes.
    QCOMPARE(fb::toWindows1252(QStringLiteral("a中ç😀b")), QByteArray("a?\xe7?b"));
}

void TstFirebirdText::decimal_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents");
    // The value is units divided by 10 to the power of scale: 150050 at scale 2 is 1500.50, which
    // is already 150050 cents.
    QTest::newRow("money") << qint64(150050) << 2 << QStringLiteral("1500.50") << qint64(150050);
    QTest::newRow("negative") << qint64(-150050) << 2 << QStringLiteral("-1500.50") << qint64(-150050);
    // 0.0007 is 0.07 cents, which rounds to 0.
    QTest::newRow("below one") << qint64(7) << 4 << QStringLiteral("0.0007") << qint64(0);
    // 12.345 is 1234.5 cents, and the half rounds up to 1235.
    QTest::newRow("half up") << qint64(12345) << 3 << QStringLiteral("12.345") << qint64(1235);
    // -1234.5 cents rounds to -1235, away from zero, not towards +∞.
    QTest::newRow("half away from zero") << qint64(-12345) << 3 << QStringLiteral("-12.345") << qint64(-1235);
    QTest::newRow("just below half") << qint64(-12344) << 3 << QStringLiteral("-12.344") << qint64(-1234);
    // At scale 0 the text has no decimal point, and 42 is 4200 cents.
    QTest::newRow("integer") << qint64(42) << 0 << QStringLiteral("42") << qint64(4200);
    // The largest 18-digit value at scale 2 gives cents equal to the units, with no multiplication
    // to overflow.
    QTest::newRow("largest") << qint64(999999999999999999) << 2 << QStringLiteral("9999999999999999.99")
                             << qint64(999999999999999999);
}

void TstFirebirdText::decimal()
{
    QFETCH(qint64, units);
    QFETCH(int, scale);
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    const fb::Decimal d{units, scale};
    QCOMPARE(d.toString(), text);
    QCOMPARE(d.toCents(), cents);
    // The double must equal exactly what parsing the decimal text would give.
    QCOMPARE(d.toDouble(), text.toDouble());
}

void TstFirebirdText::decimalThroughQVariant()
{
    const QVariant v = QVariant::fromValue(fb::Decimal{-150050, 2});
    QCOMPARE(v.toDouble(), -1500.5);
    QCOMPARE(v.toString(), QStringLiteral("-1500.50"));
    // Conversion to an integer rounds half away from zero: 2.5 becomes 3 and -2.5 becomes -3, not
    // a truncated 2 or -2.
    QCOMPARE(QVariant::fromValue(fb::Decimal{25, 1}).toLongLong(), 3);
    QCOMPARE(QVariant::fromValue(fb::Decimal{-25, 1}).toInt(), -3);
    // Equality compares values across scales: 1.5 equals 1.50 but not 1.51.
    QVERIFY((fb::Decimal{15, 1} == fb::Decimal{150, 2}));
    QVERIFY(!(fb::Decimal{15, 1} == fb::Decimal{151, 2}));
}

void TstFirebirdText::namedParams_data()
{
    QTest::addColumn<QString>("sql");
    // Each :name is replaced by a '?' placeholder, and everything else in the text is kept as it
    // was.
    QTest::addColumn<QString>("parsed");
    // One name for each placeholder, in order, repeats included, and written in upper case.
    QTest::addColumn<QStringList>("order");
    // The distinct names, in order of first appearance.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << "SELECT * FROM T WHERE A = :DATAINI AND B <= :dataFim"
                           << "SELECT * FROM T WHERE A = ? AND B <= ?"
                           << QStringList{"DATAINI", "DATAFIM"} << QStringList{"DATAINI", "DATAFIM"};
    QTest::newRow("same name twice") << "WHERE A >= :D AND (B >= :D OR C = :E)" << "WHERE A >= ? AND (B >= ? OR C = ?)"
                                     << QStringList{"D", "D", "E"} << QStringList{"D", "E"};
    // Colons inside string literals, such as in '10:30', are not parameters.
    QTest::newRow("string literal") << "WHERE A = ':NAO' AND H = '10:30' AND B = :SIM"
                                    << "WHERE A = ':NAO' AND H = '10:30' AND B = ?"
                                    << QStringList{"SIM"} << QStringList{"SIM"};
    // A doubled quote stays inside the literal, so :NAO is still quoted text.
    QTest::newRow("escaped quote") << "WHERE A = 'd''agua :NAO' || :SIM" << "WHERE A = 'd''agua :NAO' || ?"
                                   << QStringList{"SIM"} << QStringList{"SIM"};
    // A colon inside a double-quoted identifier is part of the identifier.
    QTest::newRow("quoted identifier") << "SELECT \"A:NAO\" FROM T WHERE X = :SIM"
                                       << "SELECT \"A:NAO\" FROM T WHERE X = ?" << QStringList{"SIM"} << QStringList{"SIM"};
    // Colons in line and block comments are ignored.
    QTest::newRow("comments") << "SELECT 1 -- :NAO\nFROM T /* :NAO */ WHERE X = :SIM"
                              << "SELECT 1 -- :NAO\nFROM T /* :NAO */ WHERE X = ?" << QStringList{"SIM"}
                              << QStringList{"SIM"};
    // With q'{…}' quoting, the apostrophe inside does not end the literal.
    QTest::newRow("alternative quoting") << "WHERE A = q'{it's :NAO}' AND B = :SIM"
                                         << "WHERE A = q'{it's :NAO}' AND B = ?" << QStringList{"SIM"}
                                         << QStringList{"SIM"};
    // An unterminated literal runs to the end of the text, so :NAO stays text while the earlier
    // :SIM is still replaced.
    QTest::newRow("unterminated literal") << "WHERE A = :SIM AND B = ':NAO" << "WHERE A = ? AND B = ':NAO"
                                          << QStringList{"SIM"} << QStringList{"SIM"};
    // With no parameters the text is unchanged and both lists are empty.
    QTest::newRow("none") << "SELECT 1 FROM RDB$DATABASE" << "SELECT 1 FROM RDB$DATABASE" << QStringList{}
                          << QStringList{};
}

void TstFirebirdText::namedParams()
{
    QFETCH(QString, sql);
    QFETCH(QString, parsed);
    QFETCH(QStringList, order);
    QFETCH(QStringList, names);
    const fb::ParsedSql p = fb::parseNamedParams(sql);
    QCOMPARE(p.sql, parsed);
    QCOMPARE(p.order, order);
    QCOMPARE(p.names, names);
}

QTEST_GUILESS_MAIN(TstFirebirdText)
#include "tst_firebird_text.moc"
