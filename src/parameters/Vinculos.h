#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Connection;
}

// The linked-resource groups of the entity (CADCLI.SIOPE_VINCULO): the
// codes of the chosen groups written one after the other, each in three
// characters (a shorter code followed by blanks).
namespace parametros {

struct GrupoVinculo
{
    QString codigo; // VINGRUPO
    QString nome;   // VINGRUPONOME

    // The list item: code, " - ", name.
    QString texto() const;
    // What the stored value holds for the group: its code in three
    // characters, blanks after a shorter one ("31 ").
    QString peca() const;
};

// The candidates: every group that a revenue ficha uses, by code.
QList<GrupoVinculo> gruposDasReceitas(fb::Connection &conexao);

// The stored value; "" when there is none.
QString lerSiopeVinculo(fb::Connection &conexao);

// The group codes of a stored value, the one reading of it for the window,
// the command and the run: the value as stored cut in pieces of three
// characters (a shorter last piece is ignored), each without the blanks
// that follow a shorter code ("28029031 " holds 280, 290 and 31). A piece
// of blanks names no group.
QStringList codigosDoVinculo(const QString &valor);

// The characters after the last whole piece ("31" of "28031"), which no
// reading takes as a group; "" when there are none (blanks aside). And the
// note that says so where the stored value is shown; "" when none.
QString finalIgnorado(const QString &valor);
QString avisoFinalIgnorado(const QString &valor);

// Whether each group is among the stored value's pieces.
QList<bool> gruposMarcados(const QList<GrupoVinculo> &grupos, const QString &valor);

// Stores the pieces of the ticked groups in the order given and returns the
// value stored. Nothing ticked stores nothing (the previous choice stays)
// and returns "".
QString salvarVinculos(fb::Connection &conexao, const QList<GrupoVinculo> &marcados);

// No group chosen any more (NULL), at once.
void apagarVinculos(fb::Connection &conexao);

// The groups whose codes are asked for, in list order; the codes that name
// no candidate go to `desconhecidos`.
QList<GrupoVinculo> escolherGrupos(const QList<GrupoVinculo> &grupos, const QStringList &codigos,
                                   QStringList &desconhecidos);

// The names of groups by code, also of groups no revenue ficha uses.
QString nomeDoGrupo(fb::Connection &conexao, const QString &codigo);

} // namespace parametros
