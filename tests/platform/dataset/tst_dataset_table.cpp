// The in-memory table: fields, change log, order, filters and look-ups.

#include "platform/dataset/Table.h"
#include "platform/firebird/Decimal.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace ds;

namespace {

// Fields shared by most tests. The number after the type is the maximum text length: PLANILHA 6,
// CODIGO 20, TIPO 1.
QList<FieldDef> expenseFields()
{
    return {{QStringLiteral("PLANILHA"), FieldType::Text, 6},
            {QStringLiteral("CODIGO"), FieldType::Text, 20},
            {QStringLiteral("TIPO"), FieldType::Char, 1},
            {QStringLiteral("FICHA"), FieldType::Integer},
            {QStringLiteral("VALOR1"), FieldType::Float}};
}

// Appends a row, leaving TIPO unset, and returns the position appendRow reports. That position is
// in the current view: with an order set, a new row can land anywhere, as
// orderFollowsAppendsAndEdits shows.
int add(Table &t, const QString &planilha, const QString &codigo, const QVariant &ficha = {},
        const QVariant &valor = {})
{
    return t.appendRow({{QStringLiteral("PLANILHA"), planilha},
                        {QStringLiteral("CODIGO"), codigo},
                        {QStringLiteral("FICHA"), ficha},
                        {QStringLiteral("VALOR1"), valor}});
}

// Reads one field's text for each position, so the result reflects the current order and filter.
QStringList column(const Table &t, const QString &field)
{
    QStringList texts;
    for (int p = 0; p < t.rowCount(); ++p)
        texts.append(t.text(p, field));
    return texts;
}

void setAt(Table &t, int position, const QString &field, const QVariant &value)
{
    Record r = t.edit(position);
    r.set(field, value);
    t.post(r);
}

// Returns the message of a thrown DataError, or a marker text when nothing is thrown. Other
// exception types pass through.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DataError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Each slot builds its own Table, so no init or cleanup is needed.
class TstDatasetTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldNotFound_data();
    void fieldNotFound();
    void closedDataset();
    void valuesAreStoredInTheFieldType_data();
    void valuesAreStoredInTheFieldType();
    void textIsCutToItsField();
    void recordIsABufferUntilPost();
    void changeLogStates();
    void mergeAndCancel();
    void editBackToOriginalIsNoChange();
    void orderOnTwoFieldsIsStableTextOrder();
    void orderFollowsAppendsAndEdits();
    void integerOrderIsNumeric();
    void filters_data();
    void filters();
    void filterFollowsEdits();
    void findAfterAppendsAndEdits();
    void findReturnsFirstPositionInView();
    void findNeverMatchesAValueLongerThanTheField();
    void uniqueKeyViolation();
    void positionsAndRowIds();
    void randomOperationsKeepViewAndIndexExact();
    void copyIsIndependent();
};

void TstDatasetTable::fieldNotFound_data()
{
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    const QString plain = QStringLiteral("Field 'NADA' not found");
    const QString named = QStringLiteral("cdsGERAR_CSV: Field 'NADA' not found");
    // op runs from 0 to 4, one value per entry of the actions array in fieldNotFound. Each value
    // is tried on an unnamed table and on one named cdsGERAR_CSV, whose name and a colon prefix
    // the message.
    for (int op = 0; op < 5; ++op) {
        QTest::addRow("unnamed/%d", op) << QString() << op << plain;
        QTest::addRow("named/%d", op) << QStringLiteral("cdsGERAR_CSV") << op << named;
    }
}

void TstDatasetTable::fieldNotFound()
{
    QFETCH(QString, tableName);
    QFETCH(int, operation);
    QFETCH(QString, message);
    Table t(expenseFields(), tableName);
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    const QString nada = QStringLiteral("NADA");
    // Each lambda reaches the unknown name by a different route: reading a value, setting an
    // order, find, setting on a new record, and looking up the field index.
    const std::function<void()> actions[] = {
        [&] { t.value(0, nada); },
        [&] { t.setOrder({QStringLiteral("CODIGO"), nada}); },
        [&] { t.find(nada, 1); },
        [&] { t.append().set(nada, 1); },
        [&] { t.field(nada); },
    };
    QCOMPARE(errorOf(actions[operation]), message);
    // The order lists the valid CODIGO before NADA, so this proves the valid part was not applied
    // either.
    QCOMPARE(t.order(), QStringList()); // a failed setOrder changes nothing
}

// A default-built Table is closed. rowCount reads 0, while append, find and edit throw. close()
// empties the rows but keeps the field definitions, and setFields reopens the table with no rows.
void TstDatasetTable::closedDataset()
{
    const QString closed = QStringLiteral("Cannot perform this operation on a closed dataset");
    Table never;
    QVERIFY(!never.isOpen());
    QCOMPARE(never.rowCount(), 0);
    QCOMPARE(errorOf([&] { never.append(); }), closed);
    QCOMPARE(errorOf([&] { never.find(QStringLiteral("X"), 1); }), closed);

    Table t(expenseFields());
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    t.close();
    QCOMPARE(t.rowCount(), 0);
    QCOMPARE(errorOf([&] { t.edit(0); }), closed);
    QCOMPARE(t.fields().size(), expenseFields().size());
    t.setFields(t.fields());
    QVERIFY(t.isOpen());
    QCOMPARE(t.rowCount(), 0);
}

// Columns: the field type, the value given, the QVariant expected in storage (value and meta
// type), and its text form.
void TstDatasetTable::valuesAreStoredInTheFieldType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("text");
    // An empty string in a Text field is stored as NULL, an invalid QVariant, whose text is "".
    QTest::newRow("text empty is empty") << int(FieldType::Text) << QVariant(QString()) << QVariant() << "";
    // Integers are stored as qint64. Text input is trimmed first, so " 42 " gives 42.
    QTest::newRow("integer from text") << int(FieldType::Integer) << QVariant(QStringLiteral(" 42 "))
                                       << QVariant::fromValue<qint64>(42) << "42";
    QTest::newRow("integer from int") << int(FieldType::Integer) << QVariant(7) << QVariant::fromValue<qint64>(7) << "7";
    QTest::newRow("float from text") << int(FieldType::Float) << QVariant(QStringLiteral("-1500.5"))
                                     << QVariant(-1500.5) << "-1500.5";
    // Float text is the shortest form that reads back as the same double, so 0.1 + 0.2 prints
    // 0.30000000000000004, not 0.3.
    QTest::newRow("float shortest") << int(FieldType::Float) << QVariant(0.1 + 0.2) << QVariant(0.1 + 0.2)
                                    << "0.30000000000000004";
    QTest::newRow("money from text") << int(FieldType::Money) << QVariant(QStringLiteral("1500.50"))
                                     << QVariant::fromValue(fb::Decimal{150050, 2}) << "1500.50";
    // A double 0.1 becomes Decimal{1, 1}, the value 0.1 at scale 1.
    QTest::newRow("money from double") << int(FieldType::Money) << QVariant(0.1)
                                       << QVariant::fromValue(fb::Decimal{1, 1}) << "0.1";
    // Dates are read and printed as day/month/year.
    QTest::newRow("date from text") << int(FieldType::Date) << QVariant(QStringLiteral("31/12/2017"))
                                    << QVariant(QDate(2017, 12, 31)) << "31/12/2017";
    QTest::newRow("boolean") << int(FieldType::Boolean) << QVariant(QStringLiteral("true")) << QVariant(true)
                             << "True";
}

void TstDatasetTable::valuesAreStoredInTheFieldType()
{
    QFETCH(int, type);
    QFETCH(QVariant, given);
    QFETCH(QVariant, stored);
    QFETCH(QString, text);
    // The size 10 matters only for text; the other types ignore it.
    Table t({{QStringLiteral("V"), FieldType(type), 10}});
    t.appendRow({{QStringLiteral("V"), given}});
    QCOMPARE(t.value(0, QStringLiteral("V")), stored);
    // QVariant comparison can call numerically equal values of different types equal, so the meta
    // type is checked on its own.
    QCOMPARE(t.value(0, QStringLiteral("V")).metaType(), stored.metaType());
    QCOMPARE(t.text(0, QStringLiteral("v")), text); // names are case-insensitive
}

// Text longer than its field is cut on append and on post: "12345678" becomes "123456", 25 x's
// become 20, and "AB" becomes "A". A text that is not an integer throws instead of being cut.
void TstDatasetTable::textIsCutToItsField()
{
    Table t(expenseFields());
    add(t, QStringLiteral("12345678"), QString(25, QLatin1Char('x')));
    Record r = t.edit(0);
    r.set(QStringLiteral("TIPO"), QStringLiteral("AB"));
    t.post(r);
    QCOMPARE(t.text(0, QStringLiteral("PLANILHA")), QStringLiteral("123456"));
    QCOMPARE(t.text(0, QStringLiteral("CODIGO")).size(), 20);
    QCOMPARE(t.text(0, QStringLiteral("TIPO")), QStringLiteral("A"));
    QCOMPARE(errorOf([&] { add(t, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("abc")); }),
             QStringLiteral("'abc' is not a valid integer value"));
}

// Changes made on a Record stay in the Record. Dropping it without post leaves the row unchanged,
// and an appended Record that is never posted adds no row.
void TstDatasetTable::recordIsABufferUntilPost()
{
    Table t(expenseFields());
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    {
        Record r = t.edit(0);
        r.set(QStringLiteral("CODIGO"), QStringLiteral("B"));
        QCOMPARE(r.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("B"));
        QVERIFY(!r.isNew());
        // dropped: a cancel
    }
    Record fresh = t.append();
    QVERIFY(fresh.isNew());
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(t.text(0, QStringLiteral("CODIGO")), QStringLiteral("A"));
    // Still Inserted because the add was never merged, not because of the dropped edit.
    QCOMPARE(t.rowState(0), RowState::Inserted);
}

// After a merge, B is edited, C removed, and E and F appended. Then F is removed and E is edited.
void TstDatasetTable::changeLogStates()
{
    Table t(expenseFields());
    for (const char *c : {"A", "B", "C", "D"})
        add(t, QStringLiteral("1"), QString::fromLatin1(c));
    t.mergeChangeLog();
    QVERIFY(!t.hasChanges());

    setAt(t, 1, QStringLiteral("CODIGO"), QStringLiteral("B2")); // B modified
    t.remove(2);                                                  // C deleted
    add(t, QStringLiteral("2"), QStringLiteral("E"));            // E inserted
    add(t, QStringLiteral("2"), QStringLiteral("F"));
    // Removing a row inserted since the last merge drops it outright, with no Deleted change
    // logged.
    t.remove(t.find(QStringLiteral("CODIGO"), QStringLiteral("F"))); // inserted then removed: gone
    // Editing a row that was inserted since the merge keeps it Inserted, now with FICHA 5.
    setAt(t, t.find(QStringLiteral("CODIGO"), QStringLiteral("E")), QStringLiteral("FICHA"), 5); // still inserted

    QVERIFY(t.hasChanges());
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"A", "B2", "D", "E"}));
    QCOMPARE(t.rowState(0), RowState::Original);
    QCOMPARE(t.rowState(1), RowState::Modified);
    QCOMPARE(t.rowState(3), RowState::Inserted);

    // The three changes checked below: B modified with its original and current values, C deleted
    // with its original, and E inserted.
    const QList<Table::Change> changes = t.changes();
    QCOMPARE(changes.size(), 3);
    const int codigo = t.field(QStringLiteral("CODIGO"));
    QCOMPARE(changes[0].state, RowState::Modified);
    QCOMPARE(changes[0].original[codigo].toString(), QStringLiteral("B"));
    QCOMPARE(changes[0].current[codigo].toString(), QStringLiteral("B2"));
    QCOMPARE(changes[1].state, RowState::Deleted);
    QCOMPARE(changes[1].original[codigo].toString(), QStringLiteral("C"));
    QCOMPARE(changes[2].state, RowState::Inserted);
    QCOMPARE(changes[2].current[t.field(QStringLiteral("FICHA"))].toLongLong(), 5);
    // F was appended right after E. The check relies on row ids being handed out in sequence, and
    // expects storage to no longer hold F.
    QVERIFY(!t.storageHasRow(changes[2].rowId + 1)); // F
}

void TstDatasetTable::mergeAndCancel()
{
    Table t(expenseFields());
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    add(t, QStringLiteral("1"), QStringLiteral("B"));
    t.mergeChangeLog();

    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("A2"));
    t.remove(1);
    add(t, QStringLiteral("1"), QStringLiteral("C"));
    // cancelUpdates goes back to the last merge: it undoes the edit, restores B and drops C. Find
    // sees the restored state.
    t.cancelUpdates();
    QVERIFY(!t.hasChanges());
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"A", "B"}));
    QCOMPARE(t.find(QStringLiteral("CODIGO"), QStringLiteral("B")), 1);
    QCOMPARE(t.find(QStringLiteral("CODIGO"), QStringLiteral("C")), -1);

    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("A2"));
    t.remove(1);
    // Merging makes the edit and the removal permanent, so the later cancel has nothing to undo.
    t.mergeChangeLog();
    QVERIFY(!t.hasChanges());
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"A2"}));
    QCOMPARE(t.rowState(0), RowState::Original);
    t.cancelUpdates(); // nothing left to cancel
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"A2"}));
}

// A row edited back to its original values stops counting as a change, whether the same value is
// posted directly or after an intermediate B.
void TstDatasetTable::editBackToOriginalIsNoChange()
{
    Table t(expenseFields());
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    t.mergeChangeLog();
    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("A")); // same value
    QVERIFY(!t.hasChanges());
    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("B"));
    QVERIFY(t.hasChanges());
    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("A"));
    QVERIFY(!t.hasChanges());
}

void TstDatasetTable::orderOnTwoFieldsIsStableTextOrder()
{
    Table t(expenseFields());
    // ficha numbers record insertion order
    add(t, QStringLiteral("2"), QStringLiteral("b"), 1);
    add(t, QStringLiteral("10"), QStringLiteral("a"), 2);
    add(t, QStringLiteral("2"), QStringLiteral("B"), 3);
    add(t, QStringLiteral("2"), QStringLiteral("b"), 4);
    add(t, QString(), QStringLiteral("z"), 5);
    add(t, QStringLiteral("2"), QStringLiteral("9"), 6);
    add(t, QStringLiteral("2"), QStringLiteral("10"), 7);
    // Ties keep insertion order: the two "2"/"b" rows come out as FICHA 1 then 4. "B" (FICHA 3)
    // sorts before both.
    t.setOrder({QStringLiteral("PLANILHA"), QStringLiteral("CODIGO")});
    // empty first; "10" < "2" and "10" < "9" as text; upper case before lower
    QCOMPARE(column(t, QStringLiteral("FICHA")), QStringList({"5", "2", "7", "6", "3", "1", "4"}));
    // An empty order returns the view to insertion order.
    t.setOrder({});
    QCOMPARE(column(t, QStringLiteral("FICHA")), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
}

// With an order set, appendRow returns where the row lands. C sorts before M and takes position 0,
// and X goes to 2. Editing C to Z moves that row id to the end.
void TstDatasetTable::orderFollowsAppendsAndEdits()
{
    Table t(expenseFields());
    t.setOrder({QStringLiteral("CODIGO")});
    QCOMPARE(add(t, QStringLiteral("1"), QStringLiteral("M")), 0);
    QCOMPARE(add(t, QStringLiteral("1"), QStringLiteral("C")), 0);
    QCOMPARE(add(t, QStringLiteral("1"), QStringLiteral("X")), 2);
    const int id = t.rowId(0);
    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("Z"));
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"M", "X", "Z"}));
    QCOMPARE(t.position(id), 2);
    QCOMPARE(t.find(QStringLiteral("CODIGO"), QStringLiteral("X")), 1);
}

// FICHA sorts as a number: -1, 9, 10, 100, where text order would put "10" and "100" before "9".
// The row without a FICHA sorts first.
void TstDatasetTable::integerOrderIsNumeric()
{
    Table t(expenseFields());
    for (int ficha : {10, 9, 100, -1})
        add(t, QStringLiteral("1"), QStringLiteral("A"), ficha);
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    t.setOrder({QStringLiteral("FICHA")});
    QCOMPARE(column(t, QStringLiteral("FICHA")), QStringList({"", "-1", "9", "10", "100"}));
}

// kind indexes the filters built in filters(). expected lists CODIGO in view order, duplicates
// included.
void TstDatasetTable::filters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("equals") << 0 << QStringList({"3.3.90.30", "3.3.90.30"});
    QTest::newRow("prefix") << 1 << QStringList({"3.3.90.30", "3.3.90.39", "3.3.90.30"});
    QTest::newRow("in") << 2 << QStringList({"3.1.90.11", "4.4.90.52"});
    // PLANILHA values holding 's' in any case: Pessoal, Serv and OBRAS.
    QTest::newRow("contains, any case") << 3 << QStringList({"3.1.90.11", "3.3.90.39", "4.4.90.52"});
}

void TstDatasetTable::filters()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    Table t(expenseFields());
    const QString codes[] = {QStringLiteral("3.3.90.30"), QStringLiteral("3.1.90.11"), QStringLiteral("3.3.90.39"),
                             QStringLiteral("4.4.90.52"), QStringLiteral("3.3.90.30")};
    const QString planilhas[] = {QStringLiteral("Mat"), QStringLiteral("Pessoal"), QStringLiteral("Serv"),
                                 QStringLiteral("OBRAS"), QStringLiteral("Mat")};
    for (int i = 0; i < 5; ++i)
        add(t, planilhas[i], codes[i]);
    const QString codigo = QStringLiteral("CODIGO");
    // in() takes a list; the value "9" matches no row and changes nothing.
    const Filter all[] = {
        filters::equals(codigo, QStringLiteral("3.3.90.30")),
        filters::prefix(codigo, QStringLiteral("3.3.")),
        filters::in(codigo, {QStringLiteral("3.1.90.11"), QStringLiteral("4.4.90.52"), QStringLiteral("9")}),
        filters::containsCaseInsensitive(QStringLiteral("PLANILHA"), QStringLiteral("s")),
    };
    t.setFilter(all[kind]);
    QVERIFY(t.filtered());
    QCOMPARE(column(t, codigo), expected);
    // A default Filter clears the filter and shows all five rows again.
    t.setFilter({});
    QCOMPARE(t.rowCount(), 5);
}

// The filter is checked again on each post and append. An edited row that no longer matches leaves
// the view, an append enters only if it matches, and find searches only what the view shows.
void TstDatasetTable::filterFollowsEdits()
{
    Table t(expenseFields());
    add(t, QStringLiteral("1"), QStringLiteral("3.3.1"));
    add(t, QStringLiteral("1"), QStringLiteral("4.4.1"));
    add(t, QStringLiteral("1"), QStringLiteral("3.3.2"));
    t.setFilter(filters::prefix(QStringLiteral("CODIGO"), QStringLiteral("3.3")));
    QCOMPARE(t.rowCount(), 2);
    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("5.5.1")); // leaves the view
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"3.3.2"}));
    add(t, QStringLiteral("1"), QStringLiteral("3.3.0"));
    add(t, QStringLiteral("1"), QStringLiteral("9"));
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"3.3.2", "3.3.0"}));
    QCOMPARE(t.find(QStringLiteral("CODIGO"), QStringLiteral("4.4.1")), -1); // hidden by the filter
    t.setFilter({});
    // Without the filter, 4.4.1 is back at position 1.
    QCOMPARE(t.find(QStringLiteral("CODIGO"), QStringLiteral("4.4.1")), 1);
}

// Row i gets PLANILHA i % 7 and CODIGO C<i>, and sits at position i. So C10 goes with PLANILHA 3,
// since 10 % 7 = 3, and not with 4.
void TstDatasetTable::findAfterAppendsAndEdits()
{
    Table t(expenseFields());
    const QStringList key = {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO")};
    for (int i = 0; i < 1000; ++i)
        add(t, QString::number(i % 7), QStringLiteral("C%1").arg(i), i);
    QCOMPARE(t.find(key, {QStringLiteral("3"), QStringLiteral("C10")}), 10);
    QCOMPARE(t.find(key, {QStringLiteral("4"), QStringLiteral("C10")}), -1);
    // appends after the index exists are found
    for (int i = 1000; i < 1100; ++i)
        add(t, QString::number(i % 7), QStringLiteral("C%1").arg(i), i);
    QCOMPARE(t.find(key, {QString::number(1099 % 7), QStringLiteral("C1099")}), 1099);
    // editing a key field moves the row in the index
    setAt(t, 10, QStringLiteral("CODIGO"), QStringLiteral("NOVO"));
    QCOMPARE(t.find(key, {QStringLiteral("3"), QStringLiteral("C10")}), -1);
    QCOMPARE(t.find(key, {QStringLiteral("3"), QStringLiteral("NOVO")}), 10);
    // The text "10" is converted to an integer before it is compared with FICHA.
    QCOMPARE(t.find(QStringLiteral("FICHA"), QStringLiteral("10")), 10); // value converted to the field type
    t.remove(10);
    QCOMPARE(t.find(key, {QStringLiteral("3"), QStringLiteral("NOVO")}), -1);
    // Removing position 10 moves the row with FICHA 11 up to position 10.
    QCOMPARE(t.find(QStringLiteral("FICHA"), 11), 10);
    // empty fields are found by an empty value
    add(t, QString(), QStringLiteral("SEM"));
    // Both an invalid QVariant and an empty string match the row whose PLANILHA was stored empty.
    QCOMPARE(t.find(key, {QVariant(), QStringLiteral("SEM")}), t.rowCount() - 1);
    QCOMPARE(t.find(key, {QString(), QStringLiteral("SEM")}), t.rowCount() - 1);
}

// find returns the first matching position in the current view. Unordered, that is the Z row
// (FICHA 1); ordered by CODIGO, the A row (FICHA 2) comes first.
void TstDatasetTable::findReturnsFirstPositionInView()
{
    Table t(expenseFields());
    add(t, QStringLiteral("1"), QStringLiteral("Z"), 1);
    add(t, QStringLiteral("1"), QStringLiteral("A"), 2);
    add(t, QStringLiteral("2"), QStringLiteral("M"), 3);
    QCOMPARE(t.find(QStringLiteral("PLANILHA"), QStringLiteral("1")), 0);
    t.setOrder({QStringLiteral("CODIGO")});
    QCOMPARE(t.text(t.find(QStringLiteral("PLANILHA"), QStringLiteral("1")), QStringLiteral("FICHA")),
             QStringLiteral("2"));
}

// PLANILHA holds at most 6 characters. A 7-character search value matches nothing, though
// appending that value would be cut to "123456".
void TstDatasetTable::findNeverMatchesAValueLongerThanTheField()
{
    Table t(expenseFields());
    add(t, QStringLiteral("123456"), QStringLiteral("A"));
    QCOMPARE(t.find(QStringLiteral("PLANILHA"), QStringLiteral("1234567")), -1);
    QCOMPARE(t.find(QStringLiteral("PLANILHA"), QStringLiteral("123456")), 0);
}

// setUniqueKey makes a duplicate key throw on append or post, leaving the rows unchanged. An edit
// that keeps the key passes. A removed row frees its key.
void TstDatasetTable::uniqueKeyViolation()
{
    Table t(expenseFields());
    t.setUniqueKey({QStringLiteral("PLANILHA"), QStringLiteral("CODIGO")});
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    add(t, QStringLiteral("1"), QStringLiteral("B"));
    QCOMPARE(errorOf([&] { add(t, QStringLiteral("1"), QStringLiteral("A")); }), QStringLiteral("Key violation"));
    QCOMPARE(errorOf([&] { setAt(t, 1, QStringLiteral("CODIGO"), QStringLiteral("A")); }),
             QStringLiteral("Key violation"));
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(column(t, QStringLiteral("CODIGO")), QStringList({"A", "B"}));
    setAt(t, 1, QStringLiteral("TIPO"), QStringLiteral("X")); // same key, other field: fine
    t.remove(0);
    add(t, QStringLiteral("1"), QStringLiteral("A")); // its old key is free again
    QCOMPARE(t.rowCount(), 2);
}

// A row id stays with its row when the order changes, while its position moves. A removed row's id
// gives position -1, and rowId with a position out of range throws.
void TstDatasetTable::positionsAndRowIds()
{
    Table t(expenseFields());
    for (const char *c : {"C", "A", "B"})
        add(t, QStringLiteral("1"), QString::fromLatin1(c));
    const int idOfA = t.rowId(1);
    t.setOrder({QStringLiteral("CODIGO")});
    QCOMPARE(t.rowId(0), idOfA);
    QCOMPARE(t.position(idOfA), 0);
    t.remove(0);
    QCOMPARE(t.position(idOfA), -1);
    QCOMPARE(errorOf([&] { t.rowId(5); }).contains(QStringLiteral("out of range")), true);
}

// Random appends, edits, removals, orders and filters, checked against the
// view and the look-ups computed from scratch after every step.
void TstDatasetTable::randomOperationsKeepViewAndIndexExact()
{
    // A fixed seed replays the same steps on every run, so a failure can be reproduced.
    QRandomGenerator random(20170601);
    Table t(expenseFields());
    const QString planilha = QStringLiteral("PLANILHA"), codigo = QStringLiteral("CODIGO");
    auto pick = [&random](int n) { return int(random.bounded(n)); };
    for (int step = 0; step < 3000; ++step) {
        // Out of 20 values: 0–8 append, 9–13 edit, 14–15 remove, 16 order, 17 filter, 18 merge or
        // cancel, 19 look-up. An empty view always appends, since the other operations need a row.
        const int op = pick(20);
        if (op < 9 || t.rowCount() == 0) {
            // PLANILHA from 5 values and CODIGO from 40 give many repeated keys, so find must
            // return the first match in the view.
            add(t, QString::number(pick(5)), QStringLiteral("C%1").arg(pick(40)), step);
        } else if (op < 14) {
            // Edits can put a single digit into CODIGO, which the look-ups below also try.
            setAt(t, pick(t.rowCount()), pick(2) ? codigo : planilha, QString::number(pick(5)));
        } else if (op < 16) {
            t.remove(pick(t.rowCount()));
        } else if (op == 16) {
            const QStringList orders[] = {{}, {codigo}, {planilha, codigo}, {QStringLiteral("FICHA")}};
            t.setOrder(orders[pick(4)]);
        } else if (op == 17) {
            t.setFilter(pick(2) ? Filter() : filters::prefix(codigo, QStringLiteral("C1")));
        } else if (op == 18) {
            pick(2) ? t.mergeChangeLog() : t.cancelUpdates();
        } else {
            // look-ups against a scan of the view
            const QString p = QString::number(pick(5));
            const QString c = pick(2) ? QStringLiteral("C%1").arg(pick(40)) : QString::number(pick(5));
            int expected = -1;
            for (int i = 0; i < t.rowCount() && expected < 0; ++i)
                if (t.text(i, planilha) == p && t.text(i, codigo) == c)
                    expected = i;
            // The scan stops at the first match, so find must agree on the first position, not
            // just on any match.
            QCOMPARE(t.find({planilha, codigo}, {p, c}), expected);
        }
        // the view against one built from scratch
        Table fresh = t;
        // The copy sorted again by the same order must list the same row ids in the same order as
        // t. Then position must give back each index.
        fresh.setOrder(t.order());
        QList<int> ids, freshIds;
        for (int i = 0; i < t.rowCount(); ++i)
            ids.append(t.rowId(i));
        for (int i = 0; i < fresh.rowCount(); ++i)
            freshIds.append(fresh.rowId(i));
        QCOMPARE(ids, freshIds);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(t.position(ids[i]), i);
    }
}

// Appending to the copy leaves the original at one row, and the copy keeps the name. A move
// carries the rows over.
void TstDatasetTable::copyIsIndependent()
{
    Table t(expenseFields(), QStringLiteral("cdsA"));
    add(t, QStringLiteral("1"), QStringLiteral("A"));
    Table copy = t;
    add(copy, QStringLiteral("1"), QStringLiteral("B"));
    QCOMPARE(t.rowCount(), 1);
    QCOMPARE(copy.rowCount(), 2);
    QCOMPARE(copy.name(), QStringLiteral("cdsA"));
    Table moved = std::move(copy);
    QCOMPARE(moved.rowCount(), 2);
    QCOMPARE(copy.rowCount(), 0); // NOLINT: a moved-from table is closed
}

QTEST_APPLESS_MAIN(TstDatasetTable)
#include "tst_dataset_table.moc"
