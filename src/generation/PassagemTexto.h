#pragma once

#include "generation/ConjuntosImportacao.h"
#include "platform/dataset/Table.h"

#include <QStringList>
#include <functional>

namespace geracao {

struct ContextoGeracao;

// One text pass: the records of an import dataset, in the order SIOPE
// reads them, become lines of the import text file; those SIOPE will not
// import are also listed apart.
struct PassagemTexto
{
    QString titulo;               // the status row
    ArquivosDaParte arquivos;     // import dataset and not-importable list
    QStringList ordem;            // order of the lines
    ds::Table &naoImportadas;     // the list, loaded from its file
    std::function<bool(const ds::Table &, int)> importavel;
    std::function<void(ds::Table &lista, const ds::Table &importar, int)> listar;
    std::function<QStringList(const ds::Table &, int)> linha;
};

// Writes the lines and saves the list; ArquivoImportacao::Falha stops it
// before the list is saved. Returns the list, empty or not.
ds::Table &escreverLinhas(ContextoGeracao &ctx, const PassagemTexto &passagem);

} // namespace geracao
