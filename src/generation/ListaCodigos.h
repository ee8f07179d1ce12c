#pragma once

#include "platform/dataset/Table.h"
#include "relationships/ListaSiope.h"

#include <QString>

namespace geracao {

using relacionamento::ARQ_LISTA_DESPESA;
using relacionamento::ARQ_LISTA_RECEITA;

// A SIOPE code list file (fields CODIGO and CHAVE at least), loaded into
// `tabela`. An exact look-up costs O(1), a prefix look-up O(log n).
class ListaCodigos
{
public:
    explicit ListaCodigos(ds::Table &tabela) : m_tabela(tabela) {}

    // False when the file does not exist; other failures throw ds::DataError.
    bool carregar(const QString &caminho);

    bool contem(const QString &codigo) const;
    // An entry whose CODIGO begins with `codigo` and whose CHAVE begins
    // with "#" (an entry the SIOPE application imports).
    bool temImportavelComPrefixo(const QString &codigo) const;
    // The entry of `codigo` is a title (CHAVE empty or "N").
    bool titulo(const QString &codigo) const;

    // Whether the SIOPE application imports a line of `codigo`; a line it
    // does not import goes to the not-importable list of the run.
    bool importaReceita(const QString &codigo) const { return contem(codigo); }
    bool importaDespesa(const QString &codigo) const { return temImportavelComPrefixo(codigo); }

private:
    ds::Table &m_tabela;
    relacionamento::CodigosOrdenados m_importaveis;
};

} // namespace geracao
