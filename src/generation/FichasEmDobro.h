#pragma once

#include "parameters/RecursosEmDobro.h"

#include <QList>

class Tdm;

namespace geracao::despesa {

// The education fichas that a run with the stored choices counts twice: a
// ficha that the own-resource sheets select (their kinds, its fund code
// marked own resource) and that the linked-resource sheets select too
// (their kinds, its group chosen, outside the education-salary sources they
// leave out), of a sub-function both have a call for, by fund code and group. Nothing when the state's chart of
// accounts sets own resources (the run does not use the choices) or when a
// choice is missing (the run stops for it).
QList<parametros::RecursoEmDobro> recursosEmDobro(Tdm &dm);

} // namespace geracao::despesa
