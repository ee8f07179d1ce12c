#pragma once

#include <QStringList>

namespace geracao {

// The items of the bimester selector, as the window shows them.
QStringList itensReferencia();
// The items of the hidden month selector ("01 - Janeiro" ... "12 - Dezembro").
QStringList itensMes();

} // namespace geracao
