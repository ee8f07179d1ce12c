#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

namespace relatorios
{

// The fields of the legal indicators' tables: one row per indicator; one row
// per parcel of each indicator's numerator and denominator; one row per line
// of the file in each term. Amounts in VALOR, floats holding exact cents.
namespace indicadores
{
inline const QString INDICADOR = QStringLiteral("INDICADOR"); // "1.1"
inline const QString NOME = QStringLiteral("NOME");
inline const QString PERCENTUAL = QStringLiteral("PERCENTUAL"); // "27,34 %" or "-"
inline const QString LIMITE = QStringLiteral("LIMITE");         // "mínimo 25,00 %"
inline const QString SITUACAO = QStringLiteral("SITUACAO");     // "atende", "parcial até ..."
inline const QString BASE_LEGAL = QStringLiteral("BASE_LEGAL");
inline const QString PARTE = QStringLiteral("PARTE"); // "Numerador", "Denominador"; "Receita", "Despesa"
inline const QString SINAL = QStringLiteral("SINAL"); // "+", "-", "=" (the total)
inline const QString TERMO = QStringLiteral("TERMO");
inline const QString PLANILHA = QStringLiteral("PLANILHA");
inline const QString CODIGO = QStringLiteral("CODIGO");
inline const QString TIPO = QStringLiteral("TIPO");
inline const QString DESCRICAO = QStringLiteral("DESCRICAO");
inline const QString VALOR = QStringLiteral("VALOR");
} // namespace indicadores

// What the report's heading says: the title, the rules, the runs, the notes.
struct CabecalhoIndicadores {
    QString titulo;
    QStringList linhas;
};

// The indicators on one page (A4 landscape): each indicator with its value,
// limit and situation, then the parcels that make each one.
report::Report RelIndicadores(ds::Table indicadores, ds::Table parcelas,
                              const CabecalhoIndicadores &cabecalho);

} // namespace relatorios
