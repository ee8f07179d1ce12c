#pragma once

#include "generation/ColunasRelatorio.h"
#include "platform/dataset/Table.h"

#include <QTextStream>

// Writes the rows of `tabela` (in its current order) as a text table;
// VALOR fields as amounts "#,0.00"; a text longer than `maximo` is cut.
void escreverTabela(QTextStream &out, const ds::Table &tabela,
                    const QList<geracao::ColunaRelatorio> &colunas, int maximo = 50);

// One field of a CSV line: quoted when it holds the separator ";", a quote
// or a line break.
QString campoCsv(QString texto);
// The fields, each through campoCsv, separated by ";", ended by CR LF.
void escreverLinhaCsv(QTextStream &out, const QStringList &campos);
// An amount in cents with the import file's decimal separator `separador`,
// and a minus when negative ("-1234,50").
QString valorCsv(const QVariant &valor, const QString &separador);
