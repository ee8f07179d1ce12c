#pragma once

#include "generation/ParteDespesa.h"

#include <memory>

namespace geracao {

// The expense part this build carries (none yet: a run that exports
// expenses then stops with a notice).
std::unique_ptr<ParteDespesa> criarParteDespesa();

} // namespace geracao
