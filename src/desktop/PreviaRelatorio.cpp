/*
 * Shows a report in a print preview dialog and provides the helpers other windows use to print or
 * save a report. The dialog keeps the report, a Renderer built from it and a high-resolution
 * QPrinter set to the report's page layout. The preview widget draws through imprimir, which hands
 * the printer to the renderer. Toolbar actions move between pages through irPara, which clamps the
 * page and refreshes the label; they also zoom, print through a printer dialog, or save a PDF
 * through the replaceable escolherArquivoPdf. The free functions give other windows the same save,
 * preview and button set.
 */
#include "desktop/PreviaRelatorio.h"

#include "desktop/CursorNormal.h"
#include "desktop/QtFiles.h"
#include "platform/ui/Ports.h"

#include <QDir>

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace desktop {

TfrmPreviaRelatorio::TfrmPreviaRelatorio(report::Report relatorio, const Opcoes &opcoes, QWidget *parent)
    : QDialog(parent), m_relatorio(std::move(relatorio)), m_printer(QPrinter::HighResolution),
      m_arquivoPdf(opcoes.arquivoPdf)
{
    setObjectName(QStringLiteral("TfrmPreviaRelatorio"));
    setWindowTitle(QStringLiteral("Visualização de Impressão - ") + m_relatorio.name);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Built from m_relatorio, after the move, so it works on the dialog's own report. paginas()
    // and imprimir read it, and the constructor's final atualizarPagina already calls paginas().
    m_renderer = std::make_unique<report::Renderer>(m_relatorio);
    m_printer.setPageLayout(m_relatorio.page);
    m_printer.setDocName(m_relatorio.name);

    // The default answer comes from the file port's save dialog with a PDF filter. A test can
    // assign another function after construction.
    escolherArquivoPdf = [](const QString &sugestao) {
        return ui::saveFileName(QStringLiteral("Salvar Relatório em PDF"), QStringLiteral("Arquivo PDF|*.pdf"),
                                sugestao);
    };

    previa = new QPrintPreviewWidget(&m_printer, this);
    previa->setObjectName(QStringLiteral("previa"));
    previa->setViewMode(QPrintPreviewWidget::SinglePageView);
    previa->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // The preview draws through imprimir, so the previewed pages and the printed pages come from
    // the same renderer.
    connect(previa, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) { imprimir(*p); });
    connect(previa, &QPrintPreviewWidget::previewChanged, this, [this] { atualizarPagina(); });

    barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    acImprimir = barra->addAction(QStringLiteral("&Imprimir"), this, [this] { imprimirNaImpressora(); });
    acSalvarPdf = nullptr;
    // acSalvarPdf stays null unless Opcoes.salvarPdf is set, which is why the shortcut code below
    // checks it first.
    if (opcoes.salvarPdf)
        acSalvarPdf = barra->addAction(QStringLiteral("&Salvar PDF"), this, [this] { salvarPdfEscolhendo(); });
    barra->addSeparator();
    acPrimeira = barra->addAction(QStringLiteral("|<"), this, [this] { irPara(1); });
    // From page 1 this asks for page 0, which irPara clamps back to 1. The > action past the last
    // page is clamped the same way.
    acAnterior = barra->addAction(QStringLiteral("<"), this, [this] { irPara(previa->currentPage() - 1); });
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    barra->addWidget(lblPagina);
    acProxima = barra->addAction(QStringLiteral(">"), this, [this] { irPara(previa->currentPage() + 1); });
    acUltima = barra->addAction(QStringLiteral(">|"), this, [this] { irPara(paginas()); });
    barra->addSeparator();
    acAumentar = barra->addAction(QStringLiteral("A&umentar"), previa, [this] { previa->zoomIn(); });
    acDiminuir = barra->addAction(QStringLiteral("&Diminuir"), previa, [this] { previa->zoomOut(); });
    acLargura = barra->addAction(QStringLiteral("&Largura da Página"), previa, [this] { previa->fitToWidth(); });
    barra->addSeparator();
    acFechar = barra->addAction(QStringLiteral("&Fechar"), this, &QDialog::reject);
    // Every button has its key; the tooltip names it.
    if (acSalvarPdf) {
        // A tool bar's button has no access key of its own.
        acSalvarPdf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        // The tooltip reads the shortcut back in native text, so it shows the key in the
        // platform's own notation.
        acSalvarPdf->setToolTip(QStringLiteral("Salvar PDF (") +
                                acSalvarPdf->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    const std::pair<QAction *, QKeySequence> teclas[] = {
        {acImprimir, QKeySequence::Print},
        {acPrimeira, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {acAnterior, QKeySequence(Qt::Key_PageUp)},
        {acProxima, QKeySequence(Qt::Key_PageDown)},
        {acUltima, QKeySequence(Qt::CTRL | Qt::Key_End)},
        {acAumentar, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {acDiminuir, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {acLargura, QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    for (const auto &[acao, tecla] : teclas)
        acao->setShortcut(tecla);
    const std::pair<QAction *, const char16_t *> dicas[] = {
        {acImprimir, u"Imprimir"},           {acPrimeira, u"Primeira página"},
        {acAnterior, u"Página anterior"},    {acProxima, u"Próxima página"},
        {acUltima, u"Última página"},        {acAumentar, u"Aumentar"},
        {acDiminuir, u"Diminuir"},           {acLargura, u"Largura da Página"},
    };
    // These tooltips are built only after the loop above has set the shortcuts, because each one
    // reads its action's shortcut back.
    for (const auto &[acao, dica] : dicas)
        acao->setToolTip(QString::fromUtf16(dica) + QStringLiteral(" (")
                         + acao->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(previa);
    // The starting size comes from the parent's screen, else the primary screen. With no screen at
    // all, a 1024×768 area is assumed.
    const QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(tamanhoInicial(tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768)));
    // Maximising after the resize keeps the computed size as the normal size the window returns
    // to.
    if (opcoes.maximizada)
        setWindowState(windowState() | Qt::WindowMaximized);
    // Fills the page label right away instead of waiting for the preview's first previewChanged.
    atualizarPagina();
}

TfrmPreviaRelatorio::~TfrmPreviaRelatorio() = default;

// Caps 1100×750 by the working area minus the frame allowance. A 1280×720 area leaves 1240×640,
// giving 1100×640. The 1024×768 fallback leaves 984×688, which is used as is.
QSize TfrmPreviaRelatorio::tamanhoInicial(const QRect &areaUtil)
{
    // Room for the window's frame and title bar within the working area.
    const QSize folga(40, 80);
    return QSize(1100, 750).boundedTo(areaUtil.size() - folga);
}

int TfrmPreviaRelatorio::paginas() const
{
    // The page count comes from the renderer, not from the preview widget.
    return m_renderer->pageCount();
}

int TfrmPreviaRelatorio::paginaAtual() const
{
    return previa->currentPage();
}

bool TfrmPreviaRelatorio::imprimir(QPrinter &printer)
{
    return m_renderer->print(printer);
}

bool TfrmPreviaRelatorio::salvarPdf(const QString &caminho)
{
    QString erro;
    // On failure, the error text filled in by savePdf is shown as a warning, but only if a message
    // port is set. Without one, the false result is the only sign of the failure.
    if (report::savePdf(m_relatorio, caminho, &erro))
        return true;
    if (ui::MessagePort *m = ui::ports().messages)
        m->warn(erro);
    return false;
}

void TfrmPreviaRelatorio::imprimirNaImpressora()
{
    // A fresh printer gets the report's page layout and name, so settings chosen in the print
    // dialog apply to this print only. m_printer keeps its own settings.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(m_relatorio.page);
    impressora.setDocName(m_relatorio.name);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // Cancelling the dialog prints nothing. The result of imprimir is not checked here.
    if (dialogo.exec() == QDialog::Accepted)
        imprimir(impressora);
}

void TfrmPreviaRelatorio::salvarPdfEscolhendo()
{
    // A bare name: the dialog starts in the folder of the last PDF saved.
    const QString sugestao = m_arquivoPdf.isEmpty() ? m_relatorio.name + QStringLiteral(".pdf") : m_arquivoPdf;
    // With no arquivoPdf in Opcoes, a report named Receita suggests Receita.pdf.
    const QString caminho = escolherArquivoPdf(sugestao);
    // An empty path means the user cancelled, so nothing is written. The confirmation runs only
    // after a successful write.
    if (!caminho.isEmpty() && salvarPdf(caminho))
        confirmarArquivoSalvo(caminho);
}

void TfrmPreviaRelatorio::irPara(int pagina)
{
    // The page is clamped to 1..paginas(): with 5 pages, 0 becomes 1 and 6 becomes 5. With no
    // pages the result is 1. The label is refreshed here as well.
    previa->setCurrentPage(qBound(1, pagina, paginas()));
    atualizarPagina();
}

void TfrmPreviaRelatorio::atualizarPagina()
{
    // A current page below 1 is shown as 1, so a report without pages reads " Página 1 de 0 ".
    lblPagina->setText(QStringLiteral(" Página %1 de %2 ").arg(qMax(1, previa->currentPage())).arg(paginas()));
}

bool salvarRelatorioPdf(const report::Report &relatorio, const QString &titulo,
                        const QString &sugestao)
{
    // Unlike the dialog, this places the suggested name in the home folder. A cancelled dialog
    // returns false without any message.
    const QString caminho = ui::saveFileName(titulo, QStringLiteral("Arquivo PDF|*.pdf"),
                                             QDir::home().filePath(sugestao));
    if (caminho.isEmpty())
        return false;
    QString erro;
    if (report::savePdf(relatorio, caminho, &erro)) {
        confirmarArquivoSalvo(caminho);
        return true;
    }
    if (ui::MessagePort *m = ui::ports().messages)
        m->warn(erro);
    return false;
}

void visualizarRelatorio(const report::Report &relatorio, QWidget *parent)
{
    const CursorNormal cursor;
    // The braces set maximizada to false and salvarPdf to true, with no file name. Previews opened
    // this way therefore always offer Salvar PDF and suggest the report's name.
    TfrmPreviaRelatorio previa(relatorio, {false, true}, parent);
    previa.exec();
}

BotoesRelatorio botoesRelatorio(QWidget *pai)
{
    // Each button is created as a child of pai, which owns it. The object names let the buttons be
    // looked up by name.
    const auto botao = [pai](const QString &texto, const QString &nome) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(nome);
        return b;
    };
    return {botao(QStringLiteral("&Imprimir..."), QStringLiteral("btnImprimir")),
            botao(QStringLiteral("&Salvar PDF..."), QStringLiteral("btnSalvarPdf")),
            botao(QStringLiteral("&Fechar"), QStringLiteral("btnFechar"))};
}

} // namespace desktop
