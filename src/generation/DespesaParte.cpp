/*
 * Ties the expense part to the despesa helpers. The checks delegate to them, and antecipar makes
 * the import file and the sheets once per run. gerar fills the sheets, keeps their left-out rows
 * in the context, drops the sheets and writes the text.
 */
#include "generation/DespesaParte.h"

#include "generation/ContextoGeracao.h"
#include "generation/DespesaPlanilhas.h"
#include "generation/DespesaTexto.h"
#include "generation/DespesaVerificacoes.h"

namespace geracao {

void ParteDespesaSiope::verificarCondicoes(ContextoGeracao &ctx)
{
    despesa::verificarSubfuncoes366(ctx);
    despesa::condicoesRecursos(ctx);
}

void ParteDespesaSiope::verificarElementos(ContextoGeracao &ctx)
{
    despesa::verificarElementos(ctx);
}

void ParteDespesaSiope::verificarEducacaoInfantil(ContextoGeracao &ctx)
{
    despesa::verificarEducacaoInfantil(ctx);
}

ParteDespesaSiope::~ParteDespesaSiope() = default;

void ParteDespesaSiope::antecipar(ContextoGeracao &ctx)
{
    if (!m_planilhas) {
        despesa::CRIA_XML_DESPESA(ctx);
        m_planilhas = std::make_unique<despesa::PlanilhasDespesa>(ctx, m_calculo);
    }
    m_planilhas->antecipar();
}

void ParteDespesaSiope::encerrar()
{
    m_planilhas.reset();
}

void ParteDespesaSiope::gerar(ContextoGeracao &ctx, const ListaCodigos &lista)
{
    // Reuses sheets an earlier antecipar made. m_planilhas is null again afterwards, so the next
    // run creates the file and the sheets anew.
    antecipar(ctx);
    m_planilhas->gerar();
    ctx.foraDoArquivo = m_planilhas->foraDoArquivo();
    m_planilhas.reset();
    despesa::gerarTexto(ctx, lista);
}

} // namespace geracao
