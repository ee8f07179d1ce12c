#pragma once

#include "generation/Acompanhamento.h"
#include "generation/GeracaoBimestral.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

// The generation window: the accountant chooses the bimester, the file and
// the sheets, and "Gerar Arquivos" runs one generation (GeracaoBimestral).
// The window only holds the controls and shows what the run reports. The
// run works on a thread of its own: the window shows its step, both gauges
// and the elapsed time, and "Cancelar" or Esc stops it with nothing written.
class TfrmGerarBimestral : public QWidget, public geracao::Acompanhamento
{
    Q_OBJECT

public:
    explicit TfrmGerarBimestral(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmGerarBimestral() override;

    // Event handlers.
    void FormShow();
    void btnAbrirClick();
    void btnEntidadeClick();
    void edEmpresaExit();
    void chImprimirClick();
    void btnGeraArqClick();
    // "Verificar Pendências": the check-only run of the chosen bimester.
    void btnPendenciasClick();
    // "Comparar com o Bimestre Anterior", offered after a run: the comparison
    // window of the bimester and entity chosen in the window against the
    // same entity's bimester before, from the history.
    void btnCompararClick();
    // "Indicadores", offered after a run: SIOPE's legal indicators and the
    // checks before sending of the latest kept run of the chosen bimester.
    void btnIndicadoresClick();
    // "Cancelar" (or Esc) during a run: it stops with nothing written.
    void btnCancelarClick();

    // The choices of the controls, as a run takes them.
    geracao::Escolhas escolhas() const;
    // The run itself (not the fix window it opens once it has ended).
    bool emExecucao() const { return m_geracao.emExecucao(); }
    // What the last click on "Gerar Arquivos" returned (none before one).
    std::optional<geracao::GeracaoBimestral::Resultado> ultimoResultado() const { return m_resultado; }

    // Acompanhamento.
    void linhaIniciada(const QString &arquivo) override;
    void linhaSemInformacao() override;
    void linhaConcluida(int quantasLinhas, const QDate &data, int erros) override;
    void limparStatus() override;
    void etapa(const QString &texto) override;
    void gaugeParte(int valor, int maximo) override;
    void gaugeTodos(int valor, int maximo) override;
    void processarEventos() override;
    void focar(Campo campo) override;
    void mostrarNaoImportadas(const ds::Table &lista, const QStringList &titulos) override;
    void imprimirRelatorios(const ds::Table &receitas, const ds::Table &despesas,
                            const QString &ano) override;

    // The status row's state image, as the list shows it (-1: no row).
    int estadoDaLinha(int linha) const;

    QFrame *pTitulo;
    QLabel *lblTitulo;
    QComboBox *cboReferencia;
    QComboBox *cbMesRef;
    QLineEdit *edCaminho;
    QToolButton *btnAbrir;
    QLineEdit *edEmpresa;
    QToolButton *btnEntidade;
    QLabel *lblNome;
    QCheckBox *chReceitas;
    QCheckBox *chDespesas;
    QCheckBox *chImprimir;
    QLabel *lblStatus;
    QTreeWidget *lstStatus;
    QProgressBar *GParte;
    QProgressBar *GTodos;
    QPushButton *btnGeraArq;
    QPushButton *btnPendencias;
    QPushButton *btnComparar;
    QPushButton *btnIndicadores;
    QPushButton *btnCancelar; // shown during a run
    QLabel *lblTempo;         // the run's elapsed time, during it
    QLabel *lblAvisosEnvio; // after a run: how many warnings the checks before sending give
    QTreeWidgetItem *ilst = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // The chosen bimester; 0 after saying that one must be chosen.
    int bimestreEscolhido();
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montar();
    // The run on a thread of its own, with "Cancelar" and the elapsed time;
    // its exception reaches the caller.
    void executarCancelavel(const std::function<void()> &trabalho);
    // What the run reports, shown on the windows' thread in the order sent.
    template <class F>
    void naJanela(F &&f);
    void focarJa(Campo campo);
    void mostrarNaoImportadasJa(const ds::Table &lista, const QStringList &titulos);
    void imprimirRelatoriosJa(const ds::Table &receitas, const ds::Table &despesas, const QString &ano);
    // A report's print preview; with no `arquivoPdf`, a not-importable list
    // (maximised, printed only), otherwise also saved as PDF under that name.
    void mostrarPrevia(report::Report relatorio, const QString &arquivoPdf);

    Tdm &m_dm;
    geracao::GeracaoBimestral m_geracao;
    std::optional<geracao::GeracaoBimestral::Resultado> m_resultado;
    bool m_mostrada = false;
    bool m_emCurso = false; // a run works apart now
    QTimer *m_relogio = nullptr;
    QElapsedTimer m_decorrido;
};
