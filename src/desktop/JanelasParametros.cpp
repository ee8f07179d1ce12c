/*
 * Opens the parameter dialogs modally. abrirJanelaDeParametros chooses the dialog from the
 * fix-window kind, and the helpers find its owner window, build the dialog on the shared data
 * module and run it until it closes. The dialog is destroyed when the call returns.
 */
#include "desktop/JanelasParametros.h"

#include "data/BaseDados.h"
#include "desktop/EDInfantil.h"
#include "desktop/RecursoProprio.h"
#include "desktop/Vinculo.h"

#include <QApplication>
#include <QTimer>
#include <memory>

namespace desktop {

namespace {

// The owner is the modal dialog on top when there is one, so a dialog opened from another modal
// stacks over it; otherwise it is the active window, which may be null.
QWidget *dono()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Modal, and the active window once shown: the window it came from (the
// check-only list, a run's) may otherwise keep the keyboard.
void executar(QDialog &janela)
{
    // Queued with zero delay, the activation runs only once exec() has started its event loop and
    // shown the dialog.
    QTimer::singleShot(0, &janela, [&janela] { janela.activateWindow(); });
    janela.exec();
}

template <class Janela>
void mostrar(Tdm &dm)
{
    const std::unique_ptr<Janela> janela = std::make_unique<Janela>(dm, dono());
    executar(*janela);
}

TfrmEDInfantil *edInfantilExistente()
{
    const QWidgetList janelas = QApplication::allWidgets();
    for (QWidget *w : janelas)
        if (w->objectName() == TfrmEDInfantil::NOME)
            if (auto *j = qobject_cast<TfrmEDInfantil *>(w))
                return j;
    return nullptr;
}

} // namespace

bool abrirJanelaDeParametros(ui::FixWindow janela, const QString &linha)
{
    Tdm *dm = Tdm::instancia();
    if (!dm)
        return false;
    switch (janela) {
    case ui::FixWindow::Vinculo:
        mostrar<TFrmVinculo>(*dm);
        return true;
    case ui::FixWindow::Recursos:
        mostrar<TfrmRecursos>(*dm);
        return true;
    case ui::FixWindow::EdInfantil:
    case ui::FixWindow::EdInfantilSeguinte: {
        const bool seguinte = janela == ui::FixWindow::EdInfantilSeguinte;
        // The unique_ptr also takes an existing dialog, so a reused one is destroyed when this
        // call returns, like a new one.
        std::unique_ptr<TfrmEDInfantil> janelaEd(edInfantilExistente());
        if (janelaEd)
            janelaEd->cbExercicioChange(seguinte);
        else
            janelaEd = std::make_unique<TfrmEDInfantil>(*dm, dono(), seguinte);
        janelaEd->abrirEm(linha);
        executar(*janelaEd);
        return true;
    }
    default:
        return false;
    }
}

} // namespace desktop
