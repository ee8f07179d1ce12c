#pragma once

#include "platform/dataset/Table.h"

#include <QString>

namespace amostra {

// A SIOPE code list as the suite delivers it: five text fields TIPO (30),
// CODIGO (30), DESCRICAO (255), CHAVE (30), TAG (30), one row per line
// "TIPO|CODIGO|DESCRICAO|CHAVE|TAG" of `texto` (lines starting with "--"
// and blank lines are skipped). Throws Erro for a line without five fields.
ds::Table listaDeCodigos(const QString &texto, const QString &origem);

} // namespace amostra
