#pragma once

#include <QStringList>
#include <optional>

class QCommandLineParser;

// Reads the options of `comando` ("gerar", ...) with `opcoes`, which holds
// the command's description, options and arguments; adds --help. --help
// prints the command's help to standard output; an option the command does
// not know, or one missing its value, prints the error and where to find
// the help on standard error. Returns the exit status when the command
// must end there (0 after --help, 1 after an error), nothing otherwise.
std::optional<int> lerOpcoes(QCommandLineParser &opcoes, const QString &comando, const QStringList &argumentos);
