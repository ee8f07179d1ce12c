#pragma once

#include "platform/ui/Ports.h"

#include <QPointer>
#include <QWidget>

namespace desktop {

// The message port of the desktop: a modal QMessageBox with the box's
// caption, text, icon, buttons and default button. A carriage return of the
// text (alone or before a line feed) is a line break, as in the suite.
class QtMessages : public ui::MessagePort
{
public:
    // Also from long work running on another thread: the box opens on the
    // windows' thread.
    ui::Button show(const ui::MessageBox &box) override;
    int choose(const ui::Choice &choice) override;

    // The window that owns the boxes that have an owner when no other
    // window is active (the main window).
    void definirDono(QWidget *dono) { m_dono = dono; }

    // The text as the box shows it.
    static QString textoExibido(const QString &texto);

private:
    ui::Button mostrar(const ui::MessageBox &box);
    int escolher(const ui::Choice &choice);

    QPointer<QWidget> m_dono;
};

} // namespace desktop
