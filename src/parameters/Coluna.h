#pragma once

#include <QString>
#include <QVariant>

namespace parametros {

// A column value as text; NULL reads as "".
inline QString textoDaColuna(const QVariant &valor)
{
    return valor.isValid() && !valor.isNull() ? valor.toString() : QString();
}

} // namespace parametros
