#include "generation/ParteDespesaPadrao.h"

namespace geracao {

std::unique_ptr<ParteDespesa> criarParteDespesa()
{
    return nullptr;
}

} // namespace geracao
