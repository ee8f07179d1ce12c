#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Own resources that are also linked: an education ficha that the
// own-resource sheets and the linked-resource sheets both select with the
// stored choices counts twice. Generation keeps doing so; the parameter
// dialogs, the command and the check-only run say it (the run's selection
// finds them).
namespace parametros {

struct RecursoEmDobro
{
    QString codigo;      // FONCODIGO
    QString descricao;   // FONCODIGODESC
    QString grupo;       // VINGRUPO of the fichas
    QStringList fichas;  // counted twice

    // "02 - TRANSFERÊNCIAS ... (grupo 290): ficha 134"
    QString texto() const;
};

// The warning, one line per fund code and group; "" when there is none.
QString avisoRecursosEmDobro(const QList<RecursoEmDobro> &emDobro);

} // namespace parametros
