/*
 * Runs one text pass. It loads the import dataset, sorted by p.ordem, and the not-importable list,
 * writes one line per record to the shared import file, and saves the list.
 */
#include "generation/PassagemTexto.h"

#include "generation/ContextoGeracao.h"
#include "platform/dataset/DataPacket.h"

namespace geracao {

ds::Table &escreverLinhas(ContextoGeracao &ctx, const PassagemTexto &p)
{
    ctx.iniciarEtapa(p.titulo);
    ds::Table importar;
    ds::packet::load(importar, p.arquivos.importar());
    importar.setOrder(p.ordem);
    ds::packet::load(p.naoImportadas, p.arquivos.naoImportadas());

    const int linhasAntes = ctx.arquivo->linhasEscritas();
    ctx.maximoParte(importar.rowCount());
    for (int i = 0; i < importar.rowCount(); ++i) {
        // A record that fails importavel is listed apart but is still written to the file.
        if (!p.importavel(importar, i))
            p.listar(p.naoImportadas, importar, i);
        ctx.arquivo->escreverLinha(p.linha(importar, i));
        ctx.avancarParte();
    }
    ds::packet::save(p.naoImportadas, p.arquivos.naoImportadas());
    ctx.avancarTodos();
    // The step counts the lines this pass added to the shared file, measured from linhasAntes.
    if (importar.rowCount() > 0)
        ctx.concluirEtapa(ctx.arquivo->linhasEscritas() - linhasAntes);
    else
        ctx.etapaSemInformacao();
    return p.naoImportadas;
}

} // namespace geracao
