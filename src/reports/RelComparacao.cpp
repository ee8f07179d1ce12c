// The comparison between two runs, printed: the lines' values in both runs
// and the difference, then the totals per sheet and revenue group.
#include "reports/RelComparacao.h"

#include "reports/Estilo.h"

namespace relatorios
{

using namespace report;
using namespace estilo;
namespace campo = comparacao;

namespace
{

// Column x positions shared by both sections, so that line values and total values line up. The
// value columns are 26 wide, and QUEDA (244 to 254) ends just before the situation column at 255.
const double X_COLUNA = 133.0, X_ANTERIOR = 162.0, X_ATUAL = 189.0, X_DIFERENCA = 216.0,
             X_QUEDA = 244.0, X_SITUACAO = 255.0, LARGURA_VALOR = 26.0;

// The values' titles and fields, the same in both sections.
void valores(Band &titulos, Band &detalhe)
{
    const Font f8 = arial(8), f8b = arial(8, true);
    titulos.elements
        << label(X_COLUNA, 28.0, 6.6, QStringLiteral("Valor"), f8b)
        << label(X_ANTERIOR, LARGURA_VALOR, 6.6, QStringLiteral("Anterior"), f8b, Align::Right)
        << label(X_ATUAL, LARGURA_VALOR, 6.6, QStringLiteral("Atual"), f8b, Align::Right)
        << label(X_DIFERENCA, LARGURA_VALOR, 6.6, QStringLiteral("Diferença"), f8b, Align::Right)
        << label(X_QUEDA, 10.0, 6.6, QStringLiteral("Queda"), f8b);
    // QUEDA prints in bold; it holds text such as CAIU, not an amount.
    detalhe.elements << campoCortado(X_COLUNA, 28.0, 0.8, campo::COLUNA, f8)
                     << money(X_ANTERIOR, LARGURA_VALOR, 0.8, campo::ANTERIOR, f8)
                     << money(X_ATUAL, LARGURA_VALOR, 0.8, campo::ATUAL, f8)
                     << money(X_DIFERENCA, LARGURA_VALOR, 0.8, campo::DIFERENCA, f8)
                     << field(X_QUEDA, 10.0, 0.8, campo::QUEDA, f8b);
}

// A part's heading, repeated on the pages that continue it, with the
// section's column titles under it.
Group grupoDaParte(const QList<Element> &titulos)
{
    // Rows break by PARTE. The header repeats on continuing pages, and keepTogether is off, so a
    // part may split across pages.
    Group g;
    g.breakField = campo::PARTE;
    g.repeatHeader = true;
    g.keepTogether = false;
    // The header is 11 high: a green frame from 0.3 to 5.6 with the part name, the column titles
    // at 6.6 and a rule at 10.6.
    g.header = {11.0,
                {rectangle(0.0, 284.0, 0.3, 5.3, VERDE, true),
                 field(1.0, 60.0, 1.0, campo::PARTE, arial(9, true))}};
    // The column titles live in each part's group header, not in the page header, so they reprint
    // under every part heading.
    g.header.elements << titulos << rule(0.0, 284.0, 10.6);
    return g;
}

} // namespace

Report RelComparacao(ds::Table linhas, ds::Table totais, const CabecalhoComparacao &cabecalho)
{
    Report r;
    // The preview's caption and the printed document's name: words, as the
    // report's title says them.
    r.name = cabecalho.titulo;
    const Font f8 = arial(8), f8b = arial(8, true);
    r.pageHeader.elements << label(0.0, 284.0, 0.5, cabecalho.titulo, arial(12, true))
                          << label(0.0, 284.0, 7.0, cabecalho.anterior, f8)
                          << label(0.0, 284.0, 10.5, cabecalho.atual, f8);
    // The heading grows with the notes, 3.5 for each. With two notes y ends at 21, the rule sits
    // at 21.5 and the header is 23 high; with none they are 14.5 and 16.
    double y = 14.0;
    for (const QString &aviso : cabecalho.avisos) {
        r.pageHeader.elements << label(0.0, 284.0, y, aviso, f8b);
        y += 3.5;
    }
    r.pageHeader.elements << rule(0.0, 284.0, y + 0.5);
    r.pageHeader.height = y + 2.0;
    // The page number's right edge is 244 + 40 = 284, the same width as the rules.
    r.pageFooter = {9.0, {rule(0.0, 284.0, 2.0), pageNumber(244.0, 40.0, 4.0, f8)}};

    Section secaoLinhas;
    secaoLinhas.data = dados(std::move(linhas));
    // titulos serves only to collect elements for grupoDaParte; its own height is never set or
    // used.
    Band titulos, detalhe{4.2, {}};
    titulos.elements << label(1.0, 15.0, 6.6, QStringLiteral("Planilha"), f8b)
                     << label(17.0, 30.0, 6.6, QStringLiteral("Código"), f8b)
                     << label(48.0, 8.0, 6.6, QStringLiteral("Tipo"), f8b)
                     << label(57.0, 75.0, 6.6, QStringLiteral("Descrição"), f8b)
                     << label(X_SITUACAO, 29.0, 6.6, QStringLiteral("Situação"), f8b);
    detalhe.elements << field(1.0, 15.0, 0.8, campo::PLANILHA, f8)
                     << field(17.0, 30.0, 0.8, campo::CODIGO, f8)
                     << field(48.0, 8.0, 0.8, campo::TIPO, f8)
                     << campoCortado(57.0, 75.0, 0.8, campo::DESCRICAO, f8)
                     << field(X_SITUACAO, 29.0, 0.8, campo::SITUACAO, f8);
    // valores must run after the section's own columns are added and before grupoDaParte copies
    // the titles, or the group header would lack the value titles.
    valores(titulos, detalhe);
    secaoLinhas.groups << grupoDaParte(titulos.elements);
    secaoLinhas.detail = detalhe;
    secaoLinhas.title = {
        6.0, {label(0.0, 284.0, 1.0, QStringLiteral("Linhas do arquivo"), arial(10, true))}};
    r.sections << secaoLinhas;

    Section secaoTotais;
    secaoTotais.data = dados(std::move(totais));
    Band titulosTotais, detalheTotais{4.2, {}};
    titulosTotais.elements << label(1.0, 130.0, 6.6, QStringLiteral("Planilha ou grupo de receita"),
                                    f8b);
    // In the totals section, AGRUPAMENTO fills the span from 1 to 131 that holds sheet, code, type
    // and description in the lines section.
    detalheTotais.elements << campoCortado(1.0, 130.0, 0.8, campo::AGRUPAMENTO, f8);
    valores(titulosTotais, detalheTotais);
    secaoTotais.groups << grupoDaParte(titulosTotais.elements);
    secaoTotais.detail = detalheTotais;
    // This title band is 8 high with its label at 3, against 6 and 1 for the lines section.
    secaoTotais.title = {
        8.0,
        {label(0.0, 284.0, 3.0, QStringLiteral("Totais por planilha e por grupo de receita"),
               arial(10, true))}};
    r.sections << secaoTotais;
    return r;
}

} // namespace relatorios
