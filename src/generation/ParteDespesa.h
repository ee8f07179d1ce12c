#pragma once

namespace geracao {

struct ContextoGeracao;
class ListaCodigos;

// The expense part of a run: its checks and fund-source conditions, the
// infant-education classification check, and the four groups of expense
// sheets with their lines of the import text file.
class ParteDespesa
{
public:
    virtual ~ParteDespesa() = default;
    // Before anything is written, when expenses are exported: the checks
    // that set the fund-source conditions, then the expense elements.
    virtual void verificarCondicoes(ContextoGeracao &ctx) = 0;
    virtual void verificarElementos(ContextoGeracao &ctx) = 0;
    // Whatever is exported.
    virtual void verificarEducacaoInfantil(ContextoGeracao &ctx) = 0;
    // Once the fund-source conditions and the period are known: may start
    // reading, in the background, what the sheets will need, while the run
    // goes on with its other checks and the revenue; called again, starts
    // what waited for a database to open.
    virtual void antecipar(ContextoGeracao &) {}
    // The end of a run, whatever way it ends: what antecipar started is
    // waited for and dropped.
    virtual void encerrar() {}
    // The sheets and the text pass; `lista` is the expense code list.
    virtual void gerar(ContextoGeracao &ctx, const ListaCodigos &lista) = 0;
};

} // namespace geracao
