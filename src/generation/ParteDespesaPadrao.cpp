/*
 * Gives each run a new ParteDespesaSiope, owned by the caller.
 */
#include "generation/ParteDespesaPadrao.h"

#include "generation/DespesaParte.h"

namespace geracao {

std::unique_ptr<ParteDespesa> criarParteDespesa()
{
    return std::make_unique<ParteDespesaSiope>();
}

} // namespace geracao
