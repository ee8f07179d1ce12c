#pragma once

#include "platform/dataset/Table.h"
#include "relationships/ListaSiope.h"

#include <QSet>
#include <QString>

namespace geracao {

using relacionamento::ARQ_LISTA_DESPESA;
using relacionamento::ARQ_LISTA_RECEITA;

// A SIOPE code list file (fields CODIGO and CHAVE at least), loaded into
// `tabela`. Look-ups cost O(1).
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

private:
    ds::Table &m_tabela;
    QSet<QString> m_prefixosImportaveis;
};

} // namespace geracao
