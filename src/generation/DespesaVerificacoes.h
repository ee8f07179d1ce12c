#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Tdm;

namespace fb {
class Connection;
}

namespace geracao {

struct ContextoGeracao;

// The expense checks of a run and the fund-source conditions that split
// education expense into own resources, linked resources and education
// salary. A failing check shows its message, opens the window that fixes
// it (when the run has windows) and ends the run with Parada; in a
// check-only run it lists what it found and the next check runs
// (ContextoGeracao::falhar).
namespace despesa {

// Sub-functions 366, 367 and 368 related to SIOPE fields, then the
// own-resource and linked-resource conditions, then the expense elements
// of the year (and of the next year in the 6th bimester).
void verificar(ContextoGeracao &ctx);

void verificarSubfuncoes366(ContextoGeracao &ctx);
// FILTRO_PROPRIO and FILTRO_VINCULADO.
void condicoesRecursos(ContextoGeracao &ctx);
void VERIFICA_FONCODIGO(ContextoGeracao &ctx);
void VERIFICA_FILTRO_VINCULO(ContextoGeracao &ctx);
void verificarElementos(ContextoGeracao &ctx);
// The economic classifications used by education fichas or commitments of
// the database that have no SIOPE code.
qint64 elementosSemCodigo(fb::Connection &conexao);

// Infant-education fichas marked neither crèche nor pre-school end the run:
// those of the year, then (6th bimester) those of the next year.
void verificarEducacaoInfantil(ContextoGeracao &ctx);

// FILTRO_SALARIO_EDUCACAO for MODO_SALARIO: the education-salary fund
// sources (IN form) or everything else (NOT IN form).
void verifica_Estado_Filtro(ContextoGeracao &ctx);
// Both forms of FILTRO_SALARIO_EDUCACAO from one reading of the fund sources.
struct CondicoesSalario
{
    QString vinculadas; // MODO_SALARIO false: NOT IN
    QString salario;    // MODO_SALARIO true: IN
};
CondicoesSalario condicoesSalario(ContextoGeracao &ctx);
CondicoesSalario condicoesSalario(Tdm &dm);

// The choices the run reads: the fund codes marked own resource (in code
// order), the stored linked groups, and the own-resource condition of the
// state's chart of accounts (empty: the run uses the two choices).
QStringList fontesProprias(fb::Connection &conexao);
QString siopeVinculo(fb::Connection &conexao);
QString condicaoDoPlano(Tdm &dm);

// Pure builders of the conditions, for the checks above and their tests.

// Codes read from the database go into these conditions as quoted literals
// (quotes doubled), whatever characters they hold: "0-1" is a real code.

// "AND (D.FONCODIGO IN ('c1','c2'))".
QString filtroProprio(const QStringList &codigos);
// The condition on the groups of a stored SIOPE_VINCULO, or nothing when
// the value holds no whole group.
std::optional<QString> filtroVinculo(const QString &siopeVinculo);

// 'v1','v2',... with the quotes inside each value doubled; '' for none.
QString listaEntreAspas(const QStringList &valores);

} // namespace despesa
} // namespace geracao
