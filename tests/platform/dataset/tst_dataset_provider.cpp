// The provider on a real database opened by the embedded engine: tables
// filled from statements, changes applied by key with per-row failures.

#include "platform/dataset/Provider.h"
#include "platform/firebird/Decimal.h"
#include "support/TempFolder.h"

#include <QTest>

using namespace ds;

namespace {

// Error codes the failure test expects in ApplyError::code: the update row of its data uses the
// first, the insert row uses the second.
const int kUniqueViolation = 335544665;
const int kNotNull = 335544347;

// The statement most tests open. It reads seven columns in the table's column order, and its one
// named parameter sets a lower bound on FICHA. Ordering by FICHA makes positions 0, 1 and 2 the
// rows 1.1, 1.2 and 1.3 from init.
const QString kSelect = QStringLiteral(
    "SELECT CODRE, FICHA, NOMRE, CONTA_SIOPE, VALOR, TAXA, DATA FROM RELACAO WHERE FICHA >= :MINIMO ORDER BY FICHA");
// Key columns given to applyUpdates. Each changed row is located in the database by these columns.
const QStringList kKey = {QStringLiteral("CODRE")};
// The only column applyUpdates may write in most tests. appliesByOriginalKeyOnlyTheWritableColumns
// passes its own list, which adds FICHA.
const QStringList kWritable = {QStringLiteral("CONTA_SIOPE")};

// Edits go through a Record and post. The table tests show that a Record change reaches the table
// only when posted.
void setAt(Table &t, int position, const QString &field, const QVariant &value)
{
    Record r = t.edit(position);
    r.set(field, value);
    t.post(r);
}

} // namespace

// Every test function gets a new database from init and gives up the connection in cleanup, so no
// test sees another's rows.
class TstDatasetProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithFieldsFromTheColumns();
    void statementTextAndParamsAreReplaceable();
    void failedRowIsReturnedAndEverythingStaysPending_data();
    void failedRowIsReturnedAndEverythingStaysPending();
    void appliesByOriginalKeyOnlyTheWritableColumns();
    void rowGoneFromTheDatabaseFails();
    void usesTheCallersTransaction();

private:
    // Returns the first column of the first row, or a marker text when no row comes back. The
    // marker is a valid QVariant, so a `!isValid()` check for a NULL column fails on a missing row
    // instead of passing.
    QVariant column(const QString &sql);

    testsupport::TempFolder m_folder;
    fb::Connection m_conn;
    // Counts the databases created so far, so that each init picks a new file name.
    int m_databases = 0;
};

// Runs before each test. It seeds three rows: 1.1 has every column but CONTA_SIOPE, 1.2 has only
// CONTA_SIOPE '411' besides its name, and 1.3 has nulls after its name.
void TstDatasetProvider::init()
{
    fb::ConnectionParams p;
    // The pre-increment gives PROVIDER1.FDB, PROVIDER2.FDB and so on, so no test opens a file left
    // by the one before.
    p.database = m_folder.file(QStringLiteral("PROVIDER%1.FDB").arg(++m_databases));
    p.user = QStringLiteral("SYSDBA");
    p.charset = QStringLiteral("WIN1252");
    m_conn.createDatabase(p);
    // The UNIQUE constraint on CONTA_SIOPE is what the update failure trips: giving 1.3 the value
    // '411' collides with 1.2. Rows 1.1 and 1.3 both start with NULL there.
    m_conn.executeImmediate(QStringLiteral(
        "CREATE TABLE RELACAO (CODRE VARCHAR(25) NOT NULL PRIMARY KEY, FICHA INTEGER NOT NULL, "
        "NOMRE VARCHAR(60), CONTA_SIOPE VARCHAR(30), VALOR NUMERIC(15,2), TAXA DOUBLE PRECISION, DATA DATE, "
        "CONSTRAINT UQ_RELACAO_CONTA UNIQUE (CONTA_SIOPE))"));
    const QString insert = QStringLiteral(
        "INSERT INTO RELACAO (CODRE, FICHA, NOMRE, CONTA_SIOPE, VALOR, TAXA, DATA) "
        "VALUES (:CODRE, :FICHA, :NOMRE, :CONTA, :VALOR, :TAXA, :DATA)");
    // Decimal{105, 1} is 10.5, as an unscaled value and a scale. In the table tests,
    // Decimal{150050, 2} is 1500.50. The value is read back below as 1050 cents.
    m_conn.execute(insert, {{"CODRE", "1.1"}, {"FICHA", 1}, {"NOMRE", "Receita de Impostos"}, {"CONTA", QVariant()},
                            {"VALOR", QVariant::fromValue(fb::Decimal{105, 1})}, {"TAXA", 0.25},
                            {"DATA", QDate(2017, 1, 31)}});
    m_conn.execute(insert, {{"CODRE", "1.2"}, {"FICHA", 2}, {"NOMRE", "Dedução"}, {"CONTA", "411"},
                            {"VALOR", QVariant()}, {"TAXA", QVariant()}, {"DATA", QVariant()}});
    m_conn.execute(insert, {{"CODRE", "1.3"}, {"FICHA", 3}, {"NOMRE", "Taxas"}, {"CONTA", QVariant()},
                            {"VALOR", QVariant()}, {"TAXA", QVariant()}, {"DATA", QVariant()}});
}

void TstDatasetProvider::cleanup()
{
    // The next init reuses m_conn to create a fresh database.
    m_conn.close();
}

QVariant TstDatasetProvider::column(const QString &sql)
{
    const fb::ResultSet r = m_conn.query(sql);
    return r.isEmpty() ? QVariant(QStringLiteral("(no row)")) : r.rows[0][0];
}

// Field definitions come from the result columns. VARCHAR(25) becomes Text of size 25, INTEGER
// becomes Integer, NUMERIC(15,2) becomes Money with 2 decimals, DOUBLE PRECISION becomes Float and
// DATE becomes Date.
void TstDatasetProvider::opensWithFieldsFromTheColumns()
{
    Provider provider(m_conn);
    provider.setCommandText(kSelect);
    // The lower-case name still binds :MINIMO in the statement.
    provider.setParam(QStringLiteral("minimo"), 1);
    Table t({}, QStringLiteral("cdsRECEITAS_ATU"));
    // Filling an existing table keeps the name it was built with; open() without an argument
    // returns a new table.
    provider.open(t);

    QCOMPARE(t.name(), QStringLiteral("cdsRECEITAS_ATU"));
    QCOMPARE(t.rowCount(), 3);
    // Rows loaded by open count as original, not as pending changes.
    QVERIFY(!t.hasChanges());
    const QList<FieldDef> &f = t.fields();
    QCOMPARE(f.size(), 7);
    QCOMPARE(f[0].name, QStringLiteral("CODRE"));
    QCOMPARE(f[0].type, FieldType::Text);
    QCOMPARE(f[0].size, 25);
    QCOMPARE(f[1].type, FieldType::Integer);
    QCOMPARE(f[4].type, FieldType::Money);
    QCOMPARE(f[4].decimals, 2);
    QCOMPARE(f[5].type, FieldType::Float);
    QCOMPARE(f[6].type, FieldType::Date);
    QCOMPARE(t.value(0, QStringLiteral("VALOR")).value<fb::Decimal>().toCents(), 1050);
    QCOMPARE(t.value(0, QStringLiteral("TAXA")).toDouble(), 0.25);
    QCOMPARE(t.value(0, QStringLiteral("DATA")).toDate(), QDate(2017, 1, 31));
    QCOMPARE(t.text(1, QStringLiteral("NOMRE")), QStringLiteral("Dedução"));
    // A NULL column reads back as an invalid QVariant.
    QVERIFY(!t.value(1, QStringLiteral("VALOR")).isValid());
    QCOMPARE(t.find(QStringLiteral("CODRE"), QStringLiteral("1.3")), 2);
}

void TstDatasetProvider::statementTextAndParamsAreReplaceable()
{
    Provider provider(m_conn);
    provider.setCommandText(kSelect);
    provider.setParam(QStringLiteral("MINIMO"), 2);
    // With MINIMO 2, only FICHA 2 and FICHA 3 pass, so two rows come back.
    QCOMPARE(provider.open().rowCount(), 2);
    // MINIMO stays set but the new text does not use it
    provider.setCommandText(QStringLiteral("SELECT CODRE FROM RELACAO WHERE FICHA = :FICHA"));
    QCOMPARE(provider.commandText(), QStringLiteral("SELECT CODRE FROM RELACAO WHERE FICHA = :FICHA"));
    provider.setParam(QStringLiteral("FICHA"), 3);
    const Table t = provider.open();
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.text(0, QStringLiteral("CODRE")), QStringLiteral("1.3"));
    provider.clearParams();
    // clearParams also drops FICHA, so `FICHA = NULL` matches nothing.
    QCOMPARE(provider.open().rowCount(), 0); // an unset parameter is NULL
}

// Each data row says which edit fails and the error code the database must report for it.
void TstDatasetProvider::failedRowIsReturnedAndEverythingStaysPending_data()
{
    QTest::addColumn<bool>("failOnInsert");
    QTest::addColumn<int>("code");
    QTest::newRow("unique constraint on update") << false << kUniqueViolation;
    QTest::newRow("NOT NULL on insert") << true << kNotNull;
}

// One good edit on 1.1 plus one failing edit. Only the failing row comes back, identified by its
// row id. The transaction is left open for the caller to decide.
void TstDatasetProvider::failedRowIsReturnedAndEverythingStaysPending()
{
    QFETCH(bool, failOnInsert);
    QFETCH(int, code);
    Provider provider(m_conn);
    provider.setCommandText(kSelect);
    provider.setParam(QStringLiteral("MINIMO"), 1);
    Table t = provider.open();

    setAt(t, 0, QStringLiteral("CONTA_SIOPE"), QStringLiteral("499")); // good
    int failing = -1;
    if (failOnInsert) {
        // FICHA is not writable: the insert leaves it NULL
        failing = t.rowId(t.appendRow({{QStringLiteral("CODRE"), QStringLiteral("1.4")},
                                       {QStringLiteral("FICHA"), 4},
                                       {QStringLiteral("CONTA_SIOPE"), QStringLiteral("500")}}));
    } else {
        // The update fails on the UNIQUE constraint.
        setAt(t, 2, QStringLiteral("CONTA_SIOPE"), QStringLiteral("411")); // already row 1.2's
        failing = t.rowId(2);
    }

    // The good update of 1.1 runs in the same transaction as the failing one.
    const QList<ApplyError> errors = provider.applyUpdates(t, QStringLiteral("RELACAO"), kKey, kWritable);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].rowId, failing);
    QCOMPARE(errors[0].code, code);
    QVERIFY(!errors[0].message.isEmpty());

    // the caller rolls back: nothing reached the database, all stays pending
    QVERIFY(m_conn.inTransaction());
    // Rolling back also undoes the good update of 1.1. So the table must still log both changes
    // for a retry.
    m_conn.rollback();
    QVERIFY(!column(QStringLiteral("SELECT CONTA_SIOPE FROM RELACAO WHERE CODRE = '1.1'")).isValid());
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM RELACAO")).toInt(), 3);
    // Two pending changes: the edit of row 0 and the failing row.
    QCOMPARE(t.changes().size(), 2);
    // storageState looks the row up by its id, which still works after the row's position changed.
    QCOMPARE(t.storageState(failing), failOnInsert ? RowState::Inserted : RowState::Modified);

    // fixed, applied again, committed and merged
    if (failOnInsert)
        t.remove(t.position(failing));
    else
        setAt(t, t.position(failing), QStringLiteral("CONTA_SIOPE"), QStringLiteral("422"));
    // The fix is different per case. In the insert case, removing the inserted row drops it from
    // the log. In the update case, 1.3 takes the free value '422'. The retry then writes both
    // remaining changes.
    QVERIFY(provider.applyUpdates(t, QStringLiteral("RELACAO"), kKey, kWritable).isEmpty());
    m_conn.commit();
    // The log is merged only after the commit, so the table's pending state follows what the
    // database kept.
    t.mergeChangeLog();
    QVERIFY(!t.hasChanges());
    QCOMPARE(column(QStringLiteral("SELECT CONTA_SIOPE FROM RELACAO WHERE CODRE = '1.1'")).toString(),
             QStringLiteral("499"));
}

// Row 1.1's key is changed to 9.9 and NOMRE is edited, yet the update finds the row by its
// original CODRE and writes only CONTA_SIOPE. Row 1.2 is deleted, and 2.1 is inserted with FICHA
// because this call lists FICHA as writable.
void TstDatasetProvider::appliesByOriginalKeyOnlyTheWritableColumns()
{
    Provider provider(m_conn);
    provider.setCommandText(kSelect);
    provider.setParam(QStringLiteral("MINIMO"), 1);
    Table t = provider.open();

    Record r = t.edit(0);
    r.set(QStringLiteral("CODRE"), QStringLiteral("9.9"));      // key edited: located by its old value
    r.set(QStringLiteral("NOMRE"), QStringLiteral("não gravar")); // not writable
    // The quotes and ampersand must reach the database unchanged, as the check after the commit
    // confirms.
    r.set(QStringLiteral("CONTA_SIOPE"), QStringLiteral("A&B 'x'"));
    t.post(r);
    // Removes position 1, which holds CODRE 1.2.
    t.remove(1);
    t.appendRow({{QStringLiteral("CODRE"), QStringLiteral("2.1")},
                 {QStringLiteral("FICHA"), 7},
                 {QStringLiteral("CONTA_SIOPE"), QStringLiteral("700")}});

    QVERIFY(provider.applyUpdates(t, QStringLiteral("RELACAO"), kKey,
                                  {QStringLiteral("CONTA_SIOPE"), QStringLiteral("FICHA")})
                .isEmpty());
    m_conn.commit();
    // Querying by CODRE '1.1' still finds the row, so the edited key was not written.
    QCOMPARE(column(QStringLiteral("SELECT CONTA_SIOPE FROM RELACAO WHERE CODRE = '1.1'")).toString(),
             QStringLiteral("A&B 'x'"));
    QCOMPARE(column(QStringLiteral("SELECT NOMRE FROM RELACAO WHERE CODRE = '1.1'")).toString(),
             QStringLiteral("Receita de Impostos"));
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM RELACAO WHERE CODRE = '1.2'")).toInt(), 0);
    QCOMPARE(column(QStringLiteral("SELECT FICHA FROM RELACAO WHERE CODRE = '2.1'")).toInt(), 7);
    // One deleted and one inserted leave the count at 3.
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM RELACAO")).toInt(), 3);
}

// The row is deleted in the database after the table was loaded. The update then matches no row,
// and it is reported with code 0 and a fixed message rather than a database error code.
void TstDatasetProvider::rowGoneFromTheDatabaseFails()
{
    Provider provider(m_conn);
    provider.setCommandText(kSelect);
    provider.setParam(QStringLiteral("MINIMO"), 1);
    Table t = provider.open();
    m_conn.execute(QStringLiteral("DELETE FROM RELACAO WHERE CODRE = '1.3'"));
    setAt(t, 2, QStringLiteral("CONTA_SIOPE"), QStringLiteral("433"));
    const QList<ApplyError> errors = provider.applyUpdates(t, QStringLiteral("RELACAO"), kKey, kWritable);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors[0].rowId, t.rowId(2));
    QCOMPARE(errors[0].code, 0);
    QCOMPARE(errors[0].message, QStringLiteral("Record not found or changed by another user"));
    // Ends the transaction that applyUpdates left open.
    m_conn.rollback();
}

// applyUpdates works inside a transaction the caller already started. One rollback therefore
// undoes both the caller's UPDATE and the applied change.
void TstDatasetProvider::usesTheCallersTransaction()
{
    Provider provider(m_conn);
    provider.setCommandText(kSelect);
    provider.setParam(QStringLiteral("MINIMO"), 1);
    Table t = provider.open();
    m_conn.startTransaction();
    m_conn.execute(QStringLiteral("UPDATE RELACAO SET NOMRE = 'antes' WHERE CODRE = '1.3'"));
    setAt(t, 0, QStringLiteral("CONTA_SIOPE"), QStringLiteral("499"));
    QVERIFY(provider.applyUpdates(t, QStringLiteral("RELACAO"), kKey, kWritable).isEmpty());
    m_conn.rollback(); // one transaction: both go
    // 'Taxas' is the value init gave to 1.3.
    QCOMPARE(column(QStringLiteral("SELECT NOMRE FROM RELACAO WHERE CODRE = '1.3'")).toString(), QStringLiteral("Taxas"));
    QVERIFY(!column(QStringLiteral("SELECT CONTA_SIOPE FROM RELACAO WHERE CODRE = '1.1'")).isValid());
}

QTEST_APPLESS_MAIN(TstDatasetProvider)
#include "tst_dataset_provider.moc"
