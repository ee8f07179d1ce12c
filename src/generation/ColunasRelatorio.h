#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace geracao {

// A column of a list or report of the run as the terminal shows it (the
// command line's tables): the field shown and its caption.
struct ColunaRelatorio
{
    QString campo;
    QString titulo;
};

// A not-importable list; `titulosValores` are the captions of its values
// (three for revenue, five for expense, which also shows the sub-function).
QList<ColunaRelatorio> colunasNaoImportadas(const QStringList &titulosValores);
// The revenue and expense reports of the import datasets.
QList<ColunaRelatorio> colunasRelatorioReceita(const QString &ano);
QList<ColunaRelatorio> colunasRelatorioDespesa(const QString &ano);

} // namespace geracao
