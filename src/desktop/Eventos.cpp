/*
 * Keeps exceptions out of event handlers. tratarEvento catches whatever the body throws and passes
 * it to tratarErroDoEvento. That function shows a ui::Cancelled through the message port and sends
 * every other error to errors::tratarExcecao. foiCancelado notes a cancellation on the way out,
 * then rethrows it into the same path.
 */
#include "desktop/Eventos.h"

#include "errors/uAppException.h"
#include "platform/ui/Ports.h"

#include <QCoreApplication>
#include <exception>

namespace desktop {

void tratarErroDoEvento(QObject *sender, std::exception_ptr erro)
{
    // Cancelled by the user: only said.
    try {
        std::rethrow_exception(erro);
    } catch (const ui::Cancelled &c) {
        // With no message port set, a cancellation ends silently.
        if (ui::MessagePort *mensagens = ui::ports().messages)
            mensagens->inform(c.message());
        return;
    } catch (...) {
    }
    try {
        errors::tratarExcecao(erro, sender);
    } catch (const ui::ProgramEnd &fim) {
        QCoreApplication::exit(fim.status());
    } catch (...) {
        // The handler itself failed: nothing more can be shown.
    }
}

void tratarEvento(QObject *sender, const std::function<void()> &manipulador)
{
    try {
        manipulador();
    } catch (...) {
        tratarErroDoEvento(sender, std::current_exception());
    }
}

bool foiCancelado(QObject *sender, const std::function<void()> &manipulador)
{
    bool cancelado = false;
    tratarEvento(sender, [&] {
        try {
            manipulador();
        } catch (const ui::Cancelled &) {
            cancelado = true;
            // Rethrown so tratarEvento still shows the cancellation's message; the flag only adds
            // the answer.
            throw;
        }
    });
    return cancelado;
}

} // namespace desktop
