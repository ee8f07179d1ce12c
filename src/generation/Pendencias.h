#pragma once

#include "generation/ContextoGeracao.h"
#include "generation/Pendencia.h"

#include <QList>

class Tdm;

namespace geracao
{

// The check-only run: the checks of a run of `escolhas` (bimester,
// company, the parts exported; the output file is not needed) in the
// order a run makes them, each listing everything it finds instead of
// stopping, then the related codes that SIOPE would not import with the
// amounts they carry. Reads the same data a run reads and writes nothing:
// no import file, no data packet, no SIOPETAVU.INI, no database change.
QList<Pendencia> verificarPendencias(Tdm &dm, const Escolhas &escolhas);

} // namespace geracao
