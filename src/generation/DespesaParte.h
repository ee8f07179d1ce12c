#pragma once

#include "generation/ParteDespesa.h"

namespace geracao {

// The expense part of a run: checks and fund-source conditions, the four
// groups of expense sheets and the expense text pass.
class ParteDespesaSiope : public ParteDespesa
{
public:
    void verificar(ContextoGeracao &ctx) override;
    void verificarEducacaoInfantil(ContextoGeracao &ctx) override;
    void gerar(ContextoGeracao &ctx, const ListaCodigos &lista) override;
};

} // namespace geracao
