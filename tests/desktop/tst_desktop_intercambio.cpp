// The export and import buttons of both relationship windows, driven
// offscreen with the scripted file dialogs and boxes on a sample
// installation: a file exported from the current year's tab imported into
// the following year's, kept pending until the tab-change question saves
// it; the fields of the fichas exported, cleared and imported back.
#include "ApoioDesktop.h"

#include "desktop/QtFiles.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"
#include "relationships/Intercambio.h"
#include "platform/ui/ScriptedFiles.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

class TestIntercambioJanelas : public QObject
{
    Q_OBJECT

    static QStringList contas(fb::Connection &c)
    {
        c.ensureOpen();
        QStringList r;
        for (const QList<QVariant> &l :
             c.query(QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS WHERE FICHA IN (1, 7) ORDER BY FICHA")).rows)
            r << l.first().toString();
        return r;
    }

  private Q_SLOTS:
    // The dialogs' filter as Qt writes it.
    void filtro()
    {
        QCOMPARE(desktop::QtFiles::filtroQt(QStringLiteral("Arquivos de Exportação|*.xml")),
                 QStringLiteral("Arquivos de Exportação (*.xml)"));
        QCOMPARE(desktop::QtFiles::filtroQt(QStringLiteral("Texto|*.txt;*.csv|Todos|*")),
                 QStringLiteral("Texto (*.txt *.csv);;Todos (*)"));
    }

    void relacionar()
    {
        ApoioDesktop apoio;
        ui::ScriptedFiles arquivos;
        ui::installPorts({&apoio.mensagens, &apoio.janelas, &apoio.espera, &arquivos});
        Tdm &dm = apoio.conectar();
        dm.ConexaoSeg.ensureOpen();
        dm.ConexaoSeg.execute(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL"));
        const QString nome = apoio.pasta.path() + QStringLiteral("/receita");

        TFRelacionar j(dm, relacionamento::Tipo::Receita);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        apoio.mensagens.clear();
        arquivos.answer(nome);
        QTest::mouseClick(j.BntExportar, Qt::LeftButton);
        QVERIFY(QFile::exists(nome + QStringLiteral(".xml")));
        QCOMPARE(apoio.mensagens.texts(),
                 QStringList{relacionamento::textoExportado(nome + QStringLiteral(".xml"))});

        j.pcReceita->setCurrentIndex(1);
        QCOMPARE(j.exercicioVisivel(), relacionamento::Exercicio::Seguinte);
        arquivos.answer(nome + QStringLiteral(".xml"));
        QTest::mouseClick(j.BntImportar, Qt::LeftButton);
        QCOMPARE(arquivos.dialogs().size(), 2);
        QCOMPARE(arquivos.dialogs().at(1).title, QStringLiteral("Importar Arquivos de Relacionamento"));
        // The sample's code outside the list (a warning of the run) is one F2
        // refuses: the import refuses it too, and says so.
        QCOMPARE(apoio.mensagens.last().text,
                 QStringLiteral("Arquivo Importado Com Sucesso!\r\n\r\nRegistros não aplicados:\r\nRegistro 7 "
                                "(\"1699.01.00\" -> \"41699010000\"): O código \"41699010000\" não está na lista de "
                                "códigos do SIOPE (SIOPE_RECEITA_2016.XML)."));
        QVERIFY(j.lblPendentes->text().contains(QStringLiteral("alterações pendentes")));
        QCOMPARE(j.gradeVisivel()->currentIndex().row(), 0);
        // Only the change log holds them.
        QCOMPARE(contas(dm.ConexaoSeg), (QStringList{"", ""}));

        // Leaving the tab asks; Yes stores them.
        apoio.mensagens.answer(ui::Button::Yes);
        j.pcReceita->setCurrentIndex(0);
        QVERIFY(apoio.mensagens.texts().contains(
            QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?")));
        QCOMPARE(contas(dm.ConexaoSeg), (QStringList{"41112010000", "41721010500"}));
        j.reject();
    }

    void campos()
    {
        ApoioDesktop apoio;
        ui::ScriptedFiles arquivos;
        ui::installPorts({&apoio.mensagens, &apoio.janelas, &apoio.espera, &arquivos});
        Tdm &dm = apoio.conectar();
        const QVariant campo104 = apoio.siopeIdNoBanco(104);
        QVERIFY(campo104.isValid());
        const QString nome = apoio.pasta.path() + QStringLiteral("/campos.Xml");

        TFRelacionaSIOPE w(dm);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        arquivos.answer(nome);
        QTest::mouseClick(w.BntExportar, Qt::LeftButton);
        QVERIFY(QFile::exists(nome));
        QCOMPARE(arquivos.dialogs().first().filter, QStringLiteral("Arquivos de Exportação|*.xml"));

        w.LimparTodos1Click();
        w.BitSalvarClick();
        QVERIFY(!apoio.siopeIdNoBanco(104).isValid());

        // A file without SIOPE_ID: the error handler says so, nothing changes.
        const QString ruim = apoio.pasta.path() + QStringLiteral("/ruim.xml");
        QFile f(ruim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"FICHA\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
                "<ROWDATA><ROW FICHA=\"104\"/></ROWDATA></DATAPACKET>");
        f.close();
        apoio.mensagens.clear();
        arquivos.answer(ruim);
        QTest::mouseClick(w.BntImportar, Qt::LeftButton);
        QCOMPARE(apoio.mensagens.boxes().size(), 1);
        QVERIFY2(apoio.mensagens.last().text.contains(QStringLiteral("não é um arquivo de relacionamento")),
                 qPrintable(apoio.mensagens.last().text));
        QVERIFY(!w.dados().pendentes());

        apoio.mensagens.clear();
        arquivos.answer(nome);
        QTest::mouseClick(w.BntImportar, Qt::LeftButton);
        QCOMPARE(apoio.mensagens.texts(), QStringList{QStringLiteral("Arquivo Importado Com Sucesso!")});
        QVERIFY(w.dados().pendentes());
        QVERIFY(!apoio.siopeIdNoBanco(104).isValid());

        // The close question covers the imported fields.
        apoio.mensagens.answer(ui::Button::Yes);
        w.BitFecharClick();
        QCOMPARE(apoio.mensagens.boxes().at(1).text,
                 QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?"));
        QCOMPARE(apoio.siopeIdNoBanco(104), campo104);
    }
};

QTEST_MAIN(TestIntercambioJanelas)
#include "tst_desktop_intercambio.moc"
