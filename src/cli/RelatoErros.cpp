#include "cli/RelatoErros.h"

#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "platform/ui/Ports.h"

#include <exception>

int executarComRelato(const std::function<int()> &trabalho)
{
    // As in the desktop: the handler is installed at the first settings
    // lookup, and a lost connection reconnects the main one.
    errors::prepararInstalacao();
    errors::definirConexaoPrincipal([]() -> fb::Connection * {
        Tdm *dm = Tdm::instancia();
        return dm ? &dm->Conexao : nullptr;
    });
    try {
        return trabalho();
    } catch (const ui::ProgramEnd &fim) {
        return fim.status();
    } catch (const ui::Abort &) {
        return 1;
    } catch (...) {
        try {
            errors::tratarExcecao(std::current_exception());
        } catch (const ui::ProgramEnd &fim) {
            return fim.status();
        }
        return 1;
    }
}
