#pragma once

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>

class Tdm;
class TfrmPrincipalSIOPE2017;

// The desktop module: what the program runs when no command is given.
namespace desktop {

// The application object of the desktop. Every error that escapes an event
// handler reaches the application's error handler here; ui::ProgramEnd
// ends the program with its status.
class Aplicacao : public QApplication
{
public:
    Aplicacao(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The desktop's own options: --pasta DIR and --usuario NOME (or
// --pasta=DIR, --usuario=NOME). Any other argument is a command, or a
// mistake, for the command line: nullopt.
struct Opcoes
{
    std::optional<QString> pasta;
    QString usuario;
};
std::optional<Opcoes> lerOpcoes(const QStringList &argumentos);
bool semComando(int argc, char *argv[]);

// The user name shown when the suite's main module hands none over: the
// login name of the system's user.
QString usuarioDoSistema();

// What start-up creates, in this order: the main data module, then the main
// window. Destroyed in the reverse order (the window, then Tdm, which
// disconnects).
struct Modulo
{
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmPrincipalSIOPE2017> principal;
    ~Modulo();
};

// Creates Tdm, whose connection finds the settings and the database; a
// missing database shows its message and ends the program (ui::ProgramEnd)
// before any window exists. Then the main window, not shown yet.
std::unique_ptr<Modulo> criarModulo(const QString &usuario);

// The whole desktop run: application, ports, start-up, message loop.
// Returns the program's exit status.
int iniciar(int argc, char *argv[]);

} // namespace desktop
