#pragma once

#include "generation/ColunasRelatorio.h"
#include "generation/Indicadores.h"
#include "platform/dataset/Table.h"
#include "reports/RelIndicadores.h"

// The indicators of a result as tables, for the terminal, the window and the
// printed report alike. Amounts in fields VALOR (the float of exact cents).
namespace geracao::indicadores
{

// The tables' fields, those the printed report reads.
using namespace relatorios::indicadores;

// One row per indicator: INDICADOR, NOME, PERCENTUAL, LIMITE, SITUACAO, BASE_LEGAL.
ds::Table tabelaIndicadores(const ResultadoIndicadores &r, const QString &separador = QStringLiteral(","));
// The parcels of each indicator, then its totals: INDICADOR, PARTE
// ("Numerador", "Denominador"), SINAL, NOME, TERMO, VALOR.
ds::Table tabelaParcelas(const ResultadoIndicadores &r);
// The lines of each term, then the expense lines no term takes (TERMO
// FORA_DOS_TERMOS) and the lines of codes SIOPE will not import (TERMO
// NAO_IMPORTADA): TERMO, PARTE, PLANILHA, CODIGO, TIPO, DESCRICAO, VALOR.
inline const QString FORA_DOS_TERMOS = QStringLiteral("(fora dos termos)");
inline const QString NAO_IMPORTADA = QStringLiteral("(não importada)");
ds::Table tabelaLinhas(const ResultadoIndicadores &r);

// The columns the terminal and the window show of each table, with their
// captions: the indicators; the parcels (with the indicator); the lines
// (with the term).
QList<ColunaRelatorio> colunasIndicadores();
QList<ColunaRelatorio> colunasParcelas();
QList<ColunaRelatorio> colunasLinhas();

// The printed report's heading.
relatorios::CabecalhoIndicadores cabecalhoRelatorio(const ResultadoIndicadores &r);

// "regras do programa" or "arquivo <path>".
QString origemDasRegras(const QString &arquivo);
// The header lines: the title, the rules and where they came from, the runs,
// the warnings.
QStringList cabecalho(const ResultadoIndicadores &r);

} // namespace geracao::indicadores
