#include "generation/DespesaParte.h"

#include "generation/DespesaPlanilhas.h"
#include "generation/DespesaTexto.h"
#include "generation/DespesaVerificacoes.h"

namespace geracao {

void ParteDespesaSiope::verificar(ContextoGeracao &ctx)
{
    despesa::verificar(ctx);
}

void ParteDespesaSiope::verificarEducacaoInfantil(ContextoGeracao &ctx)
{
    despesa::verificarEducacaoInfantil(ctx);
}

void ParteDespesaSiope::gerar(ContextoGeracao &ctx, const ListaCodigos &lista)
{
    despesa::CRIA_XML_DESPESA(ctx);
    {
        despesa::PlanilhasDespesa planilhas(ctx, m_calculo);
        planilhas.gerar();
    }
    despesa::gerarTexto(ctx, lista);
}

} // namespace geracao
