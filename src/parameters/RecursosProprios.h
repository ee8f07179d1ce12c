#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Connection;
}

// The own resources of the entity: the fund codes (FONCODIGO) marked
// VINCULADO "N" among those that education fichas use; "S" marks a linked
// resource. The fund-code table is the suite's: only the listed codes are
// ever written.
namespace parametros {

struct FonteRecurso
{
    QString codigo;    // FONCODIGO
    QString descricao; // FONCODIGODESC
    QString vinculado; // VINCULADO as stored ("N", "S" or empty)

    bool proprio() const { return vinculado == QLatin1String("N"); }
    // The list item: code, " - ", description.
    QString texto() const;
};

// Every fund code of a ficha of function 12, by code.
QList<FonteRecurso> fontesDaEducacao(fb::Connection &conexao);

// `tamFon`: the length of the fund codes as listed (the last one's).
int tamanhoDoCodigo(const QList<FonteRecurso> &fontes);

// The codes marked own resource, in list order.
QStringList codigosProprios(const QList<FonteRecurso> &fontes);

// Writes "N" into every listed code in `proprios` and "S" into every other
// listed code, in one transaction: all marks or none.
void salvarRecursos(fb::Connection &conexao, const QList<FonteRecurso> &fontes, const QList<bool> &proprios);

// Which listed codes `codigos` names; the codes that are not listed go to
// `desconhecidos`.
QList<bool> escolherFontes(const QList<FonteRecurso> &fontes, const QStringList &codigos,
                           QStringList &desconhecidos);

} // namespace parametros
