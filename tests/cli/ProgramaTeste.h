#pragma once

// The built program in a process of its own, as a user runs it from a
// terminal: the command-line tests start it through here.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace programa
{

struct Saida {
    int status = -1; // exit code; -1 when it did not end in time or ended by a signal
    QString out;     // standard output
    QString err;     // standard error
    QString texto;   // all it printed: out, then err (and why it has no status)
};

// The tests' environment, as on a server: no display, no platform plugin,
// no SQL trace (SIOPE_RASTRO), numbers in pt_BR.UTF-8. Each "NOME=valor" of
// `mudancas` then sets a variable, each bare "NOME" removes one.
QProcessEnvironment ambiente(const QStringList &mudancas = {});

// The program with `argumentos`, its standard input closed; waits up to
// three minutes for it to end. Its output and its error are read apart, each
// whole, so a line never comes cut by a line of the other.
Saida rodar(const QStringList &argumentos, const QProcessEnvironment &env = ambiente());

// "--pasta DIR" followed by `argumentos`: a command on the installation `dir`.
QStringList naPasta(const QString &dir, const QStringList &argumentos);

} // namespace programa
