#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

namespace relatorios {

// The education sub-functions the expense sheets read in one call, "the
// list". A run stores that call's sub-function as the first characters of
// the quoted list ("'12"); a report names it by what it stands for.
const QStringList &subfuncoesDaLista();
bool ehSubfuncaoDaLista(const QString &subfuncaoGravada);
// "Lista" for the list call, else the sub-function as stored.
QString subfuncaoExibida(const QString &subfuncaoGravada);
// "Subfunções 121, 122, ..., 846".
QString nomeDaLista();
// A not-importable list as the reports show it: the list call's GRUPO and
// SUBFUNCAO read "Lista" and its NOME_GRUPO names the sub-functions.
ds::Table comGruposExibidos(const ds::Table &lista);

// The rows of `tabela` with fields computed from each row: a computed
// field replaces a stored one of the same name; the table stays the
// source's (report::TableSource).
using Calculo = std::function<QVariant(const report::DataSource &dados, int linha)>;
std::shared_ptr<const report::DataSource> comCampos(ds::Table tabela, QHash<QString, Calculo> calculados);

} // namespace relatorios
