#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

namespace relatorios
{

// The fields of the comparison between two runs: the lines' table (one row
// per value of a line) and the totals' table (one row per value of a sheet
// or revenue group). Amounts are floats holding exact cents.
namespace comparacao
{
inline const QString PARTE = QStringLiteral("PARTE"); // "Receita", "Despesa"
inline const QString PLANILHA = QStringLiteral("PLANILHA");
inline const QString CODIGO = QStringLiteral("CODIGO"); // as the import file writes it
inline const QString TIPO = QStringLiteral("TIPO");
inline const QString DESCRICAO = QStringLiteral("DESCRICAO");
inline const QString AGRUPAMENTO =
    QStringLiteral("AGRUPAMENTO");                      // totals: "Planilha 32", "Grupo 1 - ..."
inline const QString COLUNA = QStringLiteral("COLUNA"); // "Receitas Realizadas", "Desp. Pagas", ...
inline const QString ANTERIOR = QStringLiteral("VALOR_ANTERIOR");
inline const QString ATUAL = QStringLiteral("VALOR_ATUAL");
inline const QString DIFERENCA = QStringLiteral("VALOR_DIFERENCA");
inline const QString SITUACAO =
    QStringLiteral("SITUACAO");                       // "Só na anterior", "Só na atual" or empty
inline const QString QUEDA = QStringLiteral("QUEDA"); // "Caiu" where a cumulative value fell

inline const QString CAIU = QStringLiteral("Caiu");
} // namespace comparacao

// What the report's heading says: its title, the two runs, and the notes.
struct CabecalhoComparacao {
    QString titulo;
    QString anterior; // "Anterior: 2º bimestre, gerado em ..."
    QString atual;
    QStringList avisos;
};

// The comparison printed: A4 landscape, the lines with their values in both
// runs and the difference, then the totals per sheet and revenue group.
report::Report RelComparacao(ds::Table linhas, ds::Table totais,
                             const CabecalhoComparacao &cabecalho);

} // namespace relatorios
