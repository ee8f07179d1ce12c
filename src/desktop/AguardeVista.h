#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The waiting window of long operations: borderless, 400×100, centred on
// the screen. Create it, show it, do the work, destroy it (also when the
// work fails). With tag 99 its progress bar is used. Work that may be
// cancelled shows its "Cancelar" and the time it has taken.
class TfrmAguardeVista : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmAguardeVista(QWidget *parent = nullptr);
    ~TfrmAguardeVista() override;

    // The window alive now, or nullptr (cleared when it is destroyed).
    static TfrmAguardeVista *frmAguardeVista();

    QLabel *lblCaption;
    QLabel *Lmens1;
    QProgressBar *Progress;
    QPushButton *btnCancelar; // while work that may be cancelled runs
    QLabel *lblTempo;         // "Tempo decorrido: HH:mm:ss", the same
    int tag = 0;

    void mostrarCancelar(bool mostrar);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void centralizar();
    bool m_cursor = false;
    QTimer *m_relogio;
    QElapsedTimer m_decorrido;
};
