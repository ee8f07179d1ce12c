// The print preview window, driven as the user drives it.
#include "desktop/PreviaRelatorio.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Output.h"
#include "platform/report/TableSource.h"
#include "platform/ui/Ports.h"
#include "platform/ui/ScriptedMessages.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

namespace {

// 60 rows of 10 mm under a 10 mm page header and footer: 4 pages.
report::Report relatorio()
{
    // Rows C0 to C59, so the last page must hold C59.
    ds::Table t({{QStringLiteral("CODIGO"), ds::FieldType::Text, 20}});
    for (int i = 0; i < 60; ++i)
        t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("C%1").arg(i)}});
    const report::Font f{QStringLiteral("Arial"), 10};
    report::Report r;
    r.name = QStringLiteral("Teste");
    r.pageHeader = {10, {report::label(0, 50, 1, QStringLiteral("TITULO"), f)}};
    // The footer's page number prints as "Página n de m", which imprimeNaImpressora finds on the
    // last PDF page.
    r.pageFooter = {10, {report::pageNumber(200, 50, 1, f)}};
    report::Section s;
    s.data = std::make_shared<report::TableSource>(t);
    s.detail = {10, {report::field(0, 50, 1, QStringLiteral("CODIGO"), f)}};
    r.sections << s;
    return r;
}

} // namespace

class TestePrevia : public QObject
{
    Q_OBJECT

    ui::ScriptedMessages m_mensagens;

private Q_SLOTS:
    void initTestCase() { ui::installPorts({&m_mensagens, nullptr, nullptr}); }

    void navegacao()
    {
        // With options {true, false} the window opens maximized and has no acSalvarPdf. salvaPdf
        // shows that {false, true} gives the opposite.
        desktop::TfrmPreviaRelatorio previa(relatorio(), {true, false});
        previa.show();
        QVERIFY(previa.isMaximized());
        QVERIFY(!previa.acSalvarPdf); // the lists are printed only
        QCOMPARE(previa.paginas(), 4);
        // The window's own page count must agree with the QPrintPreviewWidget it wraps.
        QCOMPARE(previa.previa->pageCount(), 4);
        QCOMPARE(previa.lblPagina->text().trimmed(), QStringLiteral("Página 1 de 4"));
        previa.acProxima->trigger();
        QCOMPARE(previa.paginaAtual(), 2);
        QCOMPARE(previa.lblPagina->text().trimmed(), QStringLiteral("Página 2 de 4"));
        previa.acUltima->trigger();
        previa.acProxima->trigger(); // stays on the last page
        QCOMPARE(previa.paginaAtual(), 4);
        previa.acPrimeira->trigger();
        QCOMPARE(previa.paginaAtual(), 1);
    }

    // "Imprimir" draws on the printer the dialog returns: here one that
    // prints to a PDF file.
    void imprimeNaImpressora()
    {
        testsupport::TempFolder pasta;
        desktop::TfrmPreviaRelatorio previa(relatorio(), {false, true});
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pasta.file(QStringLiteral("impresso.pdf")));
        // The printer is passed in directly, so no print dialog opens.
        QVERIFY(previa.imprimir(impressora));
        const QStringList paginas = testsupport::paginasPdf(pasta.file(QStringLiteral("impresso.pdf")));
        QCOMPARE(paginas.size(), 4);
        QVERIFY(paginas.at(3).contains(QStringLiteral("C59")));
        QVERIFY(paginas.at(3).contains(QStringLiteral("Página 4 de 4")));
    }

    void salvaPdf()
    {
        testsupport::TempFolder pasta;
        desktop::TfrmPreviaRelatorio previa(relatorio(), {false, true});
        QVERIFY(!previa.isMaximized());
        QVERIFY(previa.acSalvarPdf);
        const QString arquivo = pasta.file(QStringLiteral("salvo.pdf"));
        // Stands in for the file chooser. It returns the temporary path only when the suggested
        // name ends in the report's name plus ".pdf", and an empty string otherwise.
        previa.escolherArquivoPdf = [&](const QString &sugestao) {
            return sugestao.endsWith(QLatin1String("Teste.pdf")) ? arquivo : QString();
        };
        previa.acSalvarPdf->trigger();
        QCOMPARE(testsupport::paginasPdf(arquivo).size(), 4);

        // A folder that cannot be written: the user is told, nothing else.
        m_mensagens.clear();
        QVERIFY(!previa.salvarPdf(QStringLiteral("/pasta/que/nao/existe/r.pdf")));
        QCOMPARE(m_mensagens.texts(), QStringList{QStringLiteral("Não foi possível gravar o arquivo "
                                                                 "\"/pasta/que/nao/existe/r.pdf\": a pasta não existe.")});

        // A file of the installation (here through a link): refused, kept.
        const QString ini = pasta.file(QStringLiteral("TAVU.INI"));
        os::writeFile(ini, "[TAVU]\r\n");
        // The link points at the protected INI. The refusal must follow the link to its target,
        // and the message names both paths.
        QVERIFY(QFile::link(ini, pasta.file(QStringLiteral("atalho.pdf"))));
        os::setProtectedFiles([ini] { return QStringList{ini}; });
        m_mensagens.clear();
        const bool salvou = previa.salvarPdf(pasta.file(QStringLiteral("atalho.pdf")));
        // The protected list is cleared before the checks, so a failed check does not leave it set
        // for later slots.
        os::setProtectedFiles({});
        QVERIFY(!salvou);
        QCOMPARE(m_mensagens.texts(), QStringList{QStringLiteral("Não foi possível gravar o arquivo \"")
                                                  + pasta.file(QStringLiteral("atalho.pdf")) + QStringLiteral("\": é o arquivo \"")
                                                  + ini + QStringLiteral("\" da instalação e não pode ser substituído.")});
        // The INI keeps its bytes, so nothing was written through the link.
        QCOMPARE(testsupport::conteudo(ini), QByteArray("[TAVU]\r\n"));
    }
};

QTEST_MAIN(TestePrevia)
#include "tst_desktop_previa.moc"
