#include "cli/Comandos.h"
#include "cli/RelatoErros.h"
#include "cli/Verificar.h"

#include "config/Locais.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QTextStream>

int comandoVerificarInstalacao(const QStringList &)
{
    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    const config::SemCriarPastas diagnostico;
    return executarComRelato([&] { return comandoVerificar(out); });
}
