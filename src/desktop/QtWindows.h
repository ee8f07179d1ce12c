#pragma once

#include "platform/ui/Ports.h"

#include <QString>

namespace desktop {

// The windows that checks and menus open modally: the parameter dialogs;
// those this version does not carry yet show a notice that says so, and
// the relationship editor, opened from its menu, the menu entry to use.
class QtWindows : public ui::WindowPort
{
public:
    void openModal(ui::FixWindow window) override;
    // The relationship editor on the place's year and row.
    // Also from long work running on another thread: the window opens on
    // the windows' thread.
    void openModalAt(ui::FixWindow window, const ui::FixPlace &place) override;

    // The title the user knows the window by (its menu caption).
    static QString titulo(ui::FixWindow window);

private:
    static void abrir(ui::FixWindow window, const ui::FixPlace &place);
};

// "<titulo>: não disponível nesta versão.", an "Atenção" box.
void avisarIndisponivel(const QString &titulo);
QString textoIndisponivel(const QString &titulo);

} // namespace desktop
