#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBox;
class QToolButton;
class Tdm;
class TfrmGerarBimestral;
class TFRelacionaSIOPE;

// The main window: an MDI frame that holds at most one child window (the
// generation window or the expense-field relationship window), the
// parameter and relationship menus, and a status bar with the fiscal year,
// the entity, the version and the user.
class TfrmPrincipalSIOPE2017 : public QMainWindow
{
    Q_OBJECT

public:
    static const QString CAPTION;

    TfrmPrincipalSIOPE2017(Tdm &dm, const QString &usuario, QWidget *parent = nullptr);
    ~TfrmPrincipalSIOPE2017() override;

    // Opens the window that `criar` makes as the single, maximised child of
    // the frame, closing and destroying the child open now (a child that
    // refuses to close, such as a running generation, keeps its place and
    // nothing opens). Returns the new child, or nullptr.
    QWidget *ABRE(const std::function<QWidget *()> &criar);
    template <class T>
    void ABRE(QPointer<T> &Reference, const std::function<T *()> &criar)
    {
        if (QWidget *filho = ABRE([&]() -> QWidget * { return criar(); }))
            Reference = static_cast<T *>(filho);
    }

    // Shows the frame maximised. Its normal size is the screen's working
    // area too, so that a window manager that maps it before it honours the
    // maximised state (or ignores it) still shows it whole.
    void mostrarMaximizada();

    // For a child that closes itself: when it is the visible active child,
    // as the exit button; otherwise it is simply closed.
    void FECHA_FORM(QWidget *janela);

    // The visible child window (the widget inside its frame), or nullptr.
    QWidget *filhoAtivo() const;
    int quantidadeDeFilhos() const;

    // Event handlers.
    void FormShow();
    void SpeedButton1Click();
    void spGeraClick();
    void SelecioneosVinculosqueDesejaUtilizar1Click();
    void N2Click();
    void ConfiguraodaFuno365CrechePrEscola1Click();
    void RelacionamentodaReceitaAdmDireta1Click();
    void RelacionamentodaReceitadeDeduoAdmDireta1Click();
    void RelacionamentodaDespesaAdmDireta1Click();
    void este1Click();

    // The text of a status bar panel (0 fiscal year, 1 entity, 2 version, 3 user).
    QString painel(int indice) const;

    // The caption when "SIOPE_TAVU8.EXE" is beside the program: the date
    // of the module's program file and the version.
    static QString captionAtualizado(const QDateTime &atualizado, const QString &versao);

    QToolButton *SpeedButton1;
    QToolBox *RzGroupBar1;
    QToolButton *spGera;
    QWidget *pcenter;
    QMdiArea *mdiArea;
    QAction *SelecioneosVinculosqueDesejaUtilizar1;
    QAction *N2;
    QAction *ConfiguraodaFuno365CrechePrEscola1;
    QAction *RelacionamentodaReceitaAdmDireta1;
    QAction *RelacionamentodaReceitadeDeduoAdmDireta1;
    QAction *RelacionamentodaDespesaAdmDireta1;
    QAction *este1;
    QPointer<TfrmGerarBimestral> frmGerarBimestral;
    QPointer<TFRelacionaSIOPE> FRelacionaSIOPE;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montar();
    void montarMenus();
    QMdiSubWindow *subjanelaAtiva() const;
    bool fecharFilho(QMdiSubWindow *janela);
    void ajustarCaption();

    Tdm &m_dm;
    QString m_usuario;
    QLabel *m_paineis[4];
    bool m_mostrada = false;
};
