#pragma once

#include "amostra/InstalacaoAmostra.h"
#include "platform/firebird/Connection.h"
#include "support/TempFolder.h"

#include <QString>

namespace testsupport {

// A sample installation (sample/README.md) of its own for one test, in the
// folder "TAVU_8" of `pasta`: TAVU.INI, ARQ2017, ARQ2018 and TABDEF. Each
// state and scale is created once per test program and then copied, so a
// test may change its databases freely. Server mode (opcoes.servidor) only
// changes TAVU.INI. Returns the installation folder (no trailing "/").
QString criarAmostra(const TempFolder &pasta, const amostra::Opcoes &opcoes = {});

// Parameters that open a database file of an installation as the program
// does: embedded engine, the suite's user, no character set.
fb::ConnectionParams parametrosSuite(const QString &arquivo);

} // namespace testsupport
