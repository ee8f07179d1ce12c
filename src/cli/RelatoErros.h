#pragma once

#include <QString>

#include <functional>

// Runs a command's work and reports what escapes it as the desktop would:
// through the application's error handler. "The program ends" becomes its
// exit status; any other error exits with 1; a stop asked by a signal
// exits with 128 + the signal, whatever the work returned.
int executarComRelato(const std::function<int()> &trabalho);

// What a command stopped by a signal says, once, however it ends (its own
// steps, or the watcher at the end of the grace): the command's text for the
// signal's name ("SIGINT"), or "Interrompido (SIGINT)" when it set none.
void definirAvisoDeParada(std::function<QString(const QString &sinal)> texto);
void avisarParada();

// SIGINT and SIGTERM end every command: the running statements are cancelled
// at once, the command stops at its next step with no diagnosis of its own,
// and the process ends with 128 + the signal within two seconds whatever it
// was doing. A save that waits for a generation says so on the terminal.
// Called first thing (it loads the database client, whose own handlers it
// replaces); again is harmless.
void prepararParadaDosComandos();
