// The access layer on real databases opened by the embedded engine.

#include "FirebirdTestDb.h"

#include "platform/firebird/BackgroundQuery.h"
#include "platform/firebird/Decimal.h"
#include "platform/firebird/EngineError.h"
#include "platform/firebird/EngineRoot.h"

#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

using fb::ColumnType;

// Registering ColumnType with the meta-type system lets it be a QTest data column and a QFETCH
// target in columns_data() and columns().
Q_DECLARE_METATYPE(fb::ColumnType)

class TstFirebirdConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every test function, creating the shared database in the temporary folder
    // and leaving m_conn open on it, so all later tests rely on the schema already existing there.
    void initTestCase();
    // Runs before each test function and before each data row of a data-driven test, so every test
    // starts from empty tables on an open connection.
    void init();

    void columns_data();
    void columns();
    void valuesRoundTrip();
    void charPaddingIsKept();
    void textInWindows1252_data();
    void textInWindows1252();
    void sameNameTwiceGetsOneValue();
    void dateParameters_data();
    void dateParameters();
    void nullParameter();
    void unknownOrMissingParameter();
    void decimalSumIsExact();
    void preparedStatementRunsManyTimes();
    void rowsOneAtATime();
    void cancelOperationFromAnotherThread();
    void backgroundQuery();
    void traceHearsEveryStatement();
    void executeImmediateRunsProcedureBodies();
    void transactions();
    void statementOutsideTransactionCommitsOrRollsBack();
    void beforeConnectHandler();
    void closedConnectionWithoutHandler();
    void clientLibraryNames_data();
    void clientLibraryNames();
    void eachConnectionHasItsOwnCache();

private:
    // Owns the temporary directory that holds every database file these tests create, for as long
    // as the test object lives.
    testsupport::TempFolder m_folder;
    QString m_db;
    // Shared by most tests; some close it, and init() reopens it before the next test runs.
    fb::Connection m_conn;
};

void TstFirebirdConnection::initTestCase()
{
    m_db = m_folder.file(QStringLiteral("TESTE.FDB"));
    fbtest::createDatabase(m_conn, m_db);
    QVERIFY(m_conn.isOpen());
}

void TstFirebirdConnection::init()
{
    // Reopened here because transactions() and preparedStatementRunsManyTimes() end with the
    // connection closed or reopened, and a later test may find it closed.
    if (!m_conn.isOpen())
        m_conn.open(fbtest::params(m_db));
    // FILHO is emptied first because FK_FILHO_PESSOA points from FILHO to PESSOA; deleting PESSOA
    // first would fail while child rows still referred to it.
    m_conn.execute(QStringLiteral("DELETE FROM FILHO"));
    m_conn.execute(QStringLiteral("DELETE FROM PESSOA"));
}

// Each row names one column of the query in columns() with the type, byte size, scale and subtype
// the layer must report: for example, NUMERIC(15,2) is an 8-byte Decimal with scale 2, a COUNT is
// a BigInt, and a SUM over NUMERIC keeps scale 2; text blobs have subtype 1 and binary blobs
// subtype 0.
void TstFirebirdConnection::columns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ColumnType>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("subType");
    QTest::newRow("integer") << "ID" << ColumnType::Integer << 4 << 0 << 0;
    QTest::newRow("varchar") << "NOME" << ColumnType::Text << 60 << 0 << 0;
    QTest::newRow("char") << "SIGLA" << ColumnType::Char << 5 << 0 << 0;
    QTest::newRow("date") << "NASC" << ColumnType::Date << 4 << 0 << 0;
    QTest::newRow("timestamp") << "CRIADO" << ColumnType::Timestamp << 8 << 0 << 0;
    QTest::newRow("numeric") << "VALOR" << ColumnType::Decimal << 8 << 2 << 0;
    QTest::newRow("double") << "TAXA" << ColumnType::Double << 8 << 0 << 0;
    QTest::newRow("text blob") << "OBS" << ColumnType::Blob << 8 << 0 << 1;
    QTest::newRow("binary blob") << "FOTO" << ColumnType::Blob << 8 << 0 << 0;
    QTest::newRow("alias") << "APELIDO" << ColumnType::Text << 60 << 0 << 0;
    QTest::newRow("count") << "QUANTOS" << ColumnType::BigInt << 8 << 0 << 0;
    QTest::newRow("sum of numeric") << "TOTAL" << ColumnType::Decimal << 8 << 2 << 0;
}

void TstFirebirdConnection::columns()
{
    QFETCH(QString, name);
    QFETCH(ColumnType, type);
    QFETCH(int, size);
    QFETCH(int, scale);
    QFETCH(int, subType);
    // The tables are empty after init(), so this returns no rows; only the column descriptions are
    // checked.
    const fb::ResultSet r = m_conn.query(QStringLiteral(
        "SELECT P.*, P.NOME AS APELIDO, (SELECT COUNT(*) FROM FILHO) AS QUANTOS, "
        "(SELECT SUM(VALOR) FROM PESSOA) AS TOTAL FROM PESSOA P"));
    // The lookup uses the lower-case name while the reported name must match the upper-case one,
    // so columnIndex() has to ignore case.
    const int i = r.columnIndex(name.toLower());
    QVERIFY(i >= 0);
    const fb::Column &c = r.columns[i];
    QCOMPARE(c.name, name);
    QCOMPARE(c.type, type);
    QCOMPARE(c.size, size);
    QCOMPARE(c.scale, scale);
    QCOMPARE(c.subType, subType);
    // Only ID is declared NOT NULL, so every other column, computed ones included, must report
    // itself nullable.
    QCOMPARE(c.nullable, name != QLatin1String("ID"));
}

void TstFirebirdConnection::valuesRoundTrip()
{
    // The explicit length of 10 keeps the embedded zero byte and everything after it; without it
    // the array would stop at the first zero.
    const QByteArray photo("\x00\x01\xff binary", 10);
    // 17 characters repeated 3000 times gives 51000 characters, enough to need several blob
    // segments both on write and on read.
    const QString note = QStringLiteral("Observação longa ").repeated(3000); // several blob segments
    const QDateTime created(QDate(2017, 3, 4), QTime(10, 20, 30, 400));
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME, NASC, CRIADO, VALOR, TAXA, OBS, FOTO) "
                                  "VALUES (:ID, :NOME, :NASC, :CRIADO, :VALOR, :TAXA, :OBS, :FOTO)"),
                   {{"ID", 1}, {"NOME", "Ana"}, {"NASC", QDate(1980, 12, 31)}, {"CRIADO", created},
                    {"VALOR", QVariant::fromValue(fb::Decimal{-123456, 2})}, {"TAXA", 0.125},
                    {"OBS", note}, {"FOTO", photo}});
    const fb::ResultSet r = m_conn.query(QStringLiteral("SELECT * FROM PESSOA"));
    QCOMPARE(r.size(), 1);
    // An INTEGER column comes back as qint64, so the comparison needs that exact type in the
    // QVariant.
    QCOMPARE(r.value(0, "ID"), QVariant(qint64(1)));
    QCOMPARE(r.value(0, "NOME"), QVariant(QStringLiteral("Ana")));
    // SIGLA was left out of the insert, so it reads back as SQL NULL, which the layer gives as an
    // invalid QVariant.
    QCOMPARE(r.value(0, "SIGLA"), QVariant());
    QCOMPARE(r.value(0, "NASC"), QVariant(QDate(1980, 12, 31)));
    QCOMPARE(r.value(0, "CRIADO").toDateTime(), created);
    QCOMPARE(r.value(0, "VALOR").value<fb::Decimal>(), (fb::Decimal{-123456, 2}));
    QCOMPARE(r.value(0, "VALOR").toDouble(), -1234.56);
    QCOMPARE(r.value(0, "TAXA"), QVariant(0.125));
    QCOMPARE(r.value(0, "OBS"), QVariant(note));
    QCOMPARE(r.value(0, "FOTO"), QVariant(photo));
    // An unknown column name throws UsageError instead of returning an empty value.
    QVERIFY_THROWS_EXCEPTION(fb::UsageError, r.value(0, "NAO_EXISTE"));
}

void TstFirebirdConnection::charPaddingIsKept()
{
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, SIGLA) VALUES (1, :S)"), {{"S", "AB"}});
    // CHAR(5) holding two characters comes back with three trailing blanks: the layer does not
    // trim fixed-length text.
    QCOMPARE(m_conn.query(QStringLiteral("SELECT SIGLA FROM PESSOA")).rows[0][0], QVariant(QStringLiteral("AB   ")));
}

void TstFirebirdConnection::textInWindows1252_data()
{
    QTest::addColumn<QString>("charset");
    QTest::newRow("no character set") << QString();
    QTest::newRow("WIN1252") << QStringLiteral("WIN1252");
}

// Accented text goes in and comes back the same, stored one byte per
// character, for connections with no character set and with WIN1252.
void TstFirebirdConnection::textInWindows1252()
{
    QFETCH(QString, charset);
    fb::Connection c;
    // Each charset gets its own database file, TEXTO.FDB or TEXTOWIN1252.FDB, so the two data rows
    // do not share state.
    fbtest::createDatabase(c, m_folder.file(QStringLiteral("TEXTO%1.FDB").arg(charset)), charset);
    const QString name = QStringLiteral("Manutenção Pré-escola € ÿ");
    // The same :N fills a VARCHAR and a text blob, so both text paths are checked with one value.
    c.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME, OBS) VALUES (1, :N, :N)"), {{"N", name}});
    const fb::ResultSet r = c.query(QStringLiteral("SELECT NOME, OBS, OCTET_LENGTH(NOME) AS BYTES FROM PESSOA WHERE NOME = :N"),
                                    {{"N", name}});
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.value(0, "NOME").toString(), name);
    QCOMPARE(r.value(0, "OBS").toString(), name);
    // OCTET_LENGTH equal to the character count shows one byte per character; the euro sign and ÿ
    // each have one byte in Windows-1252, while UTF-8 would need three bytes and two.
    QCOMPARE(r.value(0, "BYTES").toInt(), name.size());
}

void TstFirebirdConnection::sameNameTwiceGetsOneValue()
{
    // :V and :v count as one parameter, so paramNames() lists it once, upper-case, and a single
    // setParam() fills both places.
    auto s = m_conn.prepare(QStringLiteral("SELECT CAST(:V AS INTEGER) + 1 AS A, CAST(:v AS INTEGER) * 2 AS B FROM RDB$DATABASE"));
    QCOMPARE(s->paramNames(), QStringList{"V"});
    s->setParam(QStringLiteral("v"), 20);
    const fb::ResultSet r = s->open();
    // With 20 bound, A is 20 + 1 = 21 and B is 20 * 2 = 40.
    QCOMPARE(r.rows[0][0].toInt(), 21);
    QCOMPARE(r.rows[0][1].toInt(), 40);
}

void TstFirebirdConnection::dateParameters_data()
{
    // The same two bounds in four forms: a date, day-first text, ISO text, and a date-time at
    // midnight; each form must select the same rows.
    QTest::addColumn<QVariant>("dataIni");
    QTest::addColumn<QVariant>("dataFim");
    QTest::newRow("QDate") << QVariant(QDate(2017, 1, 1)) << QVariant(QDate(2017, 2, 28));
    QTest::newRow("dd/mm/yyyy") << QVariant("01/01/2017") << QVariant("28/02/2017");
    QTest::newRow("yyyy-mm-dd") << QVariant("2017-01-01") << QVariant("2017-02-28");
    QTest::newRow("QDateTime") << QVariant(QDateTime(QDate(2017, 1, 1), QTime(0, 0))) << QVariant(QDate(2017, 2, 28));
}

void TstFirebirdConnection::dateParameters()
{
    QFETCH(QVariant, dataIni);
    QFETCH(QVariant, dataFim);
    // One day just before the lower bound, the two bounds themselves, and one day just after the
    // upper bound, stored under IDs 0 to 3.
    const QList<QDate> dates{QDate(2016, 12, 31), QDate(2017, 1, 1), QDate(2017, 2, 28), QDate(2017, 3, 1)};
    // :D appears twice, so each inserted date goes into both the DATE and the TIMESTAMP column.
    auto insert = m_conn.prepare(QStringLiteral("INSERT INTO PESSOA (ID, NASC, CRIADO) VALUES (:ID, :D, :D)"));
    for (int i = 0; i < dates.size(); ++i) {
        insert->setParams({{"ID", i}, {"D", dates[i]}});
        insert->execute();
    }
    // DATAINI is compared with a DATE and with a TIMESTAMP, so one bound value must convert to
    // both; only IDs 1 and 2 fall inside, which the checks below expect.
    const fb::ResultSet r = m_conn.query(
        QStringLiteral("SELECT ID FROM PESSOA WHERE NASC BETWEEN :DATAINI AND :DATAFIM "
                       "AND CRIADO >= :DATAINI ORDER BY ID"),
        {{"DATAINI", dataIni}, {"DATAFIM", dataFim}});
    QCOMPARE(r.size(), 2);
    QCOMPARE(r.rows[0][0].toInt(), 1);
    QCOMPARE(r.rows[1][0].toInt(), 2);
}

void TstFirebirdConnection::nullParameter()
{
    // An invalid QVariant binds SQL NULL for text, date and numeric parameters alike.
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME, NASC, VALOR) VALUES (1, :N, :D, :V)"),
                   {{"N", QVariant()}, {"D", QVariant()}, {"V", QVariant()}});
    const fb::ResultSet r = m_conn.query(QStringLiteral("SELECT NOME, NASC, VALOR FROM PESSOA WHERE NOME IS NULL"));
    QCOMPARE(r.size(), 1);
    for (const QVariant &v : r.rows[0])
        QVERIFY(!v.isValid());
}

void TstFirebirdConnection::unknownOrMissingParameter()
{
    auto s = m_conn.prepare(QStringLiteral("SELECT ID FROM PESSOA WHERE ID = :ID"));
    // Naming a parameter that the statement lacks throws instead of being ignored.
    QVERIFY_THROWS_EXCEPTION(fb::UsageError, s->setParam(QStringLiteral("OUTRO"), 1));
    // :ID was never given a value, so opening throws UsageError rather than binding NULL silently.
    QVERIFY_THROWS_EXCEPTION(fb::UsageError, s->open());
}

// NUMERIC(15,2) amounts add up to the cent, in the engine and as Decimal.
void TstFirebirdConnection::decimalSumIsExact()
{
    auto insert = m_conn.prepare(QStringLiteral("INSERT INTO PESSOA (ID, VALOR) VALUES (:ID, :VALOR)"));
    // Ten cents written four ways: Decimal 10 with scale 2, the double 0.1, the text "0.10", and
    // Decimal 1 with scale 1; since 0.1 is not exact in binary, it must be rounded to the column's
    // scale.
    const QList<QVariant> tenCents{QVariant::fromValue(fb::Decimal{10, 2}), QVariant(0.1), QVariant("0.10"),
                                   QVariant::fromValue(fb::Decimal{1, 1})};
    // One transaction around the thousand inserts, committed once below.
    m_conn.startTransaction();
    for (int i = 0; i < 1000; ++i) {
        insert->setParams({{"ID", i}, {"VALOR", tenCents[i % tenCents.size()]}});
        insert->execute();
    }
    m_conn.commit();
    const QVariant sum = m_conn.query(QStringLiteral("SELECT SUM(VALOR) FROM PESSOA")).rows[0][0];
    // 1000 rows of 0.10 add up to exactly 100.00, the unscaled value 10000 with scale 2.
    QCOMPARE(sum.value<fb::Decimal>(), (fb::Decimal{10000, 2}));
    QCOMPARE(sum.toString(), QStringLiteral("100.00"));
    QCOMPARE(sum.toDouble(), 100.0);
}

void TstFirebirdConnection::preparedStatementRunsManyTimes()
{
    auto insert = m_conn.prepare(QStringLiteral("INSERT INTO PESSOA (ID, NOME) VALUES (:ID, :NOME)"));
    m_conn.startTransaction();
    for (int i = 1; i <= 500; ++i) {
        insert->setParams({{"ID", i}, {"NOME", QStringLiteral("Pessoa %1").arg(i)}});
        // execute() returns the count of affected rows, one for each single-row insert.
        QCOMPARE(insert->execute(), 1);
    }
    m_conn.commit();
    auto select = m_conn.prepare(QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = :ID"));
    select->setParam(QStringLiteral("ID"), 250);
    QCOMPARE(select->open().rows[0][0].toString(), QStringLiteral("Pessoa 250"));
    // A statement outlives a reconnection: it is prepared again.
    m_conn.close();
    // The statement prepared on the old attachment is used again after reopening, with no new
    // prepare() call.
    m_conn.open(fbtest::params(m_db));
    select->setParam(QStringLiteral("ID"), 500);
    QCOMPARE(select->open().rows[0][0].toString(), QStringLiteral("Pessoa 500"));
    // IDs 101 to 500 match, so the update reports 400 affected rows.
    QCOMPARE(m_conn.execute(QStringLiteral("UPDATE PESSOA SET NOME = NULL WHERE ID > :N"), {{"N", 100}}), 400);
}

// Rows handed over as they are fetched: the columns come with each, in the
// statement's order, and the trace counts them; a handler that throws stops
// the fetch and leaves the connection usable.
void TstFirebirdConnection::rowsOneAtATime()
{
    for (int i = 1; i <= 300; ++i)
        m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME) VALUES (:ID, :NOME)"),
                       {{"ID", i}, {"NOME", QStringLiteral("Pessoa %1").arg(i)}});
    // With ID > 100 and descending order, rows arrive from 300 down to 101: 200 rows in all.
    auto select = m_conn.prepare(QStringLiteral("SELECT ID, NOME FROM PESSOA WHERE ID > :ID ORDER BY ID DESC"));
    select->setParam(QStringLiteral("ID"), 100);
    QList<fb::TracedStatement> ouvidos;
    // Installed after the inserts, so the only statement traced is the one each() runs.
    fb::setStatementTrace([&](const fb::TracedStatement &t) { ouvidos.append(t); });
    QList<int> ids;
    const qint64 linhas = select->each([&](const fb::ResultSet &colunas, QList<QVariant> &linha) {
        QCOMPARE(colunas.columnIndex(QStringLiteral("NOME")), 1);
        // The ResultSet handed to the callback carries the columns only; its rows stay empty
        // because each row is passed on its own.
        QVERIFY(colunas.rows.isEmpty());
        ids.append(linha.at(0).toInt());
        QCOMPARE(linha.at(1).toString(), QStringLiteral("Pessoa %1").arg(ids.last()));
    });
    // The trace callback captures the local list by reference, so it must be removed before this
    // function returns or later statements would write into a list that no longer exists.
    fb::setStatementTrace({});
    QCOMPARE(linhas, 200);
    QCOMPARE(ids.size(), 200);
    QCOMPARE(ids.first(), 300);
    QCOMPARE(ids.last(), 101);
    QCOMPARE(ouvidos.size(), 1);
    QCOMPARE(ouvidos.at(0).rows, 200);

    int vistas = 0;
    // The exception thrown on the third row leaves each() as is, which stops the fetch; the open()
    // that follows then still returns all 200 rows.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, select->each([&](const fb::ResultSet &, QList<QVariant> &) {
        if (++vistas == 3)
            throw std::runtime_error("parar");
    }));
    QCOMPARE(vistas, 3);
    QCOMPARE(select->open().size(), 200);
}

// The one call meant for another thread stops the statement a connection
// runs there: that statement fails, and the connection stays usable. (The
// statement would take seconds and succeed if the call did nothing.)
void TstFirebirdConnection::cancelOperationFromAnotherThread()
{
    fb::Connection outra;
    outra.open(fbtest::params(m_db));
    // Set by the worker once its query ends, whether it succeeded or failed, so the loop below
    // knows when to stop cancelling.
    std::atomic<bool> terminou = false;
    QString erro;
    std::thread t([&] {
        try {
            // A three-way cross join of a system table runs long enough for a cancellation to land
            // while it executes.
            outra.query(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C"));
        } catch (const fb::EngineError &e) {
            erro = e.message();
        }
        terminou = true;
    });
    while (!terminou) {
        // Sent over and over every 20 ms, because one call could arrive before the query starts
        // and then have nothing to stop.
        outra.cancelOperation();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    t.join();
    // The engine's message must mention cancelling, which tells the cancellation apart from any
    // other failure.
    QVERIFY2(erro.contains(QStringLiteral("cancel")), qPrintable(erro));
    // The connection that was cancelled runs the next statement normally.
    QCOMPARE(outra.query(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).size(), 1);
    fb::Connection fechada;
    // Cancelling on a connection that was never opened must not throw.
    fechada.cancelOperation(); // nothing to stop
}

// A statement on a connection of its own, on another thread: every row
// arrives and wait() says so; a statement that fails, a database that does
// not open or a stop leave wait() false; destroying one that runs stops it.
void TstFirebirdConnection::backgroundQuery()
{
    for (int i = 1; i <= 50; ++i)
        m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME) VALUES (:ID, 'x')"), {{"ID", i}});
    // The callback holds a copy of this shared pointer, so the list stays alive for as long as any
    // copy of the callback does.
    auto linhas = std::make_shared<QList<int>>();
    auto guardar = [linhas](const fb::ResultSet &, QList<QVariant> &linha) { linhas->append(linha.at(0).toInt()); };
    const QString longo = QStringLiteral("SELECT 1 FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C");

    // NAO_USADO is not in the statement, yet it is accepted here, unlike setParam() with an
    // unknown name; ID > 40 gives 41 to 50.
    fb::BackgroundQuery todas(fbtest::params(m_db), QStringLiteral("SELECT ID FROM PESSOA WHERE ID > :ID ORDER BY ID"),
                              {{"ID", 40}, {"NAO_USADO", 1}}, guardar);
    QVERIFY(todas.wait());
    QCOMPARE(*linhas, (QList<int>{41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));

    // The division by zero fails only during execution, after the statement was prepared, and
    // wait() reports it as false.
    fb::BackgroundQuery falha(fbtest::params(m_db), QStringLiteral("SELECT 1 / 0 FROM PESSOA"), {}, guardar);
    QVERIFY(!falha.wait());
    // The database file does not exist, so the background connection fails to open and wait() is
    // false.
    fb::BackgroundQuery semBase(fbtest::params(m_folder.file(QStringLiteral("NAO_EXISTE.FDB"))),
                                QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, guardar);
    QVERIFY(!semBase.wait());

    fb::BackgroundQuery parada(fbtest::params(m_db), longo, {}, [](const fb::ResultSet &, QList<QVariant> &) {});
    // The pause gives the long query time to start, so stop() interrupts a running statement
    // instead of one that has not begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    parada.stop();
    QVERIFY(!parada.wait());
    { fb::BackgroundQuery destruida(fbtest::params(m_db), longo, {}, [](const fb::ResultSet &, QList<QVariant> &) {}); }
}

// What support reads in a trace: text, values in the text's order, rows
// fetched or affected, and the failures, also those of a prepare.
void TstFirebirdConnection::traceHearsEveryStatement()
{
    QList<fb::TracedStatement> ouvidos;
    fb::setStatementTrace([&](const fb::TracedStatement &t) { ouvidos.append(t); });
    // Values are given NOME first, but the trace lists parameter names in the order the SQL text
    // uses them: ID, then NOME.
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME) VALUES (:ID, :NOME)"), {{"NOME", "Ana"}, {"ID", 1}});
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID, NOME) VALUES (2, 'Bia')"));
    m_conn.query(QStringLiteral("SELECT NOME FROM PESSOA WHERE ID >= :ID"), {{"ID", 1}});
    // A failed prepare is traced too, so five records arise: two inserts, one select, this prepare
    // and the failed insert below.
    QVERIFY_THROWS_EXCEPTION(fb::EngineError, m_conn.prepare(QStringLiteral("SELECT NADA FROM PESSOA")));
    // ID 1 already exists, so this insert breaks the primary key; it is traced with its error and
    // zero rows.
    QVERIFY_THROWS_EXCEPTION(fb::EngineError,
                             m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (1)")));
    fb::setStatementTrace({});
    // Run after the trace was removed, so it adds no record.
    m_conn.query(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));

    QCOMPARE(ouvidos.size(), 5);
    QCOMPARE(ouvidos.at(0).paramNames, (QStringList{"ID", "NOME"}));
    QCOMPARE(ouvidos.at(0).params.value("NOME").toString(), QStringLiteral("Ana"));
    QCOMPARE(ouvidos.at(0).rows, 1);
    QCOMPARE(ouvidos.at(0).database, m_db);
    QCOMPARE(ouvidos.at(2).sql, QStringLiteral("SELECT NOME FROM PESSOA WHERE ID >= :ID"));
    // IDs 1 and 2 both satisfy ID >= 1, so the select is traced with two rows fetched.
    QCOMPARE(ouvidos.at(2).rows, 2);
    QVERIFY(ouvidos.at(2).error.isEmpty());
    QVERIFY(ouvidos.at(3).error.contains(QStringLiteral("NADA")));
    QVERIFY(!ouvidos.at(4).error.isEmpty());
    QCOMPARE(ouvidos.at(4).rows, 0);
}

void TstFirebirdConnection::executeImmediateRunsProcedureBodies()
{
    // Procedure bodies contain semicolons inside BEGIN and END, and executeImmediate() sends the
    // whole text as one statement.
    m_conn.executeImmediate(QStringLiteral(
        "CREATE OR ALTER PROCEDURE DOBRO (X INTEGER) RETURNS (Y INTEGER) AS\n"
        "BEGIN\n  Y = :X * 2;\n  SUSPEND;\nEND"));
    // TRIPLO has no SUSPEND, so it is run with EXECUTE PROCEDURE and yields its outputs as a
    // single row.
    m_conn.executeImmediate(QStringLiteral(
        "CREATE OR ALTER PROCEDURE TRIPLO (X INTEGER) RETURNS (Y INTEGER) AS\n"
        "BEGIN\n  Y = :X * 3;\nEND"));
    // DOBRO has SUSPEND, so it is selectable: 21 * 2 gives 42.
    QCOMPARE(m_conn.query(QStringLiteral("SELECT Y FROM DOBRO(:X)"), {{"X", 21}}).rows[0][0].toInt(), 42);
    const fb::ResultSet r = m_conn.query(QStringLiteral("EXECUTE PROCEDURE TRIPLO :X"), {{"X", 5}});
    QCOMPARE(r.columns[0].name, QStringLiteral("Y"));
    // The single output row holds 5 * 3 = 15 as a qint64, under the output parameter's name Y.
    QCOMPARE(r.rows, (QList<QList<QVariant>>{{qint64(15)}}));
}

void TstFirebirdConnection::transactions()
{
    fb::Connection other;
    other.open(fbtest::params(m_db));
    auto count = [](fb::Connection &c) {
        return c.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA")).rows[0][0].toInt();
    };

    m_conn.startTransaction();
    QVERIFY(m_conn.inTransaction());
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (1)"));
    try {
        // A second start while one transaction is active throws, with this exact message.
        m_conn.startTransaction();
        QFAIL("a second transaction started");
    } catch (const fb::UsageError &e) {
        QCOMPARE(e.message(), QStringLiteral("A transaction is already active"));
    }
    QCOMPARE(count(m_conn), 1);
    QCOMPARE(count(other), 0); // read committed: not yet visible
    m_conn.rollback();
    QVERIFY(!m_conn.inTransaction());
    QCOMPARE(count(m_conn), 0);

    m_conn.startTransaction();
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (2)"));
    m_conn.commit();
    QCOMPARE(count(other), 1);
    // With no transaction active, commit() throws UsageError.
    QVERIFY_THROWS_EXCEPTION(fb::UsageError, m_conn.commit());

    // close() rolls an open transaction back
    m_conn.startTransaction();
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (3)"));
    // Only ID 2 was ever committed, so the other connection still counts one row after the
    // rollback done by close().
    m_conn.close();
    QVERIFY(!m_conn.inTransaction());
    QCOMPARE(count(other), 1);
}

void TstFirebirdConnection::statementOutsideTransactionCommitsOrRollsBack()
{
    fb::Connection other;
    other.open(fbtest::params(m_db));
    // Outside an explicit transaction, a statement that succeeds is committed at once, so the
    // other connection sees it.
    m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (1)"));
    QCOMPARE(other.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA")).rows[0][0].toInt(), 1);
    // The second row of this statement fails: the first is not kept either.
    QVERIFY_THROWS_EXCEPTION(fb::EngineError,
                             m_conn.execute(QStringLiteral("INSERT INTO PESSOA (ID) SELECT 2 FROM RDB$DATABASE "
                                                           "UNION ALL SELECT 1 FROM RDB$DATABASE")));
    // The statement inserts ID 2 and then a duplicate ID 1; the whole statement is rolled back, so
    // ID 2 is not kept and the count stays 1.
    QCOMPARE(other.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA")).rows[0][0].toInt(), 1);
}

void TstFirebirdConnection::beforeConnectHandler()
{
    fb::Connection c;
    int calls = 0;
    bool refuse = false;
    // The handler runs whenever a closed connection must open; it may rewrite the parameters or
    // throw to refuse the connection.
    c.setBeforeConnect([&](fb::ConnectionParams &p) {
        ++calls;
        if (refuse)
            throw std::runtime_error("recusada");
        p = fbtest::params(m_db);
    });
    QVERIFY(!c.isOpen());
    // The first statement on a closed connection opens it through the handler.
    QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) FROM PESSOA")).size(), 1);
    QVERIFY(c.isOpen());
    QCOMPARE(calls, 1);
    QCOMPARE(c.params().database, m_db);
    c.query(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    // An open connection does not call the handler again.
    QCOMPARE(calls, 1);

    c.close();
    refuse = true;
    // The handler's own exception reaches the caller unchanged, and the connection stays closed.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.execute(QStringLiteral("DELETE FROM PESSOA")));
    QVERIFY(!c.isOpen());
    QCOMPARE(calls, 2);

    refuse = false;
    // ensureOpen() opens through the handler as well, which brings the count of calls to 3.
    c.ensureOpen();
    QVERIFY(c.isOpen());
    QCOMPARE(calls, 3);
}

void TstFirebirdConnection::closedConnectionWithoutHandler()
{
    fb::Connection c;
    // Without a handler, a closed connection refuses work with UsageError instead of opening by
    // itself.
    QVERIFY_THROWS_EXCEPTION(fb::UsageError, c.query(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    QVERIFY_THROWS_EXCEPTION(fb::UsageError, c.startTransaction());
    c.close(); // harmless when closed
}

void TstFirebirdConnection::clientLibraryNames_data()
{
    // Windows client library names, in any case and including an unrelated one, must all map to
    // the one library name this platform loads.
    QTest::addColumn<QString>("windowsName");
    QTest::newRow("gds32") << "gds32.DLL";
    QTest::newRow("fbclient") << "fbclient.dll";
    QTest::newRow("FBCLIENT") << "FBCLIENT.DLL";
    QTest::newRow("other") << "outra.dll";
}

void TstFirebirdConnection::clientLibraryNames()
{
    QFETCH(QString, windowsName);
    QCOMPARE(fb::clientLibraryPath(windowsName), QStringLiteral("libfbclient.so.2"));
}

// The engine runs with the program's own configuration: a page cache for
// each connection (the system's default shares one per process), and a
// database open here can be opened by another process with the same
// configuration meanwhile.
void TstFirebirdConnection::eachConnectionHasItsOwnCache()
{
    // When the engine's own root is empty and FIREBIRD was already set, the engine runs with that
    // outside configuration, so the checks below do not apply.
    if (fb::api::ownEngineRoot().isEmpty() && qEnvironmentVariableIsSet("FIREBIRD"))
        QSKIP("FIREBIRD was set when the test started: the engine runs with that configuration");
    QVERIFY(!fb::api::ownEngineRoot().isEmpty());
    // 1024 page buffers reported for this attachment shows that the program's own configuration is
    // in effect.
    QCOMPARE(m_conn.query(QStringLiteral("SELECT MON$PAGE_BUFFERS AS PAGINAS FROM MON$DATABASE"))
                 .value(0, QStringLiteral("PAGINAS"))
                 .toInt(),
             1024);

    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing FIREBIRD at the program's engine root makes isql use the same configuration, which
    // is what lets it open a database that m_conn holds open.
    env.insert(QStringLiteral("FIREBIRD"), fb::api::ownEngineRoot());
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_db});
    QVERIFY(isql.waitForStarted());
    // isql reads the script from standard input; closing the channel afterwards lets it reach end
    // of input and exit.
    isql.write("SELECT COUNT(*) FROM RDB$DATABASE;\nQUIT;\n");
    isql.closeWriteChannel();
    // The 30-second limit keeps a hung isql from blocking the test run.
    QVERIFY(isql.waitForFinished(30000));
    const QString saida = QString::fromLocal8Bit(isql.readAll());
    QVERIFY2(isql.exitCode() == 0 && !saida.contains(QStringLiteral("Statement failed")), qPrintable(saida));
    // The count printed by isql must appear, proving that it really opened the database and ran
    // the query.
    QVERIFY2(saida.contains(QLatin1Char('1')), qPrintable(saida));
}

QTEST_GUILESS_MAIN(TstFirebirdConnection)
#include "tst_firebird_connection.moc"
