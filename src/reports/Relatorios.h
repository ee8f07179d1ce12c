#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>
#include <functional>

// The four printed reports of a generation run, laid out as the suite
// prints them (A4 landscape, margins 6.35 mm).
namespace relatorios {

enum class Relatorio {
    RelLog,     // revenues SIOPE will not import
    RelLogDesp, // expenses SIOPE will not import
    RelRec,     // revenue report
    RelDesp,    // expense report
};

// The texts the caller fills in for the fiscal year `ano`: RelLog's and
// RelRec's three value titles, and the year row of the expense reports
// (the year four times, then the next year).
QStringList titulosRelLog(const QString &ano);
QStringList titulosRelRec(const QString &ano);
QStringList anosDespesa(const QString &ano);

// `nome` is asked for the entity line each time it prints (ppNome, ppNome1):
// the name of the chosen entity, or the placeholder of the window's label.
report::Report RelLog(ds::Table cdsLog, const QStringList &titulos, std::function<QString()> nome);
report::Report RelLogDesp(ds::Table cdsDespLog, const QStringList &anos, std::function<QString()> nome);
report::Report RelRec(ds::Table cdsRelRec, const QStringList &titulos);
report::Report RelDesp(ds::Table cdsRelDesp, const QStringList &anos);

// A report of a run from the data folder's packets, for the fiscal year
// `ano` and the entity line `nome` (lists only).
report::Report montar(Relatorio relatorio, const QString &pastaDados, const QString &ano,
                      const QString &nome);

// The PDF file name of a report ("receitas-nao-importadas.pdf", ...).
QString arquivoPdf(Relatorio relatorio);
// The name the command line gives it: "nao-importadas-receita", "receita", ...
QString nomeComando(Relatorio relatorio);
QList<Relatorio> todos();

} // namespace relatorios
