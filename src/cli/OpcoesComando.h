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

// The value of --bimestre, 1 to 6; says "Informe --bimestre de 1 a 6." on
// standard error and gives nothing when it is missing or out of range.
std::optional<int> lerBimestre(const QCommandLineParser &opcoes);

// Whether --formato asks for csv; `padrao` is the other format's name
// ("tabela", "texto"). Says "Formato desconhecido: X (use PADRAO ou csv)."
// on standard error and gives nothing for any other value.
std::optional<bool> lerFormatoCsv(const QCommandLineParser &opcoes, const QString &padrao);

// --bimestre and --formato (tabela or csv) of a command that reports on one
// bimester; nothing when either is refused (said on standard error).
struct BimestreEFormato
{
    int bimestre;
    bool csv;
};
std::optional<BimestreEFormato> lerBimestreEFormato(const QCommandLineParser &opcoes);
