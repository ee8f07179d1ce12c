#pragma once

#include <QString>
#include <QVariant>

namespace parametros {

// A column value as text; NULL reads as "".
inline QString textoDaColuna(const QVariant &valor)
{
    return valor.isValid() && !valor.isNull() ? valor.toString() : QString();
}

// A code without the blanks after it: the engine compares texts ignoring
// them, and CHAR columns and the linked-group pieces carry them.
inline QString semBrancosFinais(QString texto)
{
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

} // namespace parametros
