// The engine's errors reach callers as EngineError with the first code of
// the status vector and the formatted text (embedded engine).

#include "FirebirdTestDb.h"

#include "platform/firebird/EngineError.h"

#include <QTest>

// Each scenario named in engineErrors_data is a branch of provoke() that must make the engine
// fail, and engineErrors checks the code and text of the EngineError it throws.
class TstFirebirdErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void engineErrors_data();
    void engineErrors();
    void connectionStaysUsableAfterAnError();

private:
    // Every branch is expected to throw; a scenario with no matching branch, or one that does not
    // throw, returns normally and the test fails with "no error".
    void provoke(const QString &scenario);

    testsupport::TempFolder m_folder;
    QString m_db;
    // Shared by all test functions: it is opened in initTestCase, and its rows are what the
    // duplicate key and foreign key scenarios run into.
    fb::Connection m_conn;
};

void TstFirebirdErrors::initTestCase()
{
    m_db = m_folder.file(QStringLiteral("ERROS.FDB"));
    fbtest::createDatabase(m_conn, m_db);
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (1)"));
    // The child row refers to PESSOA 1, so deleting that person breaks FK_FILHO_PESSOA, and
    // inserting ID 1 again repeats a key.
    m_conn.execute(QStringLiteral("INSERT INTO FILHO (ID, PESSOA) VALUES (1, 1)"));
}

void TstFirebirdErrors::provoke(const QString &scenario)
{
    if (scenario == u"missing file") {
        // A separate connection, so the failed open leaves m_conn as it was.
        fb::Connection c;
        c.open(fbtest::params(m_folder.file(QStringLiteral("NAO_EXISTE.FDB"))));
    } else if (scenario == u"syntax") {
        m_conn.query(QStringLiteral("SELEC ID FROM PESSOA"));
    } else if (scenario == u"unknown column") {
        m_conn.query(QStringLiteral("SELECT NAO_EXISTE FROM PESSOA"));
    } else if (scenario == u"duplicate key") {
        m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (:ID)"), {{"ID", 1}});
    } else if (scenario == u"foreign key") {
        m_conn.execute(QStringLiteral("DELETE FROM PESSOA WHERE ID = 1"));
    } else if (scenario == u"lost connection") {
        // Another attachment ends the victim's, as an administrator would.
        fb::Connection victim, killer;
        victim.open(fbtest::params(m_db));
        // CURRENT_CONNECTION gives the victim's attachment id; once the killer deletes that row
        // from MON$ATTACHMENTS, the victim's next query fails.
        const QVariant id = victim.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).rows[0][0];
        killer.open(fbtest::params(m_db));
        killer.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {{"ID", id}});
        victim.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA"));
    }
}

void TstFirebirdErrors::engineErrors_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << "missing file" << 335544344 << "I/O error";
    QTest::newRow("syntax") << "syntax" << 335544569 << "Token unknown";
    // The formatted text keeps each further status line after a newline and a dash, so the column
    // name appears as "\n-NAO_EXISTE".
    QTest::newRow("unknown column") << "unknown column" << 335544569 << "Column unknown\n-NAO_EXISTE";
    QTest::newRow("duplicate key") << "duplicate key" << 335544665 << "PESSOA";
    QTest::newRow("foreign key") << "foreign key" << 335544466 << "FK_FILHO_PESSOA";
    QTest::newRow("lost connection") << "lost connection" << 335544856 << "connection shutdown";
}

void TstFirebirdErrors::engineErrors()
{
    QFETCH(QString, scenario);
    QFETCH(int, code);
    QFETCH(QString, text);
    try {
        provoke(scenario);
        QFAIL("no error");
    } catch (const fb::EngineError &e) {
        QCOMPARE(e.code(), code);
        QVERIFY2(e.message().contains(text), qPrintable(e.message()));
        // what() must carry the same text as message(), so a handler catching std::exception
        // reports the same thing.
        QCOMPARE(QString::fromStdString(e.what()), e.message());
    }
}

void TstFirebirdErrors::connectionStaysUsableAfterAnError()
{
    QVERIFY_THROWS_EXCEPTION(fb::EngineError, m_conn.query(QStringLiteral("SELECT NAO_EXISTE FROM PESSOA")));
    // This slot runs after engineErrors, so a count of 1 also shows that the failed insert and
    // delete left PESSOA with its single row.
    QCOMPARE(m_conn.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA")).rows[0][0].toInt(), 1);
}

QTEST_GUILESS_MAIN(TstFirebirdErrors)
#include "tst_firebird_errors.moc"
