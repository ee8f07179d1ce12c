/*
 * Keeps the fixed table of the ten SIOPE groups, each with a name and a picker label, and answers
 * lookups by group number.
 */
#include "relationships/GruposSiope.h"

namespace relacionamentos {

namespace {

struct Grupo
{
    // The name is what nomeGrupo returns; the label is what rotuloGrupo returns.
    const char16_t *nome;
    const char16_t *rotulo;
};

// The labels are not always "N - name": group 9 has two blanks after the
// dash and group 10 a lower-case "judicial".
constexpr Grupo GRUPOS[QUANTIDADE_GRUPOS] = {
    {u"Despesas Próprias Custeadas com impostos e Transferências",
     u"1 - Despesas Próprias Custeadas com impostos e Transferências"},
    {u"Despesas com FUNDEB", u"2 - Despesas com FUNDEB"},
    {u"PNAE", u"3 - PNAE"},
    {u"PNATE", u"4 - PNATE"},
    {u"PDDE", u"5 - PDDE"},
    {u"Transferências de Convênios - Educação", u"6 - Transferências de Convênios - Educação"},
    {u"Outras Transferências de Recursos do FNDE", u"7 - Outras Transferências de Recursos do FNDE"},
    {u"Outros Recursos Destinados á Educação", u"8 - Outros Recursos Destinados á Educação"},
    {u"Vinculadas a Contribuição Social do Salário - Educação",
     u"9 -  Vinculadas a Contribuição Social do Salário - Educação"},
    {u"Ação Judicial FUNDEF - Precatórios", u"10 - Ação judicial FUNDEF - Precatórios"},
};

// Group numbers count from 1, so the table index is grupo - 1: group 10 reads GRUPOS[9].
bool valido(int grupo)
{
    return grupo >= 1 && grupo <= QUANTIDADE_GRUPOS;
}

} // namespace

QString nomeGrupo(int grupo)
{
    // A number out of range, such as 0 or 11, yields an empty string instead of indexing past the
    // table.
    return valido(grupo) ? QString::fromUtf16(GRUPOS[grupo - 1].nome) : QString();
}

QString rotuloGrupo(int grupo)
{
    return valido(grupo) ? QString::fromUtf16(GRUPOS[grupo - 1].rotulo) : QString();
}

} // namespace relacionamentos
