#pragma once

#include "platform/dataset/Table.h"

#include <QString>

// The data behind the four reports of a run, read from the packets the run
// left in the year's data folder `pastaDados`. A missing or unreadable file
// raises ds::DataError.
namespace relatorios {

// cdsRelRec: the revenue import dataset with each code's group, saved first
// as "IMPORTAR_RECEITA_SIOPE_RELATORIO.XML" (rewritten every time, empty
// when the run had no revenue) and read back, ordered by CODIGO.
ds::Table IMPRIME_RECEITA(const QString &pastaDados);
// cdsRelDesp: the expense import dataset ordered by PLANILHA, SUBFUNCAO, CODIGO.
ds::Table IMPRIME_DESPESA(const QString &pastaDados);

// cdsLog and cdsDespLog: the not-importable lists, in the reports' order.
ds::Table carregarLog(const QString &pastaDados);
ds::Table carregarDespLog(const QString &pastaDados);

} // namespace relatorios
