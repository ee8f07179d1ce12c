// The XML data packet: what it writes, what it reads back, what it refuses.

#include "platform/dataset/DataPacket.h"
#include "platform/firebird/Decimal.h"
#include "platform/firebird/Windows1252.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace ds;

namespace {

// One field of each type. Text has width 20, Money has width 15 with 2 decimals, and MEMO is Text
// of width 0 holding a 300-character value.
QList<FieldDef> allTypes()
{
    return {{QStringLiteral("TEXTO"), FieldType::Text, 20},
            {QStringLiteral("LETRA"), FieldType::Char, 1},
            {QStringLiteral("NUMERO"), FieldType::Integer},
            {QStringLiteral("REAL"), FieldType::Float},
            {QStringLiteral("VALOR"), FieldType::Money, 15, 2},
            {QStringLiteral("DIA"), FieldType::Date},
            {QStringLiteral("MOMENTO"), FieldType::DateTime},
            {QStringLiteral("ATIVO"), FieldType::Boolean},
            {QStringLiteral("DADOS"), FieldType::Blob},
            {QStringLiteral("MEMO"), FieldType::Text, 0}};
}

// Fills every field of allTypes(). The byte array is given its length of 6 so the embedded zero
// byte is kept. Decimal{-150050, 2} is -1500.50, and the time carries 7 ms so a loss of
// milliseconds would show.
QVariantMap fullRow(const QString &texto)
{
    return {{QStringLiteral("TEXTO"), texto},
            {QStringLiteral("LETRA"), QStringLiteral("S")},
            {QStringLiteral("NUMERO"), -42},
            {QStringLiteral("REAL"), -1500.5},
            {QStringLiteral("VALOR"), QVariant::fromValue(fb::Decimal{-150050, 2})},
            {QStringLiteral("DIA"), QDate(2017, 2, 28)},
            {QStringLiteral("MOMENTO"), QDateTime(QDate(2017, 12, 31), QTime(23, 59, 58, 7))},
            {QStringLiteral("ATIVO"), true},
            {QStringLiteral("DADOS"), QByteArray("\x00\x01\xFF" "bin", 6)},
            {QStringLiteral("MEMO"), QString(QStringLiteral("texto longo, sem limite: ") + QString(300, QLatin1Char('x')))}};
}

// Changes one field through the edit/set/post path, which records the change in the change log.
void setAt(Table &t, int position, const QString &field, const QVariant &value)
{
    Record r = t.edit(position);
    r.set(field, value);
    t.post(r);
}

// Everything a packet keeps: fields, storage rows, states, originals, params.
void compareTables(const Table &actual, const Table &expected)
{
    // Compares the field definitions: name, type, size and decimals, position by position.
    QCOMPARE(actual.fields().size(), expected.fields().size());
    for (int f = 0; f < expected.fields().size(); ++f) {
        QCOMPARE(actual.fields()[f].name, expected.fields()[f].name);
        QCOMPARE(actual.fields()[f].type, expected.fields()[f].type);
        QCOMPARE(actual.fields()[f].size, expected.fields()[f].size);
        QCOMPARE(actual.fields()[f].decimals, expected.fields()[f].decimals);
    }
    // expected may have gaps in storage, such as an inserted row that was later removed. Only the
    // existing row ids are collected, and the reloaded table is expected to hold them renumbered
    // from 0 in the same order.
    QList<int> ids;
    for (int id = 0; id < expected.storageRowCount(); ++id)
        if (expected.storageHasRow(id))
            ids.append(id);
    QCOMPARE(actual.storageRowCount(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        QCOMPARE(actual.storageState(i), expected.storageState(ids[i]));
        // Values of a deleted row are not compared; its state and original still are.
        if (expected.storageState(ids[i]) != RowState::Deleted)
            for (int f = 0; f < expected.fields().size(); ++f)
                QCOMPARE(actual.storageValue(i, f), expected.storageValue(ids[i], f));
        QCOMPARE(actual.storageOriginal(i), expected.storageOriginal(ids[i]));
    }
    QCOMPARE(actual.params(), expected.params());
}

// Returns the DataError message, or "(no error)" when nothing is thrown, so QCOMPARE shows the
// difference as text. Exceptions of other types pass through.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DataError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY returns only from this helper, and the test carries on with no file
    // written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray kHeader = "<?xml version=\"1.0\" standalone=\"yes\"?>\n";

// A fragment of the English texts of Qt, the system or the layer itself.
bool hasEnglish(const QString &message)
{
    // Fragments of English error texts, matched case-insensitively. "row " keeps its trailing
    // blank. Used to check that load errors reach the user fully in Portuguese.
    for (const char *word : {"not found", "cannot", "invalid", "error", "unexpected", "expected", "premature",
                             "unknown", "declared", "without", "row "})
        if (message.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Tests for saving a table to the XML data packet, loading it back, reading packets from other
// writers, and the Portuguese errors given for bad files.
class TstDatasetPacket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheFormat();
    void roundTripWithRowStatesAndAllTypes();
    void textsSurvive_data();
    void textsSurvive();
    void numbersAreShortestText_data();
    void numbersAreShortestText();
    void readsOtherWriters();
    void readsChangedRowsOfOtherWriters();
    void malformed_data();
    void malformed();
    void loadKeepsNameOrderAndFilter();
    void saveReplacesTheFileWhole();
    void saveFailureNamesTheFile();

private:
    // One temporary folder serves every test in this object. Tests use different file names,
    // except the rows of malformed(), which overwrite RUIM.XML each time.
    testsupport::TempFolder m_folder;
};

void TstDatasetPacket::writesTheFormat()
{
    Table t({{QStringLiteral("CODIGO"), FieldType::Text, 20},
             {QStringLiteral("VALOR1"), FieldType::Float},
             {QStringLiteral("VALOR"), FieldType::Money, 15, 2},
             {QStringLiteral("DIA"), FieldType::Date},
             {QStringLiteral("QTD"), FieldType::Integer}});
    // Fields left out of a row are written as absent attributes, not as empty ones.
    t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("A")}, {QStringLiteral("VALOR1"), 1.5}});
    t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("B")}, {QStringLiteral("QTD"), 3}});
    t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("C")}, {QStringLiteral("DIA"), QDate(2017, 1, 5)}});
    // The first three rows become the merged base, so the edits that follow are recorded as
    // changes.
    t.mergeChangeLog();
    setAt(t, 0, QStringLiteral("CODIGO"), QStringLiteral("A2"));
    t.remove(1);
    t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("D")}, {QStringLiteral("VALOR"), QStringLiteral("10.50")}});
    t.setParams({{QStringLiteral("LCID"), QStringLiteral("1046")}});

    // The ROW states read as follows: 1 is the original of a changed row, 8 the changed version, 2
    // deleted, 4 inserted, and an unchanged row has no RowState. CHANGE_LOG reads as triples of
    // row number, base row and state, counting ROWs from 1: "2 1 8" pairs A2 with A, "3 0 2"
    // deletes B, and "5 0 4" inserts D.
    const QByteArray expected = kHeader
        + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
          "<FIELD attrname=\"VALOR1\" fieldtype=\"r8\"/>"
          "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
          "<FIELD attrname=\"DIA\" fieldtype=\"date\"/>"
          "<FIELD attrname=\"QTD\" fieldtype=\"i4\"/>"
          "</FIELDS><PARAMS CHANGE_LOG=\"2 1 8 3 0 2 5 0 4\" LCID=\"1046\"/></METADATA><ROWDATA>\n"
          "<ROW RowState=\"1\" CODIGO=\"A\" VALOR1=\"1.5\"/>\n"
          "<ROW RowState=\"8\" CODIGO=\"A2\" VALOR1=\"1.5\"/>\n"
          "<ROW RowState=\"2\" CODIGO=\"B\" QTD=\"3\"/>\n"
          "<ROW CODIGO=\"C\" DIA=\"20170105\"/>\n"
          "<ROW RowState=\"4\" CODIGO=\"D\" VALOR=\"10.50\"/>\n"
          "</ROWDATA></DATAPACKET>\n";
    QCOMPARE(packet::toXml(t), expected);
}

void TstDatasetPacket::roundTripWithRowStatesAndAllTypes()
{
    // The table gets a name; compareTables does not check it.
    Table t(allTypes(), QStringLiteral("cdsTeste"));
    t.appendRow(fullRow(QStringLiteral("original")));
    t.appendRow(fullRow(QStringLiteral("a mudar")));
    t.appendRow(fullRow(QStringLiteral("a apagar")));
    t.appendRow({{QStringLiteral("TEXTO"), QStringLiteral("quase vazio")}});
    t.mergeChangeLog();
    setAt(t, 1, QStringLiteral("TEXTO"), QStringLiteral("mudado"));
    // A field set to an invalid QVariant is empty and is left out of its row when written.
    setAt(t, 1, QStringLiteral("REAL"), QVariant()); // emptied: absent from its row
    t.remove(2);
    t.appendRow(fullRow(QStringLiteral("novo")));
    // A row inserted and then removed leaves a gap in storage. compareTables expects that gap to
    // be absent after the reload.
    t.appendRow(fullRow(QStringLiteral("novo e removido")));
    t.remove(t.find(QStringLiteral("TEXTO"), QStringLiteral("novo e removido")));
    t.setParams({{QStringLiteral("DEFAULT_ORDER"), QStringLiteral("1")}});

    const QString path = m_folder.file(QStringLiteral("TODOS.XML"));
    packet::save(t, path);
    Table back;
    packet::load(back, path);
    compareTables(back, t);
    // The four visible rows are original, mudado, quase vazio and novo; the deleted row is hidden.
    QCOMPARE(back.rowCount(), 4);
    QCOMPARE(back.rowState(1), RowState::Modified);
    QCOMPARE(back.rowState(3), RowState::Inserted);
    QVERIFY(!back.value(1, QStringLiteral("REAL")).isValid());

    // and the reloaded change log cancels back to the merged state
    back.cancelUpdates();
    QCOMPARE(back.rowCount(), 4);
    QCOMPARE(back.text(1, QStringLiteral("TEXTO")), QStringLiteral("a mudar"));
    QCOMPARE(back.text(2, QStringLiteral("TEXTO")), QStringLiteral("a apagar"));
    QCOMPARE(back.value(2, QStringLiteral("MOMENTO")), QVariant(QDateTime(QDate(2017, 12, 31), QTime(23, 59, 58, 7))));
}

void TstDatasetPacket::textsSurvive_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");
    // Inside the double-quoted attribute, &, <, > and " are escaped, while the single quote is
    // left as is.
    QTest::newRow("markup") << QStringLiteral("a&b<c>\"d\"'e'") << QByteArray("a&amp;b&lt;c&gt;&quot;d&quot;'e'");
    // CR, LF and tab are written as character references. An XML reader would otherwise normalise
    // them to spaces inside an attribute value.
    QTest::newRow("line breaks") << QStringLiteral("um\r\ndois\tfim") << QByteArray("um&#13;&#10;dois&#9;fim");
    QTest::newRow("accents") << QStringLiteral("Dedução Orçamentária") << QStringLiteral("Dedução Orçamentária").toUtf8();
    // A character outside the BMP, two UTF-16 units in QString, is written as plain UTF-8 and read
    // back whole.
    QTest::newRow("outside the BMP") << QStringLiteral("x\U0001F600y") << QStringLiteral("x\U0001F600y").toUtf8();
    QTest::newRow("blanks kept") << QStringLiteral("  dois  ") << QByteArray("  dois  ");
}

void TstDatasetPacket::textsSurvive()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    Table t({{QStringLiteral("T"), FieldType::Text, 40}});
    t.appendRow({{QStringLiteral("T"), text}});
    const QByteArray xml = packet::toXml(t);
    // T is the row's only and last attribute, so its value ends just before "/>".
    QVERIFY2(xml.contains(QByteArray(" T=\"" + written + "\"/>")), xml.constData());
    QCOMPARE(packet::fromXml(xml).text(0, QStringLiteral("T")), text);
}

void TstDatasetPacket::numbersAreShortestText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("tenth") << 0.1 << QByteArray("0.1");
    // The sum needs 17 significant digits to read back as the same double, so it is written in
    // full.
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("amount") << -1500.5 << QByteArray("-1500.5");
    QTest::newRow("whole") << 100000.0 << QByteArray("100000");
    QTest::newRow("cents") << 123456789.12 << QByteArray("123456789.12");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    // Very small values use exponent notation with a two-digit exponent.
    QTest::newRow("tiny") << 1e-7 << QByteArray("1e-07");
    // r8 fields hold amounts: the largest read back are below 10^16 (see malformed()).
    QTest::newRow("huge") << 1.5e15 << QByteArray("1500000000000000");
}

void TstDatasetPacket::numbersAreShortestText()
{
    QFETCH(double, value);
    QFETCH(QByteArray, written);
    Table t({{QStringLiteral("V"), FieldType::Float}});
    t.appendRow({{QStringLiteral("V"), value}});
    const QByteArray xml = packet::toXml(t);
    QVERIFY2(xml.contains(QByteArray(" V=\"" + written + "\"/>")), xml.constData());
    // The double read back must be exactly equal to the one written.
    QCOMPARE(packet::fromXml(xml).value(0, QStringLiteral("V")).toDouble(), value);
}

// A packet as other programs of the suite write it: upper-case attribute
// names, no RowState, small integers, fixed-point amounts, dates, and
// Windows-1252 bytes without an encoding declaration.
void TstDatasetPacket::readsOtherWriters()
{
    // The packet is encoded to Windows-1252. Attribute names come in mixed case, two blanks follow
    // the header, and the second row has a lower-case codigo and no TIPO.
    const QByteArray bytes = fb::toWindows1252(QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD ATTRNAME=\"TIPO\" FIELDTYPE=\"string\" WIDTH=\"30\"/>"
        "<FIELD ATTRNAME=\"CODIGO\" FIELDTYPE=\"string\" WIDTH=\"30\"/>"
        "<FIELD ATTRNAME=\"DESCRICAO\" FIELDTYPE=\"string\" width=\"255\"/>"
        "<FIELD attrname=\"NIVEL\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"32\"/>"
        "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"LOGO\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW TIPO=\"R\" CODIGO=\"4970000000\" DESCRICAO=\"Dedução da Receita\" NIVEL=\"3\" "
        "VALOR=\"1234.56\" DATA=\"20171231\" LOGO=\"AAEC\"/>"
        "<ROW codigo=\"4971\" descricao=\"Sem tipo\"/>"
        "</ROWDATA></DATAPACKET>"));
    // The accented letters make the bytes invalid as UTF-8, so reading them correctly shows the
    // loader takes such bytes as Windows-1252.
    QVERIFY(!QUtf8StringView(bytes.constData(), bytes.size()).isValidUtf8());
    const QString path = m_folder.file(QStringLiteral("SIOPE_RECEITA_2016.XML"));
    writeFile(path, bytes);

    Table t;
    // CODIGO and TIPO are required as declared fields. The second row's missing TIPO is allowed
    // and reads as an invalid value.
    packet::load(t, path, {QStringLiteral("CODIGO"), QStringLiteral("TIPO")});
    QCOMPARE(t.rowCount(), 2);
    QCOMPARE(t.rowState(0), RowState::Original);
    QVERIFY(!t.hasChanges());
    QCOMPARE(t.text(0, QStringLiteral("DESCRICAO")), QStringLiteral("Dedução da Receita"));
    QCOMPARE(t.fields()[t.field(QStringLiteral("DESCRICAO"))].size, 255);
    QCOMPARE(t.fields()[t.field(QStringLiteral("NIVEL"))].type, FieldType::Integer);
    // An i2 field is read as Integer; a fixed field with 2 decimals is read as Money, so "1234.56"
    // becomes Decimal{123456, 2}.
    QCOMPARE(t.value(0, QStringLiteral("NIVEL")).toLongLong(), 3);
    QCOMPARE(t.fields()[t.field(QStringLiteral("VALOR"))].type, FieldType::Money);
    QCOMPARE(t.value(0, QStringLiteral("VALOR")).value<fb::Decimal>(), (fb::Decimal{123456, 2}));
    QCOMPARE(t.value(0, QStringLiteral("DATA")).toDate(), QDate(2017, 12, 31));
    QCOMPARE(t.value(0, QStringLiteral("LOGO")).toByteArray(), QByteArray("\x00\x01\x02", 3));
    QCOMPARE(t.text(1, QStringLiteral("CODIGO")), QStringLiteral("4971"));
    QVERIFY(!t.value(1, QStringLiteral("TIPO")).isValid());
    QCOMPARE(t.find(QStringLiteral("CODIGO"), QStringLiteral("4970000000")), 0);
}

void TstDatasetPacket::readsChangedRowsOfOtherWriters()
{
    // Without CHANGE_LOG a changed row pairs with the original before it;
    // RowState 0 is an unchanged row.
    const QByteArray xml = kHeader
        + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"C\" fieldtype=\"string\" WIDTH=\"5\"/>"
          "</FIELDS><PARAMS/></METADATA><ROWDATA>"
          "<ROW RowState=\"0\" C=\"a\"/><ROW RowState=\"1\" C=\"b\"/><ROW RowState=\"8\" C=\"b2\"/>"
          "<ROW RowState=\"4\" C=\"c\"/></ROWDATA></DATAPACKET>";
    const Table t = packet::fromXml(xml);
    QCOMPARE(t.rowCount(), 3);
    QCOMPARE(t.rowState(0), RowState::Original);
    QCOMPARE(t.rowState(1), RowState::Modified);
    QCOMPARE(t.text(1, QStringLiteral("C")), QStringLiteral("b2"));
    QCOMPARE(t.storageOriginal(t.rowId(1)).value(0).toString(), QStringLiteral("b"));
    QCOMPARE(t.rowState(2), RowState::Inserted);
}

void TstDatasetPacket::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("required");
    QTest::addColumn<QString>("problem");
    const QByteArray fields = "<FIELDS><FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/>"
                              "<FIELD attrname=\"N\" fieldtype=\"i4\"/></FIELDS>";
    // Wraps the field metadata and the rows in a full packet with empty PARAMS, so each row below
    // breaks only one thing.
    auto packet = [&](const QByteArray &metadata, const QByteArray &rows) -> QByteArray {
        return kHeader + "<DATAPACKET Version=\"2.0\"><METADATA>" + metadata + "<PARAMS/></METADATA><ROWDATA>" + rows
               + "</ROWDATA></DATAPACKET>";
    };
    QTest::newRow("not XML") << QByteArray("CODIGO;VALOR\n1;2\n") << QStringList()
                             << "não é um pacote de dados XML válido: o texto não é XML bem formado (linha 1, coluna";
    QTest::newRow("empty") << QByteArray() << QStringList()
                           << "não é um pacote de dados XML válido: o arquivo termina antes do fim do XML";
    // Cutting the packet at 150 bytes ends the text inside the XML, so the error reports the
    // premature end with a line number.
    QTest::newRow("truncated") << packet(fields, "<ROW CODIGO=\"1\"/>").left(150) << QStringList()
                               << "não é um pacote de dados XML válido: o arquivo termina antes do fim do XML (linha";
    QTest::newRow("unclosed tag") << QByteArray(kHeader + "<DATAPACKET><METADATA></DATAPACKET>") << QStringList()
                                  << "não é um pacote de dados XML válido: o texto não é XML bem formado";
    QTest::newRow("wrong root") << QByteArray(kHeader + "<TABELA><ROW/></TABELA>") << QStringList()
                                << "o elemento principal é <TABELA>, e não <DATAPACKET>";
    QTest::newRow("no METADATA") << QByteArray(kHeader + "<DATAPACKET Version=\"2.0\"></DATAPACKET>") << QStringList()
                                 << "falta a descrição dos campos (METADATA)";
    QTest::newRow("rows first") << QByteArray(kHeader + "<DATAPACKET><ROWDATA/><METADATA/></DATAPACKET>")
                                << QStringList() << "as linhas (ROWDATA) vêm antes da descrição dos campos (METADATA)";
    QTest::newRow("no FIELDS") << packet("", "") << QStringList() << "falta a lista de campos (FIELDS)";
    QTest::newRow("unnamed field") << packet("<FIELDS><FIELD fieldtype=\"i4\"/></FIELDS>", "") << QStringList()
                                   << "um campo (FIELD) não tem nome (attrname)";
    QTest::newRow("field twice")
        << packet("<FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/><FIELD attrname=\"x\" fieldtype=\"i4\"/></FIELDS>", "")
        << QStringList() << "o campo 'x' aparece duas vezes";
    QTest::newRow("unknown type")
        << packet("<FIELDS><FIELD attrname=\"X\" fieldtype=\"nested\"/></FIELDS>", "") << QStringList()
        << "o campo 'X' tem o tipo desconhecido 'nested'";
    QTest::newRow("undeclared attribute") << packet(fields, "<ROW CODIGO=\"1\" CODIGOX=\"2\"/>") << QStringList()
                                          << "linha 1: o atributo 'CODIGOX' não é um dos campos declarados";
    QTest::newRow("bad RowState") << packet(fields, "<ROW RowState=\"x\" CODIGO=\"1\"/>") << QStringList()
                                  << "linha 1: estado da linha (RowState) inválido 'x'";
    // Data rows are counted from 1, so the bad N is in the second ROW.
    QTest::newRow("bad number") << packet(fields, "<ROW CODIGO=\"1\"/><ROW N=\"dois\"/>") << QStringList()
                                << "linha 2, campo 'N': valor inválido 'dois'";
    // Amounts that read as numbers but would sum and print as 0,00.
    const QByteArray valor = "<FIELDS><FIELD attrname=\"VALOR1\" fieldtype=\"r8\"/></FIELDS>";
    // Each of these reads as a number but is refused as out of range. 1e308 lies far above the
    // values below 10^16 that r8 amounts are expected to hold.
    for (const char *texto : {"nan", "inf", "-inf", "1e308"})
        QTest::newRow(texto) << packet(valor, QByteArray("<ROW VALOR1=\"") + texto + "\"/>") << QStringList()
                             << QStringLiteral("linha 1, campo 'VALOR1': valor fora do intervalo aceito '%1'")
                                    .arg(QLatin1String(texto));
    QTest::newRow("unreadable amount") << packet(valor, "<ROW VALOR1=\"abc\"/>") << QStringList()
                                       << "linha 1, campo 'VALOR1': valor inválido 'abc'";
    QTest::newRow("changed row alone") << packet(fields, "<ROW RowState=\"8\" CODIGO=\"1\"/>") << QStringList()
                                       << "linha 1: linha alterada sem a linha original";
    // The file declares CODIGO and N, but the caller requires CHAVE as well, so the load is
    // refused.
    QTest::newRow("missing required field") << packet(fields, "<ROW CODIGO=\"1\"/>")
                                            << QStringList({"CODIGO", "CHAVE"})
                                            << "não pode ser usado: falta o campo \"CHAVE\".";
}

void TstDatasetPacket::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, required);
    QFETCH(QString, problem);
    const QString path = m_folder.file(QStringLiteral("RUIM.XML"));
    writeFile(path, bytes);

    // The table holds a merged row with a pending change and an order. The copy in before lets the
    // test check that a failed load changes none of this.
    Table t({{QStringLiteral("CODIGO"), FieldType::Text, 20}, {QStringLiteral("CHAVE"), FieldType::Text, 30}},
            QStringLiteral("cdsLista"));
    t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("keep")}});
    t.mergeChangeLog();
    setAt(t, 0, QStringLiteral("CHAVE"), QStringLiteral("#"));
    t.setOrder({QStringLiteral("CODIGO")});
    const Table before = t;

    const QString message = errorOf([&] { packet::load(t, path, required); });
    // Every load error starts by naming the file in quotes, then gives the problem from the data
    // row, with no English fragments.
    QVERIFY2(message.startsWith(QStringLiteral("O arquivo \"") + path + QStringLiteral("\" ")), qPrintable(message));
    QVERIFY2(message.contains(problem), qPrintable(message));
    QVERIFY2(!hasEnglish(message), qPrintable(message));
    compareTables(t, before);
    QCOMPARE(t.rowState(0), RowState::Modified);
    QCOMPARE(t.order(), before.order());
}

void TstDatasetPacket::loadKeepsNameOrderAndFilter()
{
    Table source({{QStringLiteral("CODIGO"), FieldType::Text, 20}});
    for (const char *c : {"3", "1", "2", "10"})
        source.appendRow({{QStringLiteral("CODIGO"), QString::fromLatin1(c)}});
    const QString path = m_folder.file(QStringLiteral("ORDEM.XML"));
    packet::save(source, path);

    // A named table with no fields, and with an order and a filter, is loaded from a file. It
    // keeps its name, order and filter and takes its fields from the file.
    Table t({}, QStringLiteral("cdsLog"));
    t.setOrder({QStringLiteral("CODIGO")});
    t.setFilter(filters::in(QStringLiteral("CODIGO"), {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("3")}));
    packet::load(t, path);
    QCOMPARE(t.name(), QStringLiteral("cdsLog"));
    QStringList codes;
    for (int p = 0; p < t.rowCount(); ++p)
        codes.append(t.text(p, QStringLiteral("CODIGO")));
    // Text order puts "10" before "3", and the filter drops "2".
    QCOMPARE(codes, QStringList({"1", "10", "3"}));

    // an order on a field the file lacks is refused, naming the file
    Table other({{QStringLiteral("PLANILHA"), FieldType::Text, 6}});
    other.setOrder({QStringLiteral("PLANILHA")});
    // An order on a field the file does not have is refused with the same wording as a missing
    // required field.
    QCOMPARE(errorOf([&] { packet::load(other, path); }),
             QStringLiteral("O arquivo \"") + path + QStringLiteral("\" não pode ser usado: falta o campo \"PLANILHA\"."));
}

void TstDatasetPacket::saveReplacesTheFileWhole()
{
    QDir folder(m_folder.path());
    // A separate subfolder, so the file listing below sees only this test's files.
    QVERIFY(folder.mkdir(QStringLiteral("salvar")) && folder.cd(QStringLiteral("salvar")));
    const QString path = folder.filePath(QStringLiteral("IMPORTAR_DESPESA_SIOPE.XML"));
    Table big({{QStringLiteral("CODIGO"), FieldType::Text, 20}});
    for (int i = 0; i < 500; ++i)
        big.appendRow({{QStringLiteral("CODIGO"), QString::number(i)}});
    // 500 rows are saved first, then an empty table at the same path. The file must then hold
    // exactly the empty packet, with no tail left from the longer content.
    packet::save(big, path);
    Table empty({{QStringLiteral("CODIGO"), FieldType::Text, 20}});
    packet::save(empty, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), packet::toXml(empty));
    // Hidden files are listed too, so any temporary file left beside the target would show up.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
             QStringList({"IMPORTAR_DESPESA_SIOPE.XML"})); // no temporary file left
}

void TstDatasetPacket::saveFailureNamesTheFile()
{
    // The parent folder does not exist, so the save fails and the message names the full path.
    const QString path = m_folder.file(QStringLiteral("NAO_EXISTE/ARQUIVO.XML"));
    Table t({{QStringLiteral("CODIGO"), FieldType::Text, 20}});
    const QString message = errorOf([&] { packet::save(t, path); });
    QCOMPARE(message, QStringLiteral("Não foi possível gravar o arquivo \"") + path + QStringLiteral("\": a pasta não existe."));
    const QString missing = m_folder.file(QStringLiteral("NENHUM.XML"));
    QCOMPARE(errorOf([&] { packet::load(t, missing); }),
             QStringLiteral("Não foi possível ler o arquivo \"") + missing + QStringLiteral("\": o arquivo não existe."));
    // Loading a path that is a folder gets its own message.
    QCOMPARE(errorOf([&] { packet::load(t, m_folder.path()); }),
             QStringLiteral("Não foi possível ler o arquivo \"") + m_folder.path() + QStringLiteral("\": é uma pasta."));
}

// No QCoreApplication is created; these tests need none.
QTEST_APPLESS_MAIN(TstDatasetPacket)
#include "tst_dataset_packet.moc"
