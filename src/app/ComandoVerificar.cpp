/*
 * Runs the verificar command with console message boxes installed, writing its report to standard
 * output and turning exceptions into an exit status.
 */
#include "app/Comandos.h"
#include "app/RelatoErros.h"
#include "app/Verificar.h"

#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QTextStream>

int comandoVerificarInstalacao(const QStringList &)
{
    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    return executarComRelato([&] { return comandoVerificar(out); });
}
