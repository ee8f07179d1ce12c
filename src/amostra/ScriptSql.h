#pragma once

#include "platform/firebird/Connection.h"

#include <QString>
#include <QStringList>

namespace amostra {

// Splits an isql script into statements: ";" ends one, or the terminator
// chosen by "SET TERM"; comments are dropped, literals kept whole.
QStringList dividirScript(const QString &script);

// Runs the statements of a script in order. Data statements (INSERT, UPDATE,
// DELETE) are prepared and take their ":NOME" parameters from `valores`;
// everything else (DDL, procedure bodies, EXECUTE BLOCK) runs as it is.
// Throws Erro naming `origem` and the statement's start.
void executarScript(fb::Connection &conexao, const QString &script, const QString &origem,
                    const fb::Params &valores = {});

} // namespace amostra
