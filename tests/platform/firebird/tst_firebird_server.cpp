// The access layer through the Firebird server on loopback. Server files
// are separate from the embedded tests' files: one file cannot be open by
// the embedded engine and by the server at once.

#include "FirebirdTestDb.h"

#include "platform/firebird/EngineError.h"

#include <QTest>

// Unlike the embedded tests, every connection here opens m_location, the server's form of the
// file's path.
class TstFirebirdServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void createsAndQueriesThroughTheServer();
    void engineErrors_data();
    void engineErrors();

private:
    testsupport::TempFolder m_folder;
    QString m_location;
};

void TstFirebirdServer::initTestCase()
{
    if (testsupport::testServer().isEmpty())
        QSKIP("SIOPE_TEST_SERVER is not set: no Firebird server to test with");
    // Creating a database through the server needs the CREATE DATABASE
    // privilege, which the suite's user does not have: the embedded engine
    // creates it, and closes it before the server opens it.
    const QString file = m_folder.file(QStringLiteral("SERVIDOR.FDB"));
    {
        fb::Connection c;
        fbtest::createDatabase(c, file, QStringLiteral("WIN1252"));
    }
    // Every test function opens the database through this location, never through the file path.
    m_location = fbtest::serverLocation(file);
}

void TstFirebirdServer::createsAndQueriesThroughTheServer()
{
    fb::Connection c;
    // The WIN1252 character set is what lets "Conceição" go in and come back unchanged.
    c.open(fbtest::params(m_location, QStringLiteral("WIN1252")));
    // NASC is bound as the text "31/12/2016" and must read back as the date 31 December 2016.
    c.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME, NASC) VALUES (:ID, :NOME, :NASC)"),
              {{"ID", 7}, {"NOME", QStringLiteral("Conceição")}, {"NASC", "31/12/2016"}});
    const fb::ResultSet r = c.query(QStringLiteral("SELECT NOME, NASC, CURRENT_USER AS USUARIO FROM PESSOA WHERE ID = :ID"),
                                    {{"ID", 7}});
    QCOMPARE(r.value(0, "NOME").toString(), QStringLiteral("Conceição"));
    QCOMPARE(r.value(0, "NASC").toDate(), QDate(2016, 12, 31));
    // Trimmed so that trailing padding does not affect the comparison with the expected user name.
    QCOMPARE(r.value(0, "USUARIO").toString().trimmed(), QStringLiteral("PKXLEXW5"));
    const fb::ResultSet owner = c.query(QStringLiteral("SELECT RDB$OWNER_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PESSOA'"));
    // The table was created by the embedded engine, yet its owner must be the same user the server
    // logs in as.
    QCOMPARE(owner.rows[0][0].toString().trimmed(), QStringLiteral("PKXLEXW5"));
}

void TstFirebirdServer::engineErrors_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("wrong password") << "wrong password" << 335544472 << "password";
    // This matches the privilege the suite's user lacks, which is why initTestCase creates the
    // file through the embedded engine.
    QTest::newRow("create without privilege") << "create" << 335544352 << "no permission for CREATE access to DATABASE";
    QTest::newRow("missing file") << "missing file" << 335544344 << "I/O error";
    QTest::newRow("unknown column") << "unknown column" << 335544569 << "Column unknown";
    QTest::newRow("lost connection") << "lost connection" << 335544856 << "connection shutdown";
}

void TstFirebirdServer::engineErrors()
{
    QFETCH(QString, scenario);
    QFETCH(int, code);
    QFETCH(QString, text);
    try {
        // A fresh connection for each row, so a failure in one scenario cannot carry over to the
        // next.
        fb::Connection c;
        if (scenario == u"wrong password") {
            fb::ConnectionParams p = fbtest::params(m_location);
            // Only the password differs from parameters that open successfully, so the refusal can
            // only come from it.
            p.password = QStringLiteral("errada");
            c.open(p);
        } else if (scenario == u"create") {
            c.createDatabase(fbtest::params(fbtest::serverLocation(m_folder.file(QStringLiteral("NOVA.FDB")))));
        } else if (scenario == u"missing file") {
            c.open(fbtest::params(fbtest::serverLocation(m_folder.file(QStringLiteral("NAO_EXISTE.FDB")))));
        } else if (scenario == u"unknown column") {
            c.open(fbtest::params(m_location));
            c.query(QStringLiteral("SELECT NAO_EXISTE FROM PESSOA"));
        } else if (scenario == u"lost connection") {
            c.open(fbtest::params(m_location));
            // The same kill as in the embedded test, but with both attachments made through the
            // server.
            const QVariant id = c.query(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).rows[0][0];
            fb::Connection killer;
            killer.open(fbtest::params(m_location));
            killer.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"), {{"ID", id}});
            c.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA"));
        }
        // Reached only if the chosen branch did not throw.
        QFAIL("no error");
    } catch (const fb::EngineError &e) {
        QCOMPARE(e.code(), code);
        // The full message is printed when the expected text is not part of it.
        QVERIFY2(e.message().contains(text), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TstFirebirdServer)
#include "tst_firebird_server.moc"
