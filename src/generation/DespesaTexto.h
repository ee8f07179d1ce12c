#pragma once

namespace geracao {

struct ContextoGeracao;
class ListaCodigos;

namespace despesa {

// Deletes and writes again, empty, the expense import dataset and the
// expense not-importable list of the data folder.
void CRIA_XML_DESPESA(const ContextoGeracao &ctx);

// The expense lines of the import text file, in line, sub-function, code
// and kind order, and the list of the codes `lista` does not import;
// offers that list as a report.
void gerarTexto(ContextoGeracao &ctx, const ListaCodigos &lista);

} // namespace despesa
} // namespace geracao
