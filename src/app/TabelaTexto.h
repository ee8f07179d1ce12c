#pragma once

#include "platform/dataset/Table.h"

#include <QStringList>
#include <QTextStream>

// Writes the rows of `tabela` (in its current order) as a text table;
// VALOR fields as amounts "#,0.00".
void escreverTabela(QTextStream &out, const ds::Table &tabela, const QStringList &campos,
                    const QStringList &cabecalhos);
