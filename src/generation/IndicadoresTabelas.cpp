/*
 * Turns a ResultadoIndicadores into three ds::Table datasets and the text around them. The first
 * table has one row per indicator. The second has the signed parcels of each calculated
 * indicator's numerator and denominator, each block followed by its total. The third has the file
 * lines behind each term. Every table gets its fields from campos: a list of text fields, plus a
 * float VALOR where amounts appear. Rows follow the order of the result's lists. The column
 * captions and the report heading come from here too; cabecalhoRelatorio splits the title off the
 * lines cabecalho builds.
 */
#include "generation/IndicadoresTabelas.h"

#include "generation/Valores.h"

namespace geracao::indicadores
{

namespace
{

// The named fields are declared by name only and take the default type. VALOR is the one declared
// Float, and it always comes last: campos({TERMO}, true) gives TERMO, then VALOR.
QList<ds::FieldDef> campos(const QStringList &textos, bool comValor)
{
    QList<ds::FieldDef> f;
    for (const QString &nome : textos)
        f.append({nome});
    if (comValor)
        f.append({VALOR, ds::FieldType::Float});
    return f;
}

// Any part that is not Receita is named Despesa.
QString nomeParte(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? QStringLiteral("Receita") : QStringLiteral("Despesa");
}

// Writes one row per parcel, signed "+" or "-" by its negativa flag. A closing "=" row then holds
// the total that was passed in; this function does not sum it from the parcels.
void adicionarParcelas(ds::Table &t, const IndicadorCalculado &i, const QString &parte,
                       const QList<ParcelaCalculada> &parcelas, qint64 total)
{
    for (const ParcelaCalculada &p : parcelas)
        t.appendRow({{INDICADOR, i.regra.codigo},
                     {PARTE, parte},
                     {SINAL, p.negativa ? QStringLiteral("-") : QStringLiteral("+")},
                     {NOME, p.nome},
                     {TERMO, p.termo},
                     {VALOR, paraCampo(p.valor)}});
    // The total row has no TERMO. Its name lowers the part, so "Numerador" gives "Total do
    // numerador".
    t.appendRow({{INDICADOR, i.regra.codigo},
                 {PARTE, parte},
                 {SINAL, QStringLiteral("=")},
                 {NOME, QString(QStringLiteral("Total do ") + parte.toLower())},
                 {VALOR, paraCampo(total)}});
}

// Revenue codes go through codigoPontuado; expense codes are written as stored.
void adicionarLinha(ds::Table &t, const QString &termo, const LinhaDoArquivo &l)
{
    t.appendRow({{TERMO, termo},
                 {PARTE, nomeParte(l.parte)},
                 {PLANILHA, l.planilha},
                 {CODIGO, l.parte == ParteGeracao::Receita ? codigoPontuado(l.codigo) : l.codigo},
                 {TIPO, l.tipo},
                 {DESCRICAO, l.descricao},
                 {VALOR, paraCampo(l.valor)}});
}

} // namespace

// Only PERCENTUAL and LIMITE use the separator, through the indicator's own text methods. The
// other fields come from its rule or its situation.
ds::Table tabelaIndicadores(const ResultadoIndicadores &r, const QString &separador)
{
    ds::Table t(campos({INDICADOR, NOME, PERCENTUAL, LIMITE, SITUACAO, BASE_LEGAL}, false));
    for (const IndicadorCalculado &i : r.indicadores)
        t.appendRow({{INDICADOR, i.regra.codigo},
                     {NOME, i.regra.nome},
                     {PERCENTUAL, i.valorTexto(separador)},
                     {LIMITE, i.limiteTexto(separador)},
                     {SITUACAO, i.situacaoTexto()},
                     {BASE_LEGAL, i.regra.baseLegal}});
    return t;
}

ds::Table tabelaParcelas(const ResultadoIndicadores &r)
{
    ds::Table t(campos({INDICADOR, PARTE, SINAL, NOME, TERMO}, true));
    for (const IndicadorCalculado &i : r.indicadores) {
        // Indicators that were not calculated get no parcel rows, though tabelaIndicadores still
        // lists them.
        if (i.situacao == Situacao::NaoCalculado)
            continue;
        // For each indicator, the numerator block comes before the denominator block. Each block's
        // total comes from i.razao.
        adicionarParcelas(t, i, QStringLiteral("Numerador"), i.numerador, i.razao.numerador);
        adicionarParcelas(t, i, QStringLiteral("Denominador"), i.denominador,
                          i.razao.denominador);
    }
    return t;
}

ds::Table tabelaLinhas(const ResultadoIndicadores &r)
{
    ds::Table t(campos({TERMO, PARTE, PLANILHA, CODIGO, TIPO, DESCRICAO}, true));
    // Rows go term by term first. Then come the expense lines outside every term, then the lines
    // not imported; each of those two groups carries its marker in TERMO.
    for (const TermoCalculado &termo : r.termos)
        for (const LinhaDoArquivo &l : termo.linhas)
            adicionarLinha(t, termo.id, l);
    for (const LinhaDoArquivo &l : r.despesasForaDosTermos)
        adicionarLinha(t, FORA_DOS_TERMOS, l);
    for (const LinhaDoArquivo &l : r.naoImportadas)
        adicionarLinha(t, NAO_IMPORTADA, l);
    return t;
}

QList<ColunaRelatorio> colunasIndicadores()
{
    return {{INDICADOR, QStringLiteral("Indicador")}, {NOME, QStringLiteral("Nome")},
            {PERCENTUAL, QStringLiteral("Valor")},    {LIMITE, QStringLiteral("Limite")},
            {SITUACAO, QStringLiteral("Situação")},   {BASE_LEGAL, QStringLiteral("Base legal")}};
}

QList<ColunaRelatorio> colunasParcelas()
{
    return {{INDICADOR, QStringLiteral("Indicador")}, {PARTE, QStringLiteral("Parte")},
            {SINAL, QStringLiteral("Sinal")},         {NOME, QStringLiteral("Parcela")},
            {TERMO, QStringLiteral("Termo")},         {VALOR, QStringLiteral("Valor")}};
}

// TERMO is shown last here, although it is the first field of the table.
QList<ColunaRelatorio> colunasLinhas()
{
    return {{PARTE, QStringLiteral("Parte")},   {PLANILHA, QStringLiteral("Planilha")},
            {CODIGO, QStringLiteral("Código")}, {TIPO, QStringLiteral("Tipo")},
            {DESCRICAO, QStringLiteral("Descrição")}, {VALOR, QStringLiteral("Valor")},
            {TERMO, QStringLiteral("Termo")}};
}

// A path starting with ':' (a Qt resource path) counts as built into the program. Any other path
// is named after "arquivo ".
QString origemDasRegras(const QString &arquivo)
{
    return arquivo.startsWith(QLatin1Char(':')) ? QStringLiteral("regras do programa")
                                                : QStringLiteral("arquivo ") + arquivo;
}

QStringList cabecalho(const ResultadoIndicadores &r)
{
    // The first line is always the title, which cabecalhoRelatorio depends on. The second names
    // the rules' period and origin.
    QStringList l{r.titulo(),
                  QStringLiteral("Regras: ") + r.periodo + QStringLiteral(" (") +
                      origemDasRegras(r.arquivoRegras) + QLatin1Char(')')};
    // When both parts come from the same execucao, a single "Geração" line names it. Otherwise
    // each part that is set gets its own line, and neither gets one when both are unset.
    if (r.geracaoReceitas && r.geracaoDespesas &&
        r.geracaoReceitas->id.execucao == r.geracaoDespesas->id.execucao) {
        l << QStringLiteral("Geração: ") + r.geracaoReceitas->id.descricao();
    } else {
        if (r.geracaoReceitas)
            l << QStringLiteral("Receitas da geração: ") + r.geracaoReceitas->id.descricao();
        if (r.geracaoDespesas)
            l << QStringLiteral("Despesas da geração: ") + r.geracaoDespesas->id.descricao();
    }
    // Each warning becomes its own "Atenção:" line, after the run lines.
    for (const QString &a : r.avisos)
        l << QStringLiteral("Atenção: ") + a;
    return l;
}

relatorios::CabecalhoIndicadores cabecalhoRelatorio(const ResultadoIndicadores &r)
{
    QStringList linhas = cabecalho(r);
    // takeFirst needs a non-empty list; cabecalho always starts with two lines.
    const QString titulo = linhas.takeFirst();
    linhas << QStringLiteral("Prévia dos indicadores que o SIOPE calcula, feita só com as linhas do "
                             "arquivo de importação.");
    return {titulo, linhas};
}

} // namespace geracao::indicadores
