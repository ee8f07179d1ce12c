// SIOPE's legal indicators of a kept run, printed on one page: the table of
// indicators, then how each one is made.
#include "reports/RelIndicadores.h"

#include "reports/Estilo.h"

namespace relatorios
{

using namespace report;
using namespace estilo;
namespace campo = indicadores;

Report RelIndicadores(ds::Table indicadores, ds::Table parcelas,
                      const CabecalhoIndicadores &cabecalho)
{
    Report r;
    r.name = QStringLiteral("RelIndicadores");
    // Portrait: the indicators and every parcel of them fit one page.
    r.page.setOrientation(QPageLayout::Portrait);
    // Every full-width label, rule and rectangle spans 0 to 197.
    const double largura = 197.0;
    const Font f6 = arial(6), f7 = arial(7), f7b = arial(7, true), f8b = arial(8, true);
    r.pageHeader.elements << label(0.0, largura, 0.5, cabecalho.titulo, arial(11, true));
    // Each heading line adds 3.2. With three lines y ends at 16.1, the rule sits at 16.6 and the
    // header is 18.1 high.
    double y = 6.5;
    for (const QString &linha : cabecalho.linhas) {
        r.pageHeader.elements << label(0.0, largura, y, linha, f7);
        y += 3.2;
    }
    r.pageHeader.elements << rule(0.0, largura, y + 0.5);
    r.pageHeader.height = y + 2.0;
    // The page number ends at 157 + 40 = 197, the right edge.
    r.pageFooter = {8.0, {rule(0.0, largura, 2.0), pageNumber(157.0, 40.0, 3.5, f7)}};

    Section secao;
    secao.data = dados(std::move(indicadores));
    // The column titles are part of the section's title band, over a green bar, at the same x
    // positions as the detail fields below.
    secao.title = {11.0,
                   {label(0.0, largura, 1.0, QStringLiteral("Indicadores"), arial(10, true)),
                    rectangle(0.0, largura, 6.0, 4.6, VERDE, true),
                    label(1.0, 9.0, 6.5, QStringLiteral("Ind."), f7b),
                    label(10.0, 76.0, 6.5, QStringLiteral("Nome"), f7b),
                    label(86.0, 15.0, 6.5, QStringLiteral("Valor"), f7b, Align::Right),
                    label(103.0, 22.0, 6.5, QStringLiteral("Limite"), f7b),
                    label(126.0, 34.0, 6.5, QStringLiteral("Situação"), f7b),
                    label(161.0, 36.0, 6.5, QStringLiteral("Base legal"), f7b)}};
    // PERCENTUAL is right-aligned and bold. BASE_LEGAL uses the 6-point font, one step lower at
    // 0.8.
    secao.detail = {4.0,
                    {field(1.0, 9.0, 0.7, campo::INDICADOR, f7),
                     campoCortado(10.0, 76.0, 0.7, campo::NOME, f7),
                     field(86.0, 15.0, 0.7, campo::PERCENTUAL, f7b, Align::Right),
                     field(103.0, 22.0, 0.7, campo::LIMITE, f7),
                     campoCortado(126.0, 34.0, 0.7, campo::SITUACAO, f7b),
                     campoCortado(161.0, 36.0, 0.8, campo::BASE_LEGAL, f6)}};
    r.sections << secao;

    Section calculo;
    calculo.data = dados(std::move(parcelas));
    calculo.title = {7.0,
                     {label(0.0, largura, 2.0, QStringLiteral("Cálculo de cada indicador"),
                            arial(10, true))}};
    // A header showing the indicator's code is printed where INDICADOR changes between parcel
    // rows. Unlike the comparison report's groups, this one does not set repeatHeader.
    Group porIndicador;
    porIndicador.breakField = campo::INDICADOR;
    porIndicador.header = {4.4,
                           {rectangle(0.0, largura, 0.3, 3.8, VERDE, true),
                            field(1.0, 30.0, 0.6, campo::INDICADOR, f8b)}};
    calculo.groups << porIndicador;
    // Each parcel line shows its part, its sign, its name and term (both cut to width) and VALOR
    // as money.
    calculo.detail = {3.3,
                      {field(3.0, 18.0, 0.4, campo::PARTE, f6),
                       field(21.0, 3.0, 0.4, campo::SINAL, f7),
                       campoCortado(25.0, 115.0, 0.4, campo::NOME, f6),
                       campoCortado(141.0, 30.0, 0.5, campo::TERMO, f6),
                       money(171.0, 26.0, 0.4, campo::VALOR, f7)}};
    r.sections << calculo;
    return r;
}

} // namespace relatorios
