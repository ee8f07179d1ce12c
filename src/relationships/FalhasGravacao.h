#pragma once

#include "platform/dataset/Provider.h"

#include <QList>
#include <QString>

// The rows a save could not write, each named by its code and worded as the
// error handler words a rejected change, for one message instead of one
// box per row.
namespace relacionamento
{

struct Falha {
    int rowId;
    QString codigo;
    QString mensagem; // translated
};

// Translates the engine's message of each failed row. The error handler's
// boxes are collected, not shown; an end of the program that one of them
// asks for (a deadlock) is thrown once every row is translated.
QList<Falha> traduzirFalhas(const ds::Table &tabela, const QList<ds::ApplyError> &erros,
                            const QString &campoCodigo);

// One message for every failed row.
QString textoFalhas(const QList<Falha> &falhas);

} // namespace relacionamento
