#pragma once

#include "platform/dataset/Table.h"

#include <QString>

namespace geracao {

struct ContextoGeracao;
class ListaCodigos;

// The revenue part of a run: relation checks, the revenue sheet of the year
// (and of the next year in the 6th bimester), the revenue lines of the
// import text file and the list of codes SIOPE will not import.
namespace receita {

// Revenue and deduction fichas without SIOPE code stop the run.
void verificarRelacionamentos(ContextoGeracao &ctx);

void CRIA_XML_RECEITA(const ContextoGeracao &ctx);
// The revenue statement of the year (of the next year: the same period on
// the next year's database), opened into the data module's table and
// restricted to the chosen company.
ds::Table &abrirBalanceteExercicio(ContextoGeracao &ctx);
ds::Table &abrirBalanceteExercicioSeguinte(ContextoGeracao &ctx);

void balanceteExercicio(ContextoGeracao &ctx);
void balanceteExercicioSeguinte(ContextoGeracao &ctx);
void gerarTexto(ContextoGeracao &ctx, const ListaCodigos &lista);

// The statements, for a state's revenue and deduction conditions.
QString sqlBalancete(const QString &filtroContasReceita);
// The revenue and deduction fichas without a SIOPE code in one statement,
// the revenue (ORIGEM 0) before the deductions (1), each by ficha.
QString sqlFichasSemRelacionamento(const QString &filtroContasReceita, const QString &filtroDeducoes);

} // namespace receita
} // namespace geracao
