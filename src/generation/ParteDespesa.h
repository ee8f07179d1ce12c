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
    // Before anything is written, when expenses are exported.
    virtual void verificar(ContextoGeracao &ctx) = 0;
    // Whatever is exported.
    virtual void verificarEducacaoInfantil(ContextoGeracao &ctx) = 0;
    // The sheets and the text pass; `lista` is the expense code list.
    virtual void gerar(ContextoGeracao &ctx, const ListaCodigos &lista) = 0;
};

} // namespace geracao
