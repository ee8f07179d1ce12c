#pragma once

#include "generation/IdentificacaoGeracao.h"
#include "reports/Relatorios.h"

#include <QCoreApplication>
#include <QString>
#include <QTextStream>
#include <memory>

class Tdm;
namespace os {
class PendingFiles;
}

// The application object of a command: the commands that draw reports as
// PDF need a QGuiApplication (fonts); without a platform chosen in
// QT_QPA_PLATFORM they draw on "offscreen", which needs no display. The
// other commands keep a QCoreApplication.
std::unique_ptr<QCoreApplication> aplicacaoDoComando(int &argc, char **argv);

// Writes one report of the last run, read from the data folder's packets,
// to `caminho`; says so on `out`. Throws what the data or the file raises.
void gravarRelatorioPdf(Tdm &dm, relatorios::Relatorio relatorio, const QString &pastaDados,
                        const QString &caminho, QTextStream &out);

// The part whose packets a report reads.
geracao::ParteGeracao parteDoRelatorio(relatorios::Relatorio relatorio);

// The same report of the run `ctx` written as one of `pendentes`: it
// replaces `caminho` when they are committed, with the run's other files.
// Throws os::WriteError (`caminho` refused by the output door, or not
// written whole).
void prepararRelatorioPdf(relatorios::Relatorio relatorio, const geracao::ContextoGeracao &ctx,
                          const QString &caminho, os::PendingFiles &pendentes);
