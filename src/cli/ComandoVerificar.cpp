/*
 * Implements the "verificar" command: it prints the version lines first, then runs
 * comandoVerificar on stdout inside executarComRelato, returning its status.
 */
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/Verificar.h"
#include "cli/VersaoPrograma.h"

#include "config/Locais.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QTextStream>

int comandoVerificarInstalacao(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Mostra a versão do programa, o TAVU.INI usado, o modo, os locais, se cada base de dados abre "
        "(e, se não, por quê), a entidade, a UF, o exercício e o separador decimal dos valores do arquivo."));
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("verificar"), argumentos))
        return *fim;

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    // Who asks for help shows this; the version comes first.
    out << linhasVersao().join(u'\n') << Qt::endl;
    // The config::SemCriarPastas object lives until the function returns, so it covers the whole
    // comandoVerificar call.
    const config::SemCriarPastas diagnostico;
    return executarComRelato([&] { return comandoVerificar(out); });
}
