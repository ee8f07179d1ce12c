#pragma once

#include "platform/ui/Ports.h"

#include <QString>

// The message boxes of the error translators, shown through ui::ports().
namespace errors::caixas {

inline const QString Atencao = QStringLiteral("Atenção");

// Owned by the application's window, information icon, one OK button.
void informacao(const QString &texto, const QString &titulo = Atencao);
// Owned by the application's window, warning icon, caption "Atenção".
void aviso(const QString &texto);
// No owner window, caption "Erro", error icon.
void erro(const QString &texto);

// Lets pending window messages run, so the windows behind repaint before a
// modal box appears (nothing to do without an application object).
void processarMensagensPendentes();

} // namespace errors::caixas
