/*
 * Builds the column lists that the command line's tables use: each entry pairs a dataset field
 * with its caption. The captions of value columns come from the caller for the not-importable
 * lists, from relatorios::titulosRelRec for the revenue report, and are fixed for the expense
 * report.
 */
#include "generation/ColunasRelatorio.h"

#include "reports/Relatorios.h"

namespace geracao {

namespace {

// The text is read as a number and 1 is added; a text that is not a number reads as 0 and so gives
// "1".
QString seguinte(const QString &ano)
{
    return QString::number(ano.toInt() + 1);
}

} // namespace

QList<ColunaRelatorio> colunasNaoImportadas(const QStringList &titulosValores)
{
    QList<ColunaRelatorio> colunas{{QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                                   {QStringLiteral("NOME_GRUPO"), QStringLiteral("Nome do Grupo")},
                                   {QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}};
    // Only the expense list has more than three captions, and it gets SUBFUNCAO at index 2. Five
    // captions give GRUPO, NOME_GRUPO, SUBFUNCAO, CODIGO, DESCRICAO and VALOR1 to VALOR5.
    if (titulosValores.size() > 3)
        colunas.insert(2, {QStringLiteral("SUBFUNCAO"), QStringLiteral("Subfunção")});
    // Value fields are numbered from 1 in caption order: caption 0 goes to VALOR1.
    for (int i = 0; i < titulosValores.size(); ++i)
        colunas.append({QStringLiteral("VALOR") + QString::number(i + 1), titulosValores.at(i)});
    return colunas;
}

QList<ColunaRelatorio> colunasRelatorioReceita(const QString &ano)
{
    // Expects at least three captions; only the first three are used.
    const QStringList titulos = relatorios::titulosRelRec(ano);
    return {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
            {QStringLiteral("VALOR1"), titulos.at(0)},
            {QStringLiteral("VALOR2"), titulos.at(1)},
            {QStringLiteral("VALOR3"), titulos.at(2)}};
}

QList<ColunaRelatorio> colunasRelatorioDespesa(const QString &ano)
{
    // The first four value columns carry the run's year. VALOR5, the budget, carries the year
    // after it.
    return {{QStringLiteral("PLANILHA"), QStringLiteral("Planilha")},
            {QStringLiteral("SUBFUNCAO"), QStringLiteral("Subfunção")},
            {QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Despesa")},
            {QStringLiteral("VALOR1"), QStringLiteral("Dotação Atualizada ") + ano},
            {QStringLiteral("VALOR2"), QStringLiteral("Desp. Empenhadas ") + ano},
            {QStringLiteral("VALOR3"), QStringLiteral("Desp. Liquidadas ") + ano},
            {QStringLiteral("VALOR4"), QStringLiteral("Desp. Pagas ") + ano},
            {QStringLiteral("VALOR5"), QStringLiteral("Despesa Orçadas ") + seguinte(ano)}};
}

} // namespace geracao
