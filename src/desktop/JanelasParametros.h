#pragma once

#include "platform/ui/Ports.h"

namespace desktop {

// Opens the parameter dialog that fixes `janela` modally over the active
// window and destroys it when it closes; false for a window that is not a
// parameter dialog. The function 365 dialog is one instance: one that
// exists already is shown instead of a new one, on the year `janela` asks
// for (EdInfantilSeguinte: the next year's fichas), on the row of the ficha
// `linha` when given.
bool abrirJanelaDeParametros(ui::FixWindow janela, const QString &linha = {});

} // namespace desktop
