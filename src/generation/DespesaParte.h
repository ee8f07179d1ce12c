#pragma once

#include "generation/DespesaPlanilhas.h"
#include "generation/ParteDespesa.h"

namespace geracao {

// The expense part of a run: checks and fund-source conditions, the four
// groups of expense sheets and the expense text pass.
class ParteDespesaSiope : public ParteDespesa
{
public:
    explicit ParteDespesaSiope(despesa::Calculo calculo = despesa::Calculo::UmaPassagem)
        : m_calculo(calculo)
    {
    }
    void verificar(ContextoGeracao &ctx) override;
    void verificarEducacaoInfantil(ContextoGeracao &ctx) override;
    void gerar(ContextoGeracao &ctx, const ListaCodigos &lista) override;

private:
    despesa::Calculo m_calculo;
};

} // namespace geracao
