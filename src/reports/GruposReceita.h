#pragma once

#include <QString>

namespace relatorios {

// The revenue group of a code, by its second character: "1" RECEITAS
// CORRENTES, "2" RECEITA DE CAPITAL, "7" RECEITAS CORRENTES
// INTRA-ORÇAMENTÁRIAS, "9" DEDUÇÕES DA RECEITA CORRENTE; any other code has
// an empty group and name.
struct GrupoReceita
{
    QString grupo;
    QString nome;
};
GrupoReceita grupoDaReceita(const QString &codigo);

} // namespace relatorios
