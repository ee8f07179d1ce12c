#pragma once

#include <QString>

// The program groups of the SIOPE expense fields (SIOPE_TIPO.GRUPO).
namespace relacionamentos {

constexpr int QUANTIDADE_GRUPOS = 10;

// The name shown in the information panel of the field window; empty for a
// number outside 1 to 10.
QString nomeGrupo(int grupo);
// The label of the group in the field picker ("1 - ..."); empty outside 1 to 10.
QString rotuloGrupo(int grupo);

} // namespace relacionamentos
