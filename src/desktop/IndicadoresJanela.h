#pragma once

#include "generation/Indicadores.h"
#include "generation/VerificacoesEnvio.h"
#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace desktop
{

// SIOPE's legal indicators of the latest kept run of a bimester (Indicadores):
// each indicator with its value, limit and situation; the parcels of the one
// chosen; the lines of the file of the parcel chosen; and the checks before
// sending. Printed and saved as PDF through the report engine.
class TfrmIndicadores : public QDialog
{
    Q_OBJECT

  public:
    TfrmIndicadores(geracao::ResultadoIndicadores resultado, QList<geracao::AvisoEnvio> avisos,
                    QWidget *parent = nullptr);
    ~TfrmIndicadores() override;

    report::Report relatorio() const;
    // Asks for a file through the file port and writes the report there;
    // false when cancelled or when it could not be written (said in a box).
    bool salvarPdf();
    void visualizarImpressao();

    QLabel *lblCabecalho;
    QTableView *grdIndicadores;
    QTableView *grdParcelas;
    QTableView *grdLinhas;
    QListWidget *lstAvisos;
    QPushButton *btnImprimir;
    QPushButton *btnSalvarPdf;
    QPushButton *btnFechar;
    QSortFilterProxyModel *filtroParcelas;
    QSortFilterProxyModel *filtroLinhas;

  private:
    void indicadorEscolhido();
    void parcelaEscolhida();

    geracao::ResultadoIndicadores m_resultado;
    ds::Table m_indicadores;
    ds::Table m_parcelas;
    ds::Table m_linhas;
};

// The indicators window of the latest kept run of `bimestre` (of entity
// `empresa` when given) of the installation; why there is none, in a box.
void abrirIndicadores(int bimestre, const QString &empresa, QWidget *parent);

} // namespace desktop
