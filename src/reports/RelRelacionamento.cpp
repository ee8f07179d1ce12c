/*
 * Builds the relationship editor's printout and reads the entity data for its heading.
 * entidadeDoModulo opens the data module's client and logo datasets, copies the first row of each
 * and closes them again. entidadeDaLista calls it only when the company name given is nothing but
 * dots and blanks. RelRelacionamento puts the entity block and a title in a portrait page header.
 * It then adds one column per entry of colunas: the title goes into the header and the field into
 * the detail band, at the same x and width.
 */
#include "reports/RelRelacionamento.h"

#include "data/BaseDados.h"
#include "reports/Estilo.h"

namespace relatorios {

using namespace report;
using namespace estilo;

namespace {

struct Coluna
{
    // The title is read as UTF-8 and the field name as Latin-1.
    const char *titulo;
    const char *campo;
    double x, largura;
};

// Deducao breaks out to the final return, so only Receita and Despesa get their own lists. The
// Receita and Deducao columns end at 81 + 116.3 = 197.3, the width of the header rules.
QList<Coluna> colunas(PaginaRelacionamento pagina)
{
    switch (pagina) {
    case PaginaRelacionamento::Receita:
        return {{"Código Siope", "CONTA_SIOPE", 0, 30},
                {"Ficha", "FICHA", 31, 14},
                {"Código da Receita", "CODRE", 48, 32},
                {"Descrição da Receita", "NOMRE", 81, 116.3}};
    case PaginaRelacionamento::Despesa:
        return {{"Código Siope", "CONTA_SIOPE", 0, 30},
                {"Código da Despesa", "CATEC", 31, 32},
                {"Descrição da Despesa", "NOME", 64, 133.3}};
    case PaginaRelacionamento::Deducao:
        break;
    }
    return {{"Código Siope", "CONTA_SIOPE", 0, 30},
            {"Ficha", "FICHA", 31, 14},
            {"Código da Dedução", "CODRE_REF", 48, 32},
            {"Descrição da Despesa", "NOMRE", 81, 116.3}};
}

} // namespace

QString entidadeDaLista(Tdm &dm, const QString &nomeEmpresa)
{
    // Only the dots are removed before the emptiness test. For example, ". . ." leaves blanks and
    // falls back to the module's entity, while "Escola..." is returned trimmed with its dots kept.
    QString semPontos = nomeEmpresa;
    semPontos.remove(QLatin1Char('.'));
    if (!semPontos.trimmed().isEmpty())
        return nomeEmpresa.trimmed();
    return entidadeDoModulo(dm).nome;
}

Entidade entidadeDoModulo(Tdm &dm)
{
    Entidade e;
    // Only the first client row is read; an empty result leaves every text field empty.
    dm.DSPCliente.open(dm.qrCliente);
    if (dm.qrCliente.rowCount() > 0) {
        e.nome = dm.qrCliente.text(0, QStringLiteral("CLNT1")).trimmed();
        e.endereco = dm.qrCliente.text(0, QStringLiteral("ENDERE")).trimmed();
        e.cnpj = dm.qrCliente.text(0, QStringLiteral("CGC")).trimmed();
        e.exercicio = dm.qrCliente.text(0, QStringLiteral("MEXER")).trimmed();
    }
    // Each dataset is closed right after it is read, so neither stays open after the call.
    dm.qrCliente.close();
    dm.dspLogo.open(dm.cdsLogo);
    if (dm.cdsLogo.rowCount() > 0)
        e.logo = QImage::fromData(dm.cdsLogo.value(0, QStringLiteral("LOGO")).toByteArray());
    dm.cdsLogo.close();
    return e;
}

Report RelRelacionamento(PaginaRelacionamento pagina, ds::Table linhas, const Entidade &entidade)
{
    Report r;
    r.name = QStringLiteral("Relacionamento");
    r.page.setOrientation(QPageLayout::Portrait);
    const Font f8 = arial(8), f8b = arial(8, true);
    // Only Receita gets the revenue title; Deducao prints under the expense title.
    const QString titulo = pagina == PaginaRelacionamento::Receita
                               ? QStringLiteral("Relacionamento das Tabelas [Receita]")
                               : QStringLiteral("Relacionamento das Tabelas [Despesa]");
    // The header is 36 high: the entity block, the title at 23, a rule at 29, the column titles at
    // 30.5 and a closing rule at 35.
    r.pageHeader.height = 36;
    r.pageHeader.elements << image(0, 20, 0, 20, entidade.logo) << label(24, 120, 1, entidade.nome, arial(12, true))
                          << label(24, 120, 7.5, entidade.endereco, f8)
                          << label(24, 120, 11.5, QStringLiteral("CNPJ: ") + entidade.cnpj, f8)
                          << label(147.3, 50, 1, QStringLiteral("Exercício: ") + entidade.exercicio, arial(9), Align::Right)
                          << pageNumber(147.3, 50, 6, f8) << label(0, 197.3, 23, titulo, arial(12, true))
                          << rule(0, 197.3, 29);
    Section s;
    s.data = dados(std::move(linhas));
    s.detail.height = 5;
    for (const Coluna &c : colunas(pagina)) {
        r.pageHeader.elements << label(c.x, c.largura, 30.5, QString::fromUtf8(c.titulo), f8b);
        s.detail.elements << campoCortado(c.x, c.largura, 0.8, QString::fromLatin1(c.campo), f8);
    }
    r.pageHeader.elements << rule(0, 197.3, 35);
    r.sections << s;
    return r;
}

} // namespace relatorios
