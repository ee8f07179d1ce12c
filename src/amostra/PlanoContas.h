#pragma once

#include "platform/dataset/Table.h"

#include <QList>
#include <QString>

namespace fb {
class Connection;
}

namespace amostra {

// The charts of a real installation, made by rule: the whole expense
// classification plan (categories, groups, modalities, elements and
// sub-elements, with their title rows) and the revenue chart with its
// hierarchy (categories 1 and 2: origin, kind, heading, sub-heading and
// detail; plus the FUNDEB deductions). Most of their codes are used by no
// ficha; some are related to a SIOPE code and some are not. Codes and names
// are inventions of the sample.

struct Classificacao
{
    QString catec, nome, categoria, grupo, modalidade, elemento, desdobro;
    QString contaSiope; // empty: not related
    bool titulo = false;
};

struct CodigoReceita
{
    QString codre, nome;
    bool titulo = false; // a level with codes below it
};

QList<Classificacao> planoDespesa();
QList<CodigoReceita> planoReceita();

// Inserts the codes of both charts that the table does not hold yet (the
// seed rows keep their names and relationships).
void inserirPlanos(fb::Connection &conexao);

// The SIOPE code of a chart's code: "3" + the classification's digits,
// "4" + the revenue code's digits completed with zeros to eleven.
QString codigoSiopeDespesa(const QString &catec);
QString codigoSiopeReceita(const QString &codre);

// Adds to `lista` (fields TIPO, CODIGO, DESCRICAO, CHAVE, TAG) the entries of
// the chart that a full SIOPE list has, skipping `ausentes` (codes the seed
// keeps out of the list on purpose, with every code that begins with them)
// and every entry that would come before a seed entry in a prefix search:
// for each prefix of an added code, the first entry that is not a title
// stays the one the seed list has.
void completarListaDespesa(ds::Table &lista, const QStringList &ausentes);
void completarListaReceita(ds::Table &lista, const QStringList &ausentes);

} // namespace amostra
