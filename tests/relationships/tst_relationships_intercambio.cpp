// The relationship exchange files on in-memory datasets: the name given,
// what export writes, the rules of import by kind, and the files refused.
#include "platform/dataset/DataError.h"
#include "platform/dataset/DataPacket.h"
#include "platform/ui/ScriptedFiles.h"
#include "platform/ui/ScriptedMessages.h"
#include "relationships/Intercambio.h"
#include "relationships/Relacionar.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace relacionamento;

namespace
{

// A grid's dataset: the SIOPE code and the accounting code, in this order.
ds::Table grade(const QString &campoCodigo, const QList<QPair<QString, QString>> &linhas)
{
    // Builds a grid with the SIOPE code, the ficha and a code column. An empty SIOPE code becomes
    // null, and fichas are numbered 1, 2, 3… in the order given.
    ds::Table t({{CONTA_SIOPE, ds::FieldType::Text, 30},
                 {QStringLiteral("FICHA"), ds::FieldType::Integer},
                 {campoCodigo, ds::FieldType::Text, 20}});
    int ficha = 0;
    for (const auto &[conta, codigo] : linhas)
        t.appendRow({{CONTA_SIOPE, conta.isEmpty() ? QVariant() : QVariant(conta)},
                     {QStringLiteral("FICHA"), ++ficha},
                     {campoCodigo, codigo}});
    // Merging marks the built rows as already stored. Later, changes() and hasChanges() then see
    // only what the export or import did.
    t.mergeChangeLog();
    return t;
}

// A code relationship file with these (CONTA_SIOPE, CODIGO) records.
ds::Table arquivo(const QList<QPair<QString, QString>> &registros)
{
    ds::Table t({{CONTA_SIOPE, ds::FieldType::Text, 30}, {QStringLiteral("CODIGO"), ds::FieldType::Text, 30}});
    for (const auto &[conta, codigo] : registros)
        t.appendRow({{CONTA_SIOPE, conta}, {QStringLiteral("CODIGO"), codigo}});
    return t;
}

// regras compares null SIOPE codes here as empty strings.
QStringList contas(const ds::Table &t)
{
    QStringList r;
    for (int i = 0; i < t.rowCount(); ++i)
        r << t.text(i, CONTA_SIOPE);
    return r;
}

using Pares = QList<QPair<QString, QString>>;

} // namespace

// init saves the current ports and installs scripted messages and files, leaving the two middle
// ports null. cleanup restores them. The temporary folder lives for the whole class, so the cases
// share it.
class TestIntercambio : public QObject
{
    Q_OBJECT

    ui::ScriptedMessages m_mensagens;
    // Created in each init and deleted in cleanup.
    ui::ScriptedFiles *m_arquivos = nullptr;
    ui::Ports m_anteriores;
    testsupport::TempFolder m_pasta;

  private Q_SLOTS:
    void init()
    {
        m_anteriores = ui::ports();
        m_mensagens.clear();
        m_arquivos = new ui::ScriptedFiles;
        ui::installPorts({&m_mensagens, nullptr, nullptr, m_arquivos});
    }
    void cleanup()
    {
        // The earlier ports are restored before the scripted files object is deleted, so no
        // installed port is left pointing at a deleted object.
        ui::installPorts(m_anteriores);
        delete m_arquivos;
    }

    // ".xml" is not added when the typed name already contains ".xml" in any letter case, even in
    // the middle: "rel.xml.bak" stays as it is. "relxml", with no dot, gets the extension added.
    void nome_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("sem extensão") << "rel" << "rel.xml";
        QTest::newRow("outra extensão") << "rel.txt" << "rel.txt.xml";
        QTest::newRow("xml sem ponto") << "relxml" << "relxml.xml";
        QTest::newRow("maiúsculas") << "REL.XML" << "REL.XML";
        QTest::newRow("misturado") << "rel.XmL" << "rel.XmL";
        QTest::newRow("no meio") << "rel.xml.bak" << "rel.xml.bak";
    }
    void nome()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        const QString pasta = m_pasta.path() + QLatin1Char('/');
        ds::Table t = grade(QStringLiteral("CODRE"), {{"41112", "1112.01.00"}});
        m_arquivos->answer(pasta + digitado);
        // exportar asks for the path through the save dialog and returns the number of records
        // written, here 1. The Destino holds the table, the format, the code field, the SIOPE
        // field and the prefix flag.
        QCOMPARE(exportar({&t, Formato::Codigos, QStringLiteral("CODRE"), CONTA_SIOPE, false}), 1);
        QVERIFY(QFile::exists(pasta + gravado));
        QCOMPARE(m_arquivos->dialogs().size(), 1);
        QVERIFY(m_arquivos->dialogs().first().save);
        QCOMPARE(m_arquivos->dialogs().first().title, QStringLiteral("Exportar Arquivos de Relacionamento"));
        QCOMPARE(m_arquivos->dialogs().first().filter, QStringLiteral("Arquivos de Exportação|*.xml"));
        // The saved path told, after the suite's text.
        QCOMPARE(m_mensagens.texts(),
                 QStringList{QStringLiteral("Exportado Com Sucesso!\r\rArquivo salvo em \"") +
                             QDir::toNativeSeparators(pasta + gravado) + QStringLiteral("\".")});
    }

    // Exactly the two fields, one record per related row in the grid's order.
    void exporta()
    {
        // The first row has no SIOPE code and is skipped, leaving 2 records. Ordering by CATEC
        // puts "3.1.90.13.00" before "3.3.90.30.00", so 31901100 comes first in the file.
        ds::Table t = grade(QStringLiteral("CATEC"),
                            {{"", "3.1.90.11.00"}, {"33903000", "3.3.90.30.00"}, {"31901100", "3.1.90.13.00"}});
        t.setOrder({QStringLiteral("CATEC")});
        const QString caminho = m_pasta.path() + QStringLiteral("/despesa.xml");
        // gravarArquivo writes to the given path with no dialog.
        QCOMPARE(gravarArquivo({&t, Formato::Codigos, QStringLiteral("CATEC"), CONTA_SIOPE, true}, caminho), 2);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const ds::Table lido = ds::packet::fromXml(f.readAll());
        // The file holds only the two fields, each of size 30, with the grid's code column written
        // as CODIGO.
        QCOMPARE(lido.fields().size(), 2);
        QCOMPARE(lido.fields().at(0).name, CONTA_SIOPE);
        QCOMPARE(lido.fields().at(0).size, 30);
        QCOMPARE(lido.fields().at(1).name, QStringLiteral("CODIGO"));
        QCOMPARE(lido.fields().at(1).size, 30);
        QCOMPARE(contas(lido), (QStringList{"31901100", "33903000"}));
        QCOMPARE(lido.text(0, QStringLiteral("CODIGO")), QStringLiteral("3.1.90.13.00"));
    }

    // An export replaces an earlier export, never a packet of another kind:
    // here a field relationship file (FICHA, SIOPE_ID) chosen by mistake,
    // which would be lost if any data packet counted as one of ours.
    void exportaSobreArquivo_data()
    {
        QTest::addColumn<bool>("campos"); // the file there is a field relationship file
        QTest::addColumn<QString>("motivo"); // empty: replaced
        QTest::newRow("exportação anterior de códigos: substituída") << false << QString();
        QTest::newRow("arquivo de relacionamento de campos: mantido")
            << true << "já existe e não é um pacote de dados com os campos CONTA_SIOPE, CODIGO; não será substituído";
    }
    // An existing file is replaced only when it is a packet with the fields CONTA_SIOPE and
    // CODIGO. Otherwise gravarArquivo throws a SaveError with the reason shown, and the file keeps
    // its earlier bytes.
    void exportaSobreArquivo()
    {
        QFETCH(bool, campos);
        QFETCH(QString, motivo);
        const testsupport::TempFolder pasta;
        const QString caminho = pasta.file(QStringLiteral("anterior.xml"));
        ds::Table existente = campos ? ds::Table({{QStringLiteral("FICHA"), ds::FieldType::Integer},
                                                  {QStringLiteral("SIOPE_ID"), ds::FieldType::Integer}})
                                     : arquivo({{"41112", "1112.01.00"}});
        if (campos)
            existente.appendRow({{QStringLiteral("FICHA"), 7}, {QStringLiteral("SIOPE_ID"), 12}});
        ds::packet::save(existente, caminho);
        // The check expects the file on disk to equal toXml of the same table that packet::save
        // wrote.
        const QByteArray antes = ds::packet::toXml(existente);

        ds::Table t = grade(QStringLiteral("CODRE"), {{"41721010500", "1721.01.05"}});
        const Destino d{&t, Formato::Codigos, QStringLiteral("CODRE"), CONTA_SIOPE, false};
        QFile f(caminho);
        // With an empty motivo the write must succeed. Otherwise the catch branch compares the
        // reason and confirms the old file is untouched.
        try {
            QCOMPARE(gravarArquivo(d, caminho), 1);
            QVERIFY2(motivo.isEmpty(), "a packet of other fields was replaced");
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(contas(ds::packet::fromXml(f.readAll())), QStringList{"41721010500"});
        } catch (const ds::SaveError &e) {
            QCOMPARE(e.reason(), motivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), antes);
        }
    }

    // A grid with nothing related exports an empty file, which imports as
    // "Nenhuma Conta..." and changes nothing.
    void vazio()
    {
        // With no related row, exportar still writes the file and reports success, but returns 0.
        // Importing that file returns -1, shows the "Nenhuma Conta" message through an open dialog
        // titled for import, and leaves the grid unchanged.
        ds::Table t = grade(QStringLiteral("CODRE"), {{"", "1112.01.00"}});
        const Destino d{&t, Formato::Codigos, QStringLiteral("CODRE"), CONTA_SIOPE, false};
        const QString caminho = m_pasta.path() + QStringLiteral("/vazio.xml");
        m_arquivos->answer(caminho);
        QCOMPARE(exportar(d), 0);
        m_arquivos->answer(caminho);
        QCOMPARE(importar(d), -1);
        QCOMPARE(m_mensagens.texts(), (QStringList{relacionamento::textoExportado(caminho),
                                                   QStringLiteral("Nenhuma Conta Encontrada para Relacionamento no Arquivo!")}));
        QVERIFY(!m_arquivos->dialogs().at(1).save);
        QCOMPARE(m_arquivos->dialogs().at(1).title, QStringLiteral("Importar Arquivos de Relacionamento"));
        QVERIFY(!t.hasChanges());
    }

    // Without the prefix flag, a record matches an equal code, overwrites an existing SIOPE code,
    // and fills only the first of two rows with the same code. With the prefix flag, a record
    // matches codes that start with it, and only empty rows are filled. For example, "3.3.90"
    // fills "3.3.90.30.00" and "3.3.90.39.00" with 33900000, keeps 33903905, and leaves
    // "3.1.90.11.00" empty.
    void regras_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("prefixo");
        QTest::addColumn<Pares>("linhas");
        QTest::addColumn<Pares>("registros");
        QTest::addColumn<QStringList>("depois");
        QTest::newRow("receita: a primeira de duas fichas do mesmo código")
            << "CODRE" << false << Pares{{"", "1112.01.00"}, {"", "1112.01.00"}, {"", "1112.01.01"}}
            << Pares{{"41112", "1112.01.00"}} << QStringList{"41112", "", ""};
        QTest::newRow("receita: sobrescreve")
            << "CODRE" << false << Pares{{"49999", "1112.01.00"}} << Pares{{"41112", "1112.01.00"}}
            << QStringList{"41112"};
        QTest::newRow("despesa: prefixo, só as vazias")
            << "CATEC" << true
            << Pares{{"", "3.3.90.30.00"}, {"33903905", "3.3.90.39.05"}, {"", "3.3.90.39.00"}, {"", "3.1.90.11.00"}}
            << Pares{{"33900000", "3.3.90"}} << QStringList{"33900000", "33903905", "33900000", ""};
        QTest::newRow("despesa: o primeiro registro vence o seguinte")
            << "CATEC" << true << Pares{{"", "3.3.90.30.00"}}
            << Pares{{"33903000", "3.3.90.30"}, {"33900000", "3.3"}} << QStringList{"33903000"};
        QTest::newRow("dedução: prefixo, só as vazias")
            << "CODRE_REF" << true << Pares{{"", "9510.22.01"}, {"49510", "9510.22.02"}}
            << Pares{{"49512", "9510.22"}} << QStringList{"49512", "49510"};
        QTest::newRow("arquivo de receita na despesa: prefixos")
            << "CATEC" << true << Pares{{"", "1112.01.00.01"}, {"31", "1112.01.00.02"}, {"", "1112.02"}}
            << Pares{{"41112", "1112.01.00"}} << QStringList{"41112", "31", ""};
        QTest::newRow("%, _ e aspas são caracteres")
            << "CATEC" << true << Pares{{"", "3.3.90.30"}, {"", "3_3'1"}, {"", "3%3"}}
            << Pares{{"A", "3_3'"}, {"B", "3%"}, {"C", "3.3%"}} << QStringList{"", "A", "B"};
        QTest::newRow("código vazio e código sem linha: ignorados")
            << "CATEC" << true << Pares{{"", "3.3.90.30"}} << Pares{{"X", ""}, {"", "3.3"}, {"Y", "4.4"}}
            << QStringList{""};
    }
    void regras()
    {
        QFETCH(QString, campo);
        QFETCH(bool, prefixo);
        QFETCH(Pares, linhas);
        QFETCH(Pares, registros);
        QFETCH(QStringList, depois);
        ds::Table t = grade(campo, linhas);
        // aplicarArquivo changes the grid in memory and reports the positions of the rows it
        // changed.
        const QSet<int> alteradas =
            aplicarArquivo({&t, Formato::Codigos, campo, CONTA_SIOPE, prefixo}, arquivo(registros)).alteradas;
        QCOMPARE(contas(t), depois);
        // Only the change log holds them.
        QCOMPARE(int(t.changes().size()), int(alteradas.size()));
        // Cancelling the updates keeps the same row count, which shows the import added no rows.
        t.cancelUpdates();
        QCOMPARE(t.rowCount(), linhas.size());
    }

    // The field file: the first row of the ficha, SIOPE_ID overwritten and
    // nothing else; fields in another order and extra ones are fine.
    void campos()
    {
        // The field file matches rows by FICHA and overwrites only SIOPE_ID. The extra OUTRO field
        // and the record for ficha 999, which has no row, are ignored. DESCRICAOSIOPE keeps
        // "Antigo", and 2 records are applied.
        ds::Table t({{QStringLiteral("SIOPE_ID"), ds::FieldType::Integer},
                     {QStringLiteral("FICHA"), ds::FieldType::Integer},
                     {QStringLiteral("DESCRICAOSIOPE"), ds::FieldType::Text, 200}});
        t.appendRow({{"SIOPE_ID", 4}, {"FICHA", 101}, {"DESCRICAOSIOPE", "Antigo"}});
        t.appendRow({{"FICHA", 102}});
        t.mergeChangeLog();
        const QString caminho = m_pasta.path() + QStringLiteral("/campos.xml");
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"OUTRO\" fieldtype=\"string\" WIDTH=\"5\"/>"
                "<FIELD attrname=\"SIOPE_ID\" fieldtype=\"i4\"/><FIELD attrname=\"FICHA\" fieldtype=\"i4\"/>"
                "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                "<ROW OUTRO=\"x\" SIOPE_ID=\"7\" FICHA=\"101\"/><ROW SIOPE_ID=\"9\" FICHA=\"102\"/>"
                "<ROW SIOPE_ID=\"5\" FICHA=\"999\"/></ROWDATA></DATAPACKET>");
        f.close();
        m_arquivos->answer(caminho);
        // On success importar returns the number of rows changed and shows the success text.
        QCOMPARE(importar(destinoCampos(t)), 2);
        QCOMPARE(m_mensagens.texts(), QStringList{QStringLiteral("Arquivo Importado Com Sucesso!")});
        QCOMPARE(t.value(0, QStringLiteral("SIOPE_ID")).toInt(), 7);
        QCOMPARE(t.value(1, QStringLiteral("SIOPE_ID")).toInt(), 9);
        QCOMPARE(t.text(0, QStringLiteral("DESCRICAOSIOPE")), QStringLiteral("Antigo"));
        QCOMPARE(t.changes().size(), 2);
    }

    // The rejected inputs are a text file that is not XML, XML of another kind, a packet without
    // CODIGO, and a packet cut off in the middle.
    void recusados_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("não é XML") << QByteArray("CONTA_SIOPE;CODIGO\n41112;1112\n");
        QTest::newRow("XML de outra coisa") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
        QTest::newRow("sem CODIGO")
            << QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"CONTA_SIOPE\" fieldtype=\"string\" WIDTH=\"30\"/>"
                          "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW CONTA_SIOPE=\"41112\"/></ROWDATA></DATAPACKET>");
        QTest::newRow("cortado")
            << QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"CONTA_SIOPE\" fieldtype=\"string\" WIDTH=\"30\"/>"
                          "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
                          "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW CONTA_SIOPE=\"41112\" CODIGO=\"1112.01.00\"/>"
                          "<ROW CONTA_");
    }
    void recusados()
    {
        QFETCH(QByteArray, conteudo);
        const QString caminho = m_pasta.path() + QStringLiteral("/ruim.xml");
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        ds::Table t = grade(QStringLiteral("CODRE"), {{"", "1112.01.00"}});
        m_arquivos->answer(caminho);
        // For each of these, importar throws DataError, shows no message and leaves the grid with
        // no changes.
        QVERIFY_THROWS_EXCEPTION(ds::DataError, importar(destino(t)));
        QVERIFY(!t.hasChanges());
        QVERIFY(m_mensagens.texts().isEmpty());
    }

  private:
    // A revenue-style target: exact matches on CODRE, with no prefix rule.
    static Destino destino(ds::Table &t)
    {
        return {&t, Formato::Codigos, QStringLiteral("CODRE"), CONTA_SIOPE, false};
    }
};

QTEST_GUILESS_MAIN(TestIntercambio)
#include "tst_relationships_intercambio.moc"
