#pragma once

#include "relationships/Relacionar.h"

#include <QString>
#include <functional>
#include <optional>

class QTextStream;

// What the commands on the relationship editor's datasets share: the
// --tipo and --exercicio values and the dataset opened as the window opens it.

// "receita", "deducao" ("dedução") or "despesa".
std::optional<relacionamento::Tipo> lerTipo(const QString &texto);
// "atual" (also when empty) or "seguinte".
std::optional<relacionamento::Exercicio> lerExercicio(const QString &texto);

// The window's show and, for the following year, its sub-tab's dataset.
// Returns the status bar text; nothing, after saying so on `err`, when the
// following year's database is missing.
std::optional<QString> abrirConjunto(relacionamento::Relacionar &r,
                                     relacionamento::Exercicio exercicio, QTextStream &err);

// The end of a command that changed `alteracoes` rows in memory: without
// --gravar (`gravar` false) says they were not saved; with it saves them
// through `grava` (false: it failed and said why) and says how many.
// Returns the exit status.
int gravarAlteracoes(QTextStream &out, qsizetype alteracoes, bool gravar, const std::function<bool()> &grava);
