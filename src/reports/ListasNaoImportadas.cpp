// RelLog and RelLogDesp: the codes SIOPE will not import, grouped, with the
// group totals in the group header, above the rows.
#include "reports/Estilo.h"
#include "reports/Relatorios.h"
#include "reports/SubfuncoesLista.h"
#include "platform/report/TableSource.h"

namespace relatorios {

using namespace report;
using namespace estilo;

namespace {

// The page footer of both lists.
Band rodapeLista()
{
    // A footer 17.2 high: a rule across the page, an empty label and the page number at the right.
    return {17.2,
            {rule(8.7, 266.7, 8.2), label(9.8, 99.0, 9.3, QString(), roman(8)),
             pageNumber(267.5, 7.9, 9.3, roman(8))}};
}

// Title and entity line of both lists.
QList<Element> tituloLista(const QString &titulo, double largura, std::function<QString()> nome)
{
    // The entity label starts empty. Its onPrint callback supplies the text, so the name comes
    // from the caller's function at print time.
    Element entidade = label(7.9, 59.3, 10.8, QString(), roman(10, true));
    entidade.onPrint = std::move(nome);
    // The title width is passed in: 120.9 for revenue and 123.3 for expense.
    return {label(7.7, largura, 4.2, titulo, roman(12, true, true)), entidade};
}

Element retanguloGrupo()
{
    return rectangle(7.7, 267.8, 0.5, 5.3, VERDE, false);
}

} // namespace

Report RelLog(ds::Table cdsLog, const QStringList &titulos, std::function<QString()> nome)
{
    Report r;
    r.name = QStringLiteral("Lista das Receitas Não Importadas");
    const Font f9 = roman(9), f10b = roman(10, true);
    r.pageHeader.height = 24.1;
    r.pageHeader.elements = tituloLista(QStringLiteral("Lista das Receitas que Não Foram Importadas para o SIOPE"),
                                        120.9, std::move(nome));
    // titulos.value returns an empty string for a missing index, so a list with fewer than three
    // titles leaves those headings blank.
    r.pageHeader.elements
        << label(8.5, 29.4, 19.1, QStringLiteral("Código da Receita"), f9)
        << label(38.6, 36.2, 19.1, QStringLiteral("Descrição da Receita"), f9)
        << label(149.2, 41.8, 19.1, titulos.value(0), f9, Align::Right)
        << label(192.9, 41.5, 19.1, titulos.value(1), f9, Align::Right)
        << label(235.5, 40.0, 19.1, titulos.value(2), f9, Align::Right) << rule(8.7, 267.2, 23.5);
    r.pageFooter = rodapeLista();

    Section s;
    s.data = dados(std::move(cdsLog));
    Group grupo;
    // Rows break into groups on GRUPO, and the group header is set to repeat.
    grupo.breakField = QStringLiteral("GRUPO");
    grupo.repeatHeader = true;
    // The group header shows the code and name plus sums of VALOR1 to VALOR3. These sit at nearly
    // the x positions of the detail money fields.
    grupo.header = {5.8,
                    {retanguloGrupo(), field(8.2, 6.1, 1.0, QStringLiteral("GRUPO"), f10b),
                     field(15.3, 133.9, 1.0, QStringLiteral("NOME_GRUPO"), f10b),
                     sum(155.6, 35.5, 1.0, valor(1), f10b), sum(198.7, 35.7, 1.0, valor(2), f10b),
                     sum(237.1, 38.4, 1.0, valor(3), f10b)}};
    s.groups << grupo;
    // One line per not-imported code: its code, its description (cut to 110.9) and its three
    // values.
    s.detail = {5.8,
                {field(8.5, 23.8, 1.0, QStringLiteral("CODIGO"), f9),
                 campoCortado(38.6, 110.9, 1.0, QStringLiteral("DESCRICAO"), f9),
                 money(155.8, 35.2, 1.0, valor(1), f9), money(199.2, 35.2, 1.0, valor(2), f9),
                 money(237.1, 38.4, 1.0, valor(3), f9)}};
    r.sections << s;
    return r;
}

Report RelLogDesp(ds::Table cdsDespLog, const QStringList &anos, std::function<QString()> nome)
{
    Report r;
    r.name = QStringLiteral("Lista das Despesas Não Importadas");
    const Font f8 = roman(8), f8b = roman(8, true);
    // The x positions of the five value columns, shared by the group sums and the detail money
    // fields. The column titles above them use slightly different positions, in xAnos and the
    // labels.
    const double xs[] = {123.3, 153.7, 184.2, 214.3, 244.7};
    r.pageHeader.height = 24.1;
    r.pageHeader.elements = tituloLista(QStringLiteral("Lista das Despesas que Não Foram Importadas para o SIOPE"),
                                        123.3, std::move(nome));
    r.pageHeader.elements
        << label(120.4, 31.0, 16.1, QStringLiteral("Dotação Atualizada"), f8, Align::Right)
        << label(153.7, 28.0, 16.1, QStringLiteral("Desp. Empenhadas"), f8, Align::Right)
        << label(184.2, 28.0, 16.1, QStringLiteral("Desp. Liquidadas"), f8, Align::Right)
        << label(214.3, 28.0, 16.1, QStringLiteral("Desp. Pagas"), f8, Align::Right)
        << label(244.7, 28.0, 16.1, QStringLiteral("Despesa Orçadas"), f8, Align::Right)
        << label(8.5, 29.4, 19.1, QStringLiteral("Código da Despesa"), f8)
        << label(38.6, 36.2, 19.1, QStringLiteral("Descrição da Despesa"), f8);
    const double xAnos[] = {120.4, 153.7, 183.9, 214.3, 244.7};
    // The year under each column comes from anos. anosDespesa supplies the year four times and the
    // following year last.
    for (int i = 0; i < 5; ++i)
        r.pageHeader.elements << label(xAnos[i], i == 0 ? 31.0 : 28.0, 20.1, anos.value(i), f8, Align::Right);
    r.pageHeader.elements << rule(8.7, 267.2, 23.5);
    r.pageFooter = rodapeLista();

    // Unlike RelLog, the table goes through comGruposExibidos before it is wrapped as the data
    // source.
    Section s;
    // The list call's group reads "Lista", named by its sub-functions.
    s.data = std::make_shared<report::TableSource>(comGruposExibidos(cdsDespLog));
    Group externo; // no bands of its own: only breaks the inner group
    // externo breaks on NOME_GRUPO, with keepTogether turned off.
    externo.breakField = QStringLiteral("NOME_GRUPO");
    externo.keepTogether = false;
    Group grupo;
    grupo.breakField = QStringLiteral("GRUPO");
    grupo.repeatHeader = true;
    grupo.header = {5.8,
                    {retanguloGrupo(), field(8.2, 10.1, 1.0, QStringLiteral("GRUPO"), f8b),
                     field(19.3, 102.1, 1.0, QStringLiteral("NOME_GRUPO"), f8b)}};
    s.detail = {5.8,
                {field(8.5, 19.8, 1.0, QStringLiteral("CODIGO"), f8),
                 campoCortado(29.6, 91.0, 1.0, QStringLiteral("DESCRICAO"), f8)}};
    // VALOR1 to VALOR5 go into both the group header (as sums) and the detail (as money) at the
    // same x, so each total sits over its column.
    for (int i = 0; i < 5; ++i) {
        grupo.header.elements << sum(xs[i], 28.0, 1.0, valor(i + 1), f8b);
        s.detail.elements << money(xs[i], 28.0, 1.0, valor(i + 1), f8);
    }
    // externo is appended before grupo, which makes it the outer break.
    s.groups << externo << grupo;
    r.sections << s;
    return r;
}

} // namespace relatorios
