#pragma once

#include <exception>
#include <functional>

class QObject;

namespace desktop {

// Runs the body of an event handler. An error that escapes it goes to the
// application's error handler, which shows its message; the program goes
// on. ui::ProgramEnd ends the program with its status (every event loop is
// left). Nothing escapes into Qt's event dispatch.
void tratarEvento(QObject *sender, const std::function<void()> &manipulador);

// As tratarEvento; true when the user cancelled long work inside it
// (ui::Cancelled, whose message was shown).
bool foiCancelado(QObject *sender, const std::function<void()> &manipulador);

// What tratarEvento does with an error that escaped.
void tratarErroDoEvento(QObject *sender, std::exception_ptr erro);

} // namespace desktop
