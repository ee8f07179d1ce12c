#pragma once

#include "platform/dataset/Table.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// A SIOPE code list file (TIPO, CODIGO, DESCRICAO, CHAVE, TAG) in memory,
// ordered by CODIGO, with the prefix look-ups that relating and colouring
// need at the cost of a binary search each.
namespace relacionamento
{

inline const QString ARQ_LISTA_RECEITA = QStringLiteral("SIOPE_RECEITA_2016.XML");
inline const QString ARQ_LISTA_DESPESA = QStringLiteral("SIOPE_DESPESA_2017.XML");

// "Tabdef está desatualizado! ..." with the missing-file reason.
QString mensagemListaAusente();

// A title entry for the picker and F2: CHAVE empty or "N".
bool ehTitulo(const QString &chave);

// Codes in text order: those that begin with a prefix follow one another
// from where the prefix would be inserted, so a prefix look-up is a binary
// search and memory stays linear in the list's size, whatever the codes'
// length.
class CodigosOrdenados
{
  public:
    void definir(QStringList codigos);
    // The first code in text order that begins with `prefixo`, or a null text.
    QString primeiroComPrefixo(const QString &prefixo) const;
    bool temComPrefixo(const QString &prefixo) const { return !primeiroComPrefixo(prefixo).isNull(); }

  private:
    QStringList m_codigos;
};

// The codes whose CHAVE begins with "#" (entries the SIOPE application imports).
CodigosOrdenados codigosImportaveis(const ds::Table &lista);

class ListaSiope
{
  public:
    ListaSiope();

    // Reads the file again (filter removed); false when it does not exist.
    // A damaged file throws ds::DataError and leaves the list as it was.
    bool carregar(const QString &arquivo);
    bool carregada() const { return m_carregada; }
    const QString &arquivo() const { return m_arquivo; }

    // The search of the picker on the list as last loaded (the picker loads
    // it again before each search): codes beginning with `codigo` and, when
    // given, descriptions containing `descricao` without regard to case.
    void pesquisar(const QString &codigo, const QString &descricao);

    ds::Table &tabela() { return m_tabela; }
    const ds::Table &tabela() const { return m_tabela; }

    // An importable entry (CHAVE "#...") whose CODIGO begins with `codigo`.
    bool temImportavelComPrefixo(const QString &codigo) const;
    // The first entry in CODIGO order whose code begins with `prefixo` and
    // that is not a title (CHAVE neither empty nor "N"), or an empty text.
    QString primeiraRelacionavel(const QString &prefixo) const;
    // The CHAVE of the entry with this very code; nothing when the list
    // holds no such entry (or is not loaded).
    std::optional<QString> chave(const QString &codigo) const;
    // The DESCRICAO of the entry with this very code; empty when none.
    QString descricao(const QString &codigo) const;

  private:
    ds::Table m_tabela;
    QString m_arquivo;
    bool m_carregada = false;
    CodigosOrdenados m_importaveis;
    CodigosOrdenados m_relacionaveis; // not titles
    QHash<QString, QString> m_chaves;  // CODIGO -> CHAVE
    QHash<QString, QString> m_descricoes; // CODIGO -> DESCRICAO
};

} // namespace relacionamento
