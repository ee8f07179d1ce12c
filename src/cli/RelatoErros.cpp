#include "cli/RelatoErros.h"

#include "data/BaseDados.h"
#include "errors/uAppException.h"
#include "generation/GeracaoBimestral.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/Ports.h"

#include "platform/firebird/Connection.h"
#include "platform/os/StopSignals.h"

#include <QTextStream>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// The terminal hears once what a save waits for; a wait for another save's
// rows gives up after half a minute (two saves may wait for each other).
bool avisarEspera(fb::LockWait tipo)
{
    static std::mutex mutex;
    static QList<fb::LockWait> avisados;
    static int segundosLinha = 0;
    const std::lock_guard lock(mutex);
    if (!avisados.contains(tipo)) {
        avisados << tipo;
        QTextStream err(stderr);
        switch (tipo) {
        case fb::LockWait::TableReserved:
            err << QStringLiteral("A geração está em andamento (nesta ou em outra estação): a gravação aguarda o "
                                  "fim dela... (Ctrl+C cancela sem gravar)")
                << Qt::endl;
            break;
        case fb::LockWait::RowLocked:
            err << QStringLiteral("Outra estação está gravando estes mesmos dados: aguardando...") << Qt::endl;
            break;
        case fb::LockWait::WritersActive:
            err << QStringLiteral("Outra estação está gravando na base de dados: a leitura começa quando ela "
                                  "terminar... (Ctrl+C cancela)")
                << Qt::endl;
            break;
        }
    }
    return tipo != fb::LockWait::RowLocked || ++segundosLinha < 30;
}

std::mutex &mutexDoAviso()
{
    static std::mutex m;
    return m;
}

std::function<QString(const QString &)> &textoDoAviso()
{
    static std::function<QString(const QString &)> t;
    return t;
}

int statusDaParada(int status)
{
    const int sinal = os::stopRequested();
    if (sinal == 0)
        return status;
    avisarParada();
    // Ends here: the database client may still be shutting down on a
    // thread of its own (a stop that came while it was connecting), and the
    // program's static objects must not go away under it.
    std::fflush(nullptr);
    ::_exit(os::stopExitStatus(sinal));
}

// A stop that comes after the command's status was decided, while the
// program ends, still ends it as stopped, and says so (unless the command
// passed its point of no return, os::closeStops). Registered before the
// client loads, so that it runs after the client's own end (handlers run
// in the reverse order).
void terminarComoParadaSePedida()
{
    if (const int sinal = os::stopRequested()) {
        avisarParada();
        std::fflush(nullptr);
        ::_exit(os::stopExitStatus(sinal));
    }
}

// Test seam: with SIOPE_TESTE_ESPERA_NO_FIM naming a file, the program,
// when everything else has ended, creates it and waits (10 s at most) until
// it is removed, so that a test can send a signal at that very moment.
// Never set outside the tests: then it does nothing.
void esperarNoFimSePedido()
{
    const char *marca = std::getenv("SIOPE_TESTE_ESPERA_NO_FIM");
    if (marca == nullptr || *marca == '\0')
        return;
    const int fd = ::open(marca, O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::close(fd);
    for (int i = 0; i < 1000 && ::access(marca, F_OK) == 0; ++i)
        ::usleep(10000);
}

} // namespace

void definirAvisoDeParada(std::function<QString(const QString &sinal)> texto)
{
    const std::lock_guard lock(mutexDoAviso());
    textoDoAviso() = std::move(texto);
}

void avisarParada()
{
    const int sinal = os::stopRequested();
    static std::atomic<bool> avisado = false;
    if (sinal == 0 || avisado.exchange(true))
        return;
    const QString nome = sinal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM");
    QString texto;
    {
        const std::lock_guard lock(mutexDoAviso());
        texto = textoDoAviso() ? textoDoAviso()(nome) : QStringLiteral("Interrompido (") + nome + u')';
    }
    std::fflush(stdout);
    std::fputs((texto + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

namespace {

// The point of no return of a command that saves, reached by every commit
// of a save (fb::Transaction): a stop asked until now ends the command as
// stopped with nothing saved; one asked from now on is not heeded, so that
// the command ends with its success and 0, never with the success said and
// a stop's status too (a second signal still ends it at once).
void pontoSemRetorno()
{
    if (os::closeStops() != 0)
        throw ui::Abort();
}

} // namespace

void prepararParadaDosComandos()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        // Until the program's handlers are in place, below: the database
        // client installs its own at its first attach, made here, and the
        // watcher's thread starts.
        os::blockStopSignals();
        std::atexit(terminarComoParadaSePedida);
        std::atexit(esperarNoFimSePedido); // runs before the one above
        // A command the watcher ends at the end of its grace (a statement
        // that does not hear the cancel, a server slow to answer) says so
        // too.
        static const os::StopCleanup aviso(avisarParada);
        fb::initializeClient();
        os::addStopAction(fb::cancelAll);
        fb::setBeforeCommit(pontoSemRetorno);
        fb::setLockWaitNotice(avisarEspera);
        os::watchStops(std::chrono::milliseconds(1500));
    });
    os::installStopHandlers();
}

int executarComRelato(const std::function<int()> &trabalho)
{
    // As in the desktop: the handler is installed at the first settings
    // lookup, and a lost connection reconnects the main one.
    errors::prepararInstalacao();
    errors::definirConexaoPrincipal([]() -> fb::Connection * {
        Tdm *dm = Tdm::instancia();
        return dm ? &dm->Conexao : nullptr;
    });
    prepararParadaDosComandos();
    try {
        geracao::concluirGravacaoInterrompida();
        return statusDaParada(trabalho());
    } catch (const ui::ProgramEnd &fim) {
        return statusDaParada(fim.status());
    } catch (const ui::Abort &) {
        return statusDaParada(1);
    } catch (...) {
        // What a stop broke (a cancelled statement, a connection refused) is
        // no fault to report.
        if (os::stopRequested() != 0)
            return statusDaParada(1);
        try {
            errors::tratarExcecao(std::current_exception());
        } catch (const ui::ProgramEnd &fim) {
            return statusDaParada(fim.status());
        }
        return statusDaParada(1);
    }
}
