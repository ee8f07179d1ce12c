#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Connection;
}

// Own resources that are also linked: an education ficha whose fund code is
// marked own resource and whose group is a chosen linked group falls in the
// own-resource sheet and in the linked-resource sheet, so its amounts count
// twice. Generation keeps doing so; the parameter dialogs, the command and
// the check-only run say it.
namespace parametros {

struct RecursoEmDobro
{
    QString codigo;    // FONCODIGO
    QString descricao; // FONCODIGODESC
    QString grupo;     // VINGRUPO of the fichas

    // "02 - TRANSFERÊNCIAS ... (grupo 290)"
    QString texto() const;
};

// The pairs (fund code, group) of the education fichas (function 12, not
// extra-budgetary) whose fund code is in `proprios` and whose group is in
// `grupos`, by code and group. Codes compare without trailing blanks, as
// the engine compares them.
QList<RecursoEmDobro> recursosEmDobro(fb::Connection &conexao, const QStringList &proprios,
                                      const QStringList &grupos);

// The same for the choices stored in the database.
QList<RecursoEmDobro> recursosEmDobro(fb::Connection &conexao);

// The warning, one line per pair; "" when there is none.
QString avisoRecursosEmDobro(const QList<RecursoEmDobro> &emDobro);

} // namespace parametros
