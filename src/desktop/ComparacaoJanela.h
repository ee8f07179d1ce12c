#pragma once

#include "generation/ComparacaoBimestres.h"
#include "platform/report/Report.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace desktop
{

class ModeloTabela;

// What changed between two kept runs (ComparacaoBimestres): the lines'
// values in both and the difference, sortable, with a filter for the values
// that fell, and the totals per sheet and revenue group; printed and saved
// as PDF through the report engine.
class TfrmComparacao : public QDialog
{
    Q_OBJECT

  public:
    explicit TfrmComparacao(geracao::Comparacao comparacao, QWidget *parent = nullptr);
    ~TfrmComparacao() override;

    // The report of what the grid shows (all values, or those that fell).
    report::Report relatorio() const;
    // Asks for a file through the file port and writes the report there;
    // false when cancelled or when it could not be written (said in a box).
    bool salvarPdf();
    void visualizarImpressao();

    QLabel *lblAnterior;
    QLabel *lblAtual;
    QLabel *lblAvisos;
    QCheckBox *chSomenteQuedas;
    QTableView *grdLinhas;
    QTableView *grdTotais;
    QLabel *lblResumo;
    QPushButton *btnImprimir;
    QPushButton *btnSalvarPdf;
    QPushButton *btnFechar;
    QSortFilterProxyModel *filtroLinhas;

  private:
    void filtrar();

    geracao::Comparacao m_comparacao;
    ds::Table m_linhas;
    ds::Table m_totais;
};

} // namespace desktop
