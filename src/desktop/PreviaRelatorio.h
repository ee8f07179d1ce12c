#pragma once

#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPushButton;
class QToolBar;

namespace desktop {

// The print preview of a report: its pages as they print, page by page or
// zoomed, "Imprimir" to a printer and, where allowed, "Salvar PDF".
class TfrmPreviaRelatorio : public QDialog
{
    Q_OBJECT

public:
    struct Opcoes
    {
        bool maximizada = false; // the not-importable lists open maximised
        bool salvarPdf = false;  // the revenue and expense reports also print to a file
        QString arquivoPdf;      // the name the save dialog suggests ("relatorio-receita.pdf")
    };

    TfrmPreviaRelatorio(report::Report relatorio, const Opcoes &opcoes, QWidget *parent = nullptr);
    ~TfrmPreviaRelatorio() override;

    const report::Report &relatorio() const { return m_relatorio; }
    int paginas() const;
    int paginaAtual() const;

    // Draws every page on `printer` (the preview and "Imprimir").
    bool imprimir(QPrinter &printer);
    // Writes the report to `caminho`; a failure is shown in a box.
    bool salvarPdf(const QString &caminho);

    // Asks where to save the PDF; an empty answer cancels. Replaceable, so
    // that a test answers without a file dialog.
    std::function<QString(const QString &sugestao)> escolherArquivoPdf;

    QPrintPreviewWidget *previa;
    QToolBar *barra;
    QAction *acImprimir;
    QAction *acSalvarPdf; // null when the report is not saved to a file
    QAction *acPrimeira;
    QAction *acAnterior;
    QAction *acProxima;
    QAction *acUltima;
    QAction *acAumentar;
    QAction *acDiminuir;
    QAction *acLargura;
    QAction *acFechar;
    QLabel *lblPagina;

    // The size a preview opens with: most of the screen's working area.
    static QSize tamanhoInicial(const QRect &areaUtil);

private:
    void imprimirNaImpressora();
    void salvarPdfEscolhendo();
    void irPara(int pagina);
    void atualizarPagina();

    report::Report m_relatorio;
    std::unique_ptr<report::Renderer> m_renderer;
    QPrinter m_printer;
    QString m_arquivoPdf;
};

// What a window's "Salvar PDF..." does: asks for a file through the file port
// (dialog `titulo`, `sugestao` in the home folder) and writes `relatorio`
// there; false when cancelled or when it could not be written (said in a box).
bool salvarRelatorioPdf(const report::Report &relatorio, const QString &titulo,
                        const QString &sugestao);
// What a window's "Imprimir..." does: the print preview of `relatorio`.
void visualizarRelatorio(const report::Report &relatorio, QWidget *parent);

// The buttons of a window that shows a report: "Imprimir...", "Salvar PDF..."
// and "Fechar", children of `pai`.
struct BotoesRelatorio
{
    QPushButton *imprimir;
    QPushButton *salvarPdf;
    QPushButton *fechar;
};
BotoesRelatorio botoesRelatorio(QWidget *pai);

} // namespace desktop
