/*
 * Starts and runs the desktop program. It checks for a display, builds the Aplicacao, reads the
 * --pasta and --usuario options, installs the Qt message, window, wait and file ports, then
 * creates the data module and main window through criarModulo and enters the event loop. Errors
 * escaping event handlers are caught in Aplicacao::notify; start-up errors are caught in iniciar,
 * and both are handed to tratarErroDoEvento. The ports and the main-connection getter are set
 * before start-up and put back before iniciar returns, after Modulo has destroyed the window and
 * then Tdm.
 */
#include "desktop/Desktop.h"

#include "desktop/EncerramentoPorSinal.h"
#include "desktop/Eventos.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtFiles.h"
#include "desktop/QtMessages.h"
#include "desktop/AguardeVista.h"
#include "desktop/QtWait.h"
#include "desktop/QtWindows.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "platform/ui/Ports.h"
#include "platform/ui/QtTranslations.h"
#include "generation/GeracaoBimestral.h"
#include "generation/Valores.h"

#include <QTextStream>

#include <pwd.h>
#include <unistd.h>

namespace desktop {

Aplicacao::Aplicacao(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool Aplicacao::notify(QObject *receiver, QEvent *event)
{
    // Exceptions must not travel back through Qt's event dispatch, so any one is caught here and
    // reported, and the event counts as not handled (false).
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        tratarErroDoEvento(receiver, std::current_exception());
        return false;
    }
}

std::optional<Opcoes> lerOpcoes(const QStringList &argumentos)
{
    Opcoes opcoes;
    // Every argument must be one of the two options; anything else turns the whole list into
    // nullopt. Trace: {"--pasta", "DIR", "--usuario=NOME"} gives pasta "DIR" and usuario "NOME",
    // while {"--pasta"} alone gives nullopt because no value follows. A repeated option keeps its
    // last value, and an empty list gives an Opcoes with neither set.
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        const bool pasta = a == QLatin1String("--pasta") || a.startsWith(QLatin1String("--pasta="));
        const bool usuario = a == QLatin1String("--usuario") || a.startsWith(QLatin1String("--usuario="));
        if (!pasta && !usuario)
            return std::nullopt;
        const int igual = a.indexOf(QLatin1Char('='));
        QString valor;
        if (igual >= 0)
            valor = a.mid(igual + 1);
        else if (i + 1 < argumentos.size())
            valor = argumentos.at(++i);
        else
            return std::nullopt;
        if (pasta)
            opcoes.pasta = valor;
        else
            opcoes.usuario = valor;
    }
    return opcoes;
}

bool semComando(int argc, char *argv[])
{
    QStringList argumentos;
    // argv[0] is the program path and is skipped. True means every remaining argument is a desktop
    // option, or that there are none.
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    return lerOpcoes(argumentos).has_value();
}

QString usuarioDoSistema()
{
    // The password entry of the effective user comes first, then USER, then LOGNAME; the result is
    // an empty string when all are missing or empty.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char *variavel : {"USER", "LOGNAME"})
        if (const QString nome = qEnvironmentVariable(variavel); !nome.isEmpty())
            return nome;
    return {};
}

Modulo::~Modulo()
{
    // The window was built with a reference to Tdm, so it is destroyed first whatever the member
    // order.
    principal.reset();
    dm.reset();
}

std::unique_ptr<Modulo> criarModulo(const QString &usuario)
{
    auto modulo = std::make_unique<Modulo>();
    modulo->dm = std::make_unique<Tdm>();
    // The window keeps *dm, so dm has to exist before it.
    modulo->principal = std::make_unique<TfrmPrincipalSIOPE2017>(*modulo->dm, usuario);
    return modulo;
}

namespace {

// Qt aborts when it finds no display; say what to do instead.
bool semTela()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int iniciar(int argc, char *argv[])
{
    // This is checked before Aplicacao is built, because QApplication's constructor is what aborts
    // without a display.
    if (semTela()) {
        QTextStream(stderr) << QStringLiteral(
            "O módulo desktop precisa de uma tela (DISPLAY ou WAYLAND_DISPLAY).\n"
            "Sem tela, use os comandos: siope-gerador --help\n");
        return 1;
    }
    Aplicacao app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));
    ui::installQtTranslations();
    geracao::usarFormatoBrasileiroSemRegiao();

    // mid(1) drops the program name. A nullopt result, from an argument that is not an option,
    // leaves the default folder and the system user.
    const std::optional<Opcoes> opcoes = lerOpcoes(app.arguments().mid(1));
    if (opcoes && opcoes->pasta)
        config::definirPastaPrograma(*opcoes->pasta);
    // An empty --usuario= also falls back to the system user.
    const QString usuario = opcoes && !opcoes->usuario.isEmpty() ? opcoes->usuario : usuarioDoSistema();

    QtMessages mensagens;
    QtWindows janelas;
    QtWait espera;
    QtFiles arquivos;
    // The port objects live on this stack frame. The previous ports are restored at the end so
    // that nothing keeps pointers to them after return.
    const ui::Ports anteriores = ui::ports();
    ui::installPorts({&mensagens, &janelas, &espera, &arquivos});
    errors::prepararInstalacao();
    // The getter is asked each time it is needed, so it yields the current Tdm's connection, or
    // null while none exists.
    errors::definirConexaoPrincipal([]() -> fb::Connection * {
        Tdm *dm = Tdm::instancia();
        return dm ? &dm->Conexao : nullptr;
    });

    int status = 0;
    try {
        // A run killed while putting its files in place: finished before
        // any window reads them.
        geracao::concluirGravacaoInterrompida();
        const std::unique_ptr<Modulo> modulo = criarModulo(usuario);
        // Message boxes can be owned by the main window only once it exists, so the owner is set
        // after criarModulo.
        mensagens.definirDono(modulo->principal.get());
        // The database client is loaded by now: these handlers replace its own.
        const EncerramentoPorSinal encerramento(*modulo->principal);
        modulo->principal->mostrarMaximizada();
        status = QCoreApplication::exec();
    } catch (const ui::ProgramEnd &fim) {
        status = fim.status();
    } catch (...) {
        // Start-up failed after the database was found: reported, then the end.
        tratarErroDoEvento(nullptr, std::current_exception());
        status = 1;
    }
    // Cleared before returning; by this point modulo, and with it Tdm, is already gone.
    errors::definirConexaoPrincipal({});
    ui::installPorts(anteriores);
    return status;
}

} // namespace desktop
