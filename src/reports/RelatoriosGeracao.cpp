// RelRec and RelDesp: the revenue and expense reports of the data just
// generated, grouped, each group closed by a "Total" footer.
#include "reports/Estilo.h"
#include "reports/Relatorios.h"
#include "reports/SubfuncoesLista.h"

namespace relatorios {

using namespace report;
using namespace estilo;

namespace {

// Horizontal place and width of one value column. The same pair places the column's header title,
// its money in each row and its sum in the group footer, so the three line up.
struct Coluna
{
    double x, largura;
};

// The value columns' money in a row band and their sums in a footer band.
void valores(Band &detalhe, Band &rodape, const QList<Coluna> &colunas, double yDetalhe, double yRodape)
{
    for (int i = 0; i < colunas.size(); ++i) {
        // Column i shows the value field valor(i + 1), so columns are matched to value fields by
        // position: with three columns the detail shows valor(1), valor(2) and valor(3).
        detalhe.elements << money(colunas.at(i).x, colunas.at(i).largura, yDetalhe, valor(i + 1), arial(8));
        // The footer sum uses the same field and geometry as the money above it, in bold, giving
        // one total per column for each group.
        rodape.elements << sum(colunas.at(i).x, colunas.at(i).largura, yRodape, valor(i + 1), arial(8, true));
    }
}

// Computed TITULO_PLANILHA field for the expense group header. A blank PLANILHA drops the "Linha
// ... - " prefix, and a sub-function stored with the list's quote prints as Lista: PLANILHA empty,
// SUBFUNCAO 'x and NOME_PLANILHA X give "Lista do X".
QVariant tituloDaPlanilha(const report::DataSource &d, int i)
{
    const QString linha = d.value(i, QStringLiteral("PLANILHA")).toString().trimmed();
    const QString titulo = (linha.isEmpty() ? QString() : QStringLiteral("Linha ") + linha + QStringLiteral(" - "))
                           + subfuncaoExibida(d.value(i, QStringLiteral("SUBFUNCAO")).toString())
                           + QStringLiteral(" do ") + d.value(i, QStringLiteral("NOME_PLANILHA")).toString().trimmed();
    return titulo;
}

} // namespace

Report RelRec(ds::Table cdsRelRec, const QStringList &titulos)
{
    Report r;
    r.name = QStringLiteral("Relatório de Receita");
    const Font f8 = arial(8);
    // Three value columns, one per entry of titulos. QStringList::value yields an empty string for
    // a missing index, so a short list prints blank titles instead of failing.
    const QList<Coluna> colunas{{149.0, 33.1}, {188.4, 34.9}, {231.8, 30.2}};
    r.pageHeader = {15.9,
                    {label(7.4, 24.1, 0.8, QStringLiteral("RECEITA"), arial(16, true)), rule(7.4, 254.5, 8.5),
                     label(7.4, 21.2, 10.1, QStringLiteral("Codigo"), f8),
                     label(31.2, 113.8, 10.1, QStringLiteral("Descrição"), f8), rule(7.4, 254.5, 15.6)}};
    for (int i = 0; i < colunas.size(); ++i)
        r.pageHeader.elements << label(colunas.at(i).x, colunas.at(i).largura, 10.1, titulos.value(i), f8,
                                       Align::Right);
    r.pageFooter = {11.4,
                    {rule(7.4, 254.5, 3.2), label(7.9, 254.0, 6.3, QString(), f8),
                     pageNumber(254.5, 7.4, 6.3, f8)}};

    Section s;
    s.data = dados(std::move(cdsRelRec));
    Group grupo;
    // Rows are grouped by GRUPO. Each group opens with a green band showing GRUPO and NOME_GRUPO.
    grupo.breakField = QStringLiteral("GRUPO");
    grupo.header = {8.2,
                    {rectangle(7.4, 254.5, 0.0, 5.6, VERDE, true),
                     field(7.9, 6.3, 1.1, QStringLiteral("GRUPO"), f8),
                     field(16.1, 128.9, 1.1, QStringLiteral("NOME_GRUPO"), f8)}};
    grupo.footer = {7.1, {rule(7.4, 254.5, 0.5), label(7.4, 7.1, 2.6, QStringLiteral("Total"), arial(8, true))}};
    s.detail = {6.6,
                {field(7.4, 21.2, 1.5, QStringLiteral("CODIGO"), f8),
                 campoCortado(31.2, 113.8, 1.5, QStringLiteral("DESCRICAO"), f8)}};
    // Called after the footer's Total label is in place, so the footer holds the label and then
    // one sum per column. The sums sit at y 2.6, the label's height, and the row money sits at
    // 1.5, level with CODIGO.
    valores(s.detail, grupo.footer, colunas, 1.5, 2.6);
    s.groups << grupo;
    r.sections << s;
    return r;
}

Report RelDesp(ds::Table cdsRelDesp, const QStringList &anos)
{
    Report r;
    r.name = QStringLiteral("Relatório de Despesa");
    const Font f8 = arial(8), f9b = arial(9, true);
    // Five value columns, matched to value fields 1 to 5 in the order of the five header titles.
    const QList<Coluna> colunas{{132.3, 24.9}, {160.6, 24.6}, {187.9, 24.6}, {215.4, 24.6}, {243.7, 24.6}};
    r.pageHeader = {18.8,
                    {label(4.2, 26.5, 1.1, QStringLiteral("DESPESA"), arial(16, true)), rule(4.2, 264.1, 7.7),
                     label(132.3, 24.9, 8.5, QStringLiteral("Dotação Atualizada"), f8),
                     label(160.6, 24.6, 8.5, QStringLiteral("Desp. Empenhadas"), f8, Align::Right),
                     label(187.8, 24.6, 8.5, QStringLiteral("Desp. Liquidadas"), f8, Align::Right),
                     label(215.4, 24.6, 8.5, QStringLiteral("Desp. Pagas"), f8, Align::Right),
                     label(243.7, 24.6, 8.5, QStringLiteral("Despesa Orçadas"), f8, Align::Right),
                     label(4.2, 21.2, 12.7, QStringLiteral("Codigo"), f8),
                     label(27.3, 103.2, 12.7, QStringLiteral("Descrição da Despesa"), f8)}};
    // Left edges of the year row, one under each column title. The first label is 24.9 wide like
    // its column, and the others are 24.6.
    const double xAnos[] = {132.3, 160.6, 187.8, 215.4, 243.7};
    for (int i = 0; i < 5; ++i)
        r.pageHeader.elements << label(xAnos[i], i == 0 ? 24.9 : 24.6, 12.7, anos.value(i), f8, Align::Right);
    r.pageHeader.elements << rule(4.2, 264.1, 18.0);
    r.pageFooter = {13.8,
                    {rule(4.2, 264.1, 3.4), label(4.2, 263.3, 6.3, QString(), f8),
                     pageNumber(260.9, 7.4, 6.3, f8)}};

    Section s;
    // Groups of one sub-function and sheet name differ by their SIOPE line:
    // "Linha 1176 - 361 do Despesas Custeadas c/ Recurso Vinculado".
    s.data = comCampos(std::move(cdsRelDesp), {{QStringLiteral("TITULO_PLANILHA"), tituloDaPlanilha}});
    Group grupo;
    // Groups break on PLANILHA, while the header prints the computed TITULO_PLANILHA of the
    // group's rows.
    grupo.breakField = QStringLiteral("PLANILHA");
    grupo.header = {6.1,
                    {rectangle(4.2, 264.1, 0.3, 5.3, VERDE, true),
                     field(5.3, 250.0, 1.0, QStringLiteral("TITULO_PLANILHA"), f9b)}};
    grupo.footer = {5.6, {rule(4.2, 264.1, 0.5), label(4.2, 21.2, 1.1, QStringLiteral("Total"), arial(8, true))}};
    s.detail = {8.2,
                {field(4.2, 21.2, 2.0, QStringLiteral("CODIGO"), f8),
                 campoCortado(27.3, 103.2, 2.0, QStringLiteral("DESCRICAO"), f8)}};
    // Row money at y 2.0, level with CODIGO and DESCRICAO; footer sums at y 1.1, level with the
    // Total label.
    valores(s.detail, grupo.footer, colunas, 2.0, 1.1);
    s.groups << grupo;
    r.sections << s;
    return r;
}

} // namespace relatorios
