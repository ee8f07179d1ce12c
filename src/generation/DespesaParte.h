#pragma once

#include "generation/DespesaPlanilhas.h"
#include "generation/ParteDespesa.h"

#include <memory>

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
    ~ParteDespesaSiope() override;

    void verificarCondicoes(ContextoGeracao &ctx) override;
    void verificarElementos(ContextoGeracao &ctx) override;
    void verificarEducacaoInfantil(ContextoGeracao &ctx) override;
    void antecipar(ContextoGeracao &ctx) override;
    void encerrar() override;
    void gerar(ContextoGeracao &ctx, const ListaCodigos &lista) override;

private:
    despesa::Calculo m_calculo;
    // The sheets of the run under way, made early by antecipar.
    std::unique_ptr<despesa::PlanilhasDespesa> m_planilhas;
};

} // namespace geracao
