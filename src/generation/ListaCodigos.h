#pragma once

#include "platform/dataset/Table.h"

#include <QString>
#include <QStringList>

namespace geracao {

inline const QString ARQ_LISTA_RECEITA = QStringLiteral("SIOPE_RECEITA_2016.XML");
inline const QString ARQ_LISTA_DESPESA = QStringLiteral("SIOPE_DESPESA_2017.XML");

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

private:
    ds::Table &m_tabela;
    // The importable codes in text order: those that begin with a prefix
    // follow one another from where the prefix would be inserted. Memory
    // stays linear in the list's size, whatever the codes' length.
    QStringList m_importaveis;
};

} // namespace geracao
