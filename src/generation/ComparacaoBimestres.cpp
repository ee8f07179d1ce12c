/*
 * Compares the import datasets of two kept runs, line by line and column by column, and turns the
 * result into tables for the reports. compararBimestre picks the pair from the history and hands
 * it to compararGeracoes. For each part both runs exported, compararParte loads each run's lines
 * and finds sheet-and-code pairs that are split by kind. It sums the lines by key and pairs the
 * keys of both runs into LinhaComparada entries, with totals per sheet and, for revenue, per
 * group. tabelaLinhas and tabelaTotais then write one row per value, holding the previous amount,
 * the current amount and their difference.
 */
#include "generation/ComparacaoBimestres.h"

#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "reports/ArquivosGeracao.h"
#include "reports/GruposReceita.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace geracao
{

namespace
{

namespace campo = relatorios::comparacao;

using Chave = std::tuple<QString, QString, QString>; // sheet, code, kind where it tells lines apart
using LinhaDoArquivo = std::pair<QString, QString>;    // sheet and code, as the file writes a line

// One line of one run. valores holds one amount per value column of its part.
struct Linha {
    QString planilha, codigo, tipo, descricao;
    QList<qint64> valores;
};

// Sets the length of every valores list and of the zero lists: 3 for revenue, 5 for expense.
int quantasColunas(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? 3 : 5;
}

QString nomeParte(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? QStringLiteral("Receita") : QStringLiteral("Despesa");
}

// The lines of a part as the import dataset holds them, in its order.
QList<Linha> linhasDoPacote(const GeracaoGuardada &g, ParteGeracao parte)
{
    ds::Table t;
    ds::packet::load(
        t, g.arquivo(parte == ParteGeracao::Receita ? ARQ_IMPORTAR_RECEITA : ARQ_IMPORTAR_DESPESA));
    // TIPO is read only for expense and only when the dataset has that field. Otherwise every kind
    // is empty, so all lines of a sheet and code share one key.
    const bool comTipo =
        parte == ParteGeracao::Despesa && t.fieldIndex(QStringLiteral("TIPO")) >= 0;
    const int colunas = quantasColunas(parte);
    QList<Linha> linhas;
    for (int i = 0; i < t.rowCount(); ++i) {
        Linha l{t.text(i, QStringLiteral("PLANILHA")), t.text(i, QStringLiteral("CODIGO")),
                comTipo ? t.text(i, QStringLiteral("TIPO")) : QString(),
                t.text(i, QStringLiteral("DESCRICAO")).trimmed(), QList<qint64>(colunas, 0)};
        // std::abs drops the sign, so amounts of the same size compare equal whatever their sign.
        for (int v = 0; v < colunas; ++v)
            l.valores[v] =
                std::abs(centavos(t.value(i, QStringLiteral("VALOR") + QString::number(v + 1))));
        linhas.append(l);
    }
    return linhas;
}

// The sheets and codes that a run writes in more than one line: FUNDEB keeps
// the teaching staff's line ("FM") and the other expense's ("FO") of one code
// apart. Only there does the kind tell the lines apart; elsewhere the file
// does not write it (the 6th bimester's next-year budget gives the linked
// lines a kind that the other bimesters' do not carry), so it is not compared.
std::set<LinhaDoArquivo> repetidasNoArquivo(const QList<Linha> &linhas)
{
    // Holds the first kind met for each sheet and code. A later line with another kind marks the
    // pair: (32, X, FM) then (32, X, FO) marks (32, X), while two FM lines do not.
    std::map<LinhaDoArquivo, QString> tipoVisto;
    std::set<LinhaDoArquivo> repetidas;
    for (const Linha &l : linhas) {
        const LinhaDoArquivo chave(l.planilha, l.codigo);
        // emplace never overwrites, so each later line is checked against the first kind, not the
        // previous one.
        const auto [visto, novo] = tipoVisto.emplace(chave, l.tipo);
        if (!novo && visto->second != l.tipo)
            repetidas.insert(chave);
    }
    return repetidas;
}

// The lines by their key; a key met twice in one run adds up.
std::map<Chave, Linha> porChave(const QList<Linha> &linhas,
                                const std::set<LinhaDoArquivo> &separadasPorTipo)
{
    std::map<Chave, Linha> porChave;
    for (const Linha &l : linhas) {
        // The kind joins the key only for pairs split by kind. For any other pair the key's kind
        // is empty, and lines of different kinds add up under it.
        const bool porTipo = separadasPorTipo.count(LinhaDoArquivo(l.planilha, l.codigo)) > 0;
        Linha &soma = porChave[Chave(l.planilha, l.codigo, porTipo ? l.tipo : QString())];
        // An empty valores means operator[] has just created the entry, so the first line is
        // copied whole.
        if (soma.valores.isEmpty()) {
            soma = l;
            continue;
        }
        // When summed lines disagree on kind, the sum keeps none: FM plus FO gives an empty kind.
        if (soma.tipo != l.tipo)
            soma.tipo.clear();
        for (int v = 0; v < l.valores.size(); ++v)
            soma.valores[v] += l.valores.at(v);
    }
    return porChave;
}

void compararParte(Comparacao &c, ParteGeracao parte)
{
    const QList<Linha> linhasAntes = linhasDoPacote(c.anterior, parte);
    const QList<Linha> linhasDepois = linhasDoPacote(c.atual, parte);
    // Uses the union of both runs' sets, so a pair split in either run is keyed by kind in both
    // and the keys line up. Example: the previous run has FM and FO while the current has only FM;
    // the current line keys as (32, X, FM) and meets its match.
    std::set<LinhaDoArquivo> separadas = repetidasNoArquivo(linhasAntes);
    separadas.merge(repetidasNoArquivo(linhasDepois));
    const std::map<Chave, Linha> antes = porChave(linhasAntes, separadas);
    const std::map<Chave, Linha> depois = porChave(linhasDepois, separadas);
    // Stands in for the values of a key missing from one run, so both lists always have the part's
    // length.
    const QList<qint64> zeros(quantasColunas(parte), 0);
    // This map's values are unused; the map serves as an ordered set of every key in either run.
    // The loop below therefore fills c.linhas sorted by sheet, then code, then kind.
    std::map<Chave, bool> chaves;
    for (const auto &a : antes)
        chaves[a.first] = true;
    for (const auto &d : depois)
        chaves[d.first] = true;

    std::map<QString, TotalComparado> porPlanilha, porGrupo;
    // A total whose anterior list is still empty was just created, so it is first given its part,
    // caption and zero lists; then each column is added.
    auto somar = [&zeros](TotalComparado &t, ParteGeracao p, const QString &nome,
                          const LinhaComparada &l) {
        if (t.anterior.isEmpty())
            t = {p, nome, zeros, zeros};
        for (int v = 0; v < zeros.size(); ++v) {
            t.anterior[v] += l.anterior.at(v);
            t.atual[v] += l.atual.at(v);
        }
    };
    for (const auto &k : chaves) {
        const auto a = antes.find(k.first);
        const auto d = depois.find(k.first);
        // Sheet, code and description come from the current run when it has the key, and from the
        // previous run otherwise. Every key comes from one of the maps, so a is valid whenever d
        // is not.
        const Linha &origem = d != depois.end() ? d->second : a->second;
        LinhaComparada l;
        l.parte = parte;
        l.planilha = origem.planilha;
        l.codigo = origem.codigo;
        // The kind as both runs give it; none where they differ.
        l.tipo = a == antes.end() || d == depois.end() || a->second.tipo == d->second.tipo
                     ? origem.tipo
                     : QString();
        l.descricao = origem.descricao;
        l.noAnterior = a != antes.end();
        l.noAtual = d != depois.end();
        l.anterior = l.noAnterior ? a->second.valores : zeros;
        l.atual = l.noAtual ? d->second.valores : zeros;
        c.linhas.append(l);

        // Sheet totals are keyed by the sheet text, so every line of one sheet adds to one total.
        somar(porPlanilha[l.planilha], parte, QStringLiteral("Planilha ") + l.planilha, l);
        if (parte == ParteGeracao::Receita) {
            // Revenue only: lines are grouped by the group of their code. An empty group collects
            // every code without one under "Sem grupo".
            const relatorios::GrupoReceita g = relatorios::grupoDaReceita(l.codigo);
            const QString nome = g.grupo.isEmpty() ? QStringLiteral("Sem grupo")
                                                   : QStringLiteral("Grupo ") + g.grupo +
                                                         QStringLiteral(" - ") + g.nome;
            somar(porGrupo[g.grupo], parte, nome, l);
        }
    }
    // All sheet totals come first and group totals after them, each set in its map's key order.
    for (const auto &t : porPlanilha)
        c.totais.append(t.second);
    for (const auto &t : porGrupo)
        c.totais.append(t.second);
}

QString bimestreTexto(int bimestre)
{
    return QString::number(bimestre) + QStringLiteral("º bimestre");
}

// Writes one row: the base fields plus previous, current and current minus previous. Example: 1000
// before and 800 now give a difference of -200 before paraCampo converts it.
void adicionarValor(ds::Table &t, const QVariantMap &base, qint64 anterior, qint64 atual)
{
    QVariantMap v = base;
    v.insert(campo::ANTERIOR, paraCampo(anterior));
    v.insert(campo::ATUAL, paraCampo(atual));
    v.insert(campo::DIFERENCA, paraCampo(atual - anterior));
    t.appendRow(v);
}

// Text fields come first in the order given, then the three Float fields in a fixed order:
// ANTERIOR, ATUAL, DIFERENCA.
QList<ds::FieldDef> camposDe(const QStringList &textos)
{
    QList<ds::FieldDef> f;
    for (const QString &nome : textos)
        f.append({nome});
    for (const QString &nome : {campo::ANTERIOR, campo::ATUAL, campo::DIFERENCA})
        f.append({nome, ds::FieldType::Float});
    return f;
}

} // namespace

// The captions are in value-column order: index 0 pairs with VALOR1.
QStringList colunasDaParte(ParteGeracao parte)
{
    if (parte == ParteGeracao::Receita)
        return {QStringLiteral("Previsão Atualizada"), QStringLiteral("Receitas Realizadas"),
                QStringLiteral("Receitas Orçadas")};
    return {QStringLiteral("Dotação Atualizada"), QStringLiteral("Desp. Empenhadas"),
            QStringLiteral("Desp. Liquidadas"), QStringLiteral("Desp. Pagas"),
            QStringLiteral("Despesa Orçadas")};
}

bool colunaCumulativa(ParteGeracao parte, int coluna)
{
    // Columns are 0-based. For revenue only column 1 counts; for expense columns 1 to 3 count.
    // Column 0 and the last column never mark a fall.
    return parte == ParteGeracao::Receita ? coluna == 1 : (coluna >= 1 && coluna <= 3);
}

// A fall counts only on a cumulative column. A revenue line going from 500 to 400 in column 1 is
// marked; the same drop in column 0 is not.
bool LinhaComparada::caiu(int coluna) const
{
    return colunaCumulativa(parte, coluna) && atual.at(coluna) < anterior.at(coluna);
}

bool LinhaComparada::marcada() const
{
    for (int v = 0; v < atual.size(); ++v)
        if (caiu(v))
            return true;
    return false;
}

bool LinhaComparada::alterada() const
{
    // The whole lists are compared, so a line in only one run counts as changed even when all its
    // values are zero.
    return noAnterior != noAtual || anterior != atual;
}

bool TotalComparado::caiu(int coluna) const
{
    return colunaCumulativa(parte, coluna) && atual.at(coluna) < anterior.at(coluna);
}

bool Comparacao::algumaQueda() const
{
    for (const LinhaComparada &l : linhas)
        if (l.marcada())
            return true;
    return false;
}

QString Comparacao::titulo() const
{
    // A re-send title names one bimester; otherwise the title names both bimesters.
    if (reenvio)
        return QStringLiteral("Comparação entre Gerações do ") + bimestreTexto(atual.id.bimestre) +
               QStringLiteral(" (Reenvio)");
    return QStringLiteral("Comparação do ") + bimestreTexto(atual.id.bimestre) +
           QStringLiteral(" com o ") + bimestreTexto(anterior.id.bimestre);
}

ErroComparacao::ErroComparacao(const QString &mensagem) : std::runtime_error(mensagem.toStdString())
{
}

Comparacao compararGeracoes(const GeracaoGuardada &anterior, const GeracaoGuardada &atual,
                            bool reenvio)
{
    Comparacao c;
    c.anterior = anterior;
    c.atual = atual;
    c.reenvio = reenvio;
    for (ParteGeracao parte : {ParteGeracao::Receita, ParteGeracao::Despesa}) {
        // Each part is compared when both runs exported it. When only one run exported it, a
        // warning is added; when neither did, nothing is added.
        const bool antes = anterior.id.exportou(parte), depois = atual.id.exportou(parte);
        if (antes && depois)
            compararParte(c, parte);
        else if (antes || depois)
            c.avisos << QStringLiteral("As ") + nomeDaParte(parte) +
                            QStringLiteral(" não foram comparadas: só a geração ") +
                            (antes ? QStringLiteral("anterior") : QStringLiteral("atual")) +
                            QStringLiteral(" as exportou.");
    }
    // Runs of different entities are still compared, with a warning; here the numbers are compared
    // as stored.
    if (anterior.id.empresa != atual.id.empresa)
        c.avisos << QStringLiteral("As gerações são de entidades diferentes: ") +
                        anterior.id.entidade() + QStringLiteral(" e ") + atual.id.entidade() +
                        QLatin1Char('.');
    return c;
}

namespace
{

// Entity numbers match after trimming, so "1" and "1 " count as one entity.
bool mesmaEntidade(const IdentificacaoGeracao &a, const QString &empresa)
{
    return a.empresa.trimmed() == empresa.trimmed();
}

bool algumaParteEmComum(const IdentificacaoGeracao &a, const IdentificacaoGeracao &b)
{
    return (a.receitas && b.receitas) || (a.despesas && b.despesas);
}

// An empty number means all entities. Otherwise the entidade() text is taken from the last kept
// run of that number, searching from the end; when none is found, the trimmed number is used.
QString daEntidade(const QString &empresa, const QList<GeracaoGuardada> &guardadas)
{
    if (empresa.trimmed().isEmpty())
        return QStringLiteral("de todas as entidades");
    for (auto g = guardadas.crbegin(); g != guardadas.crend(); ++g)
        if (mesmaEntidade(g->id, empresa))
            return QStringLiteral("da entidade ") + g->id.entidade();
    return QStringLiteral("da entidade ") + empresa.trimmed();
}

// The parts a previous run must share with `id`, when it exported one only.
QString comPartes(const IdentificacaoGeracao &id)
{
    // When the run exported both parts, nothing is added, since any shared part will do.
    if (id.receitas && id.despesas)
        return {};
    return QStringLiteral(" com ") + id.partes();
}

// What cannot be compared, and which runs the history holds.
[[noreturn]] void semComparacao(const QString &motivo, const QList<GeracaoGuardada> &guardadas)
{
    // The message is the reason, then one line per run from geracoesExistentes.
    throw ErroComparacao(motivo + QLatin1Char('\n') +
                         geracoesExistentes(guardadas).join(QLatin1Char('\n')));
}

} // namespace

Comparacao compararBimestre(const QString &pastaDados, int bimestre, bool reenvio,
                            const std::optional<QString> &empresa)
{
    // Each search below keeps the last match in the list's order.
    const QList<GeracaoGuardada> guardadas = geracoesGuardadas(pastaDados);
    // The current run: the latest of the bimester (of the entity asked for).
    const GeracaoGuardada *atual = nullptr;
    // With no empresa given, a run of any entity can be the current one.
    for (const GeracaoGuardada &g : guardadas)
        if (g.id.bimestre == bimestre && (!empresa || mesmaEntidade(g.id, *empresa)))
            atual = &g;
    if (!atual)
        semComparacao(QStringLiteral("Nenhuma geração do ") + bimestreTexto(bimestre) +
                          (empresa ? QString(QLatin1Char(' ') + daEntidade(*empresa, guardadas))
                                   : QString()) +
                          QStringLiteral(" no histórico da pasta de dados."),
                      guardadas);
    const QString entidade = daEntidade(atual->id.empresa, guardadas);
    // Without a re-send, bimester 1 has no earlier bimester in the year to compare with.
    if (!reenvio && bimestre == 1)
        throw ErroComparacao(
            QStringLiteral("O 1º bimestre não tem bimestre anterior no exercício. Para comparar "
                           "um reenvio, use a comparação de reenvio."));
    // The previous run: the latest of the same entity, of the bimester
    // before (generated before or after the current one), or, re-sent, of
    // the same bimester before the current one, that exported a part the
    // current run exported too.
    const int anterior = reenvio ? bimestre : bimestre - 1;
    // On a re-send the scan stops at the current run, so only runs listed before it qualify.
    // Otherwise the whole list is scanned, and a previous-bimester run listed after the current
    // one can still be chosen.
    const GeracaoGuardada *antes = nullptr;
    for (const GeracaoGuardada &g : guardadas) {
        if (&g == atual && reenvio)
            break;
        // A run that exported only revenue never pairs with one that exported only expense.
        if (g.id.bimestre == anterior && mesmaEntidade(g.id, atual->id.empresa) &&
            algumaParteEmComum(g.id, atual->id))
            antes = &g;
    }
    // The re-send case is checked first so that it gets its own message.
    if (!antes && reenvio)
        semComparacao(QStringLiteral("O histórico tem uma só geração do ") +
                          bimestreTexto(bimestre) + QLatin1Char(' ') + entidade +
                          comPartes(atual->id) + QStringLiteral(": não há reenvio para comparar."),
                      guardadas);
    if (!antes)
        semComparacao(QStringLiteral("Nenhuma geração do ") + bimestreTexto(anterior) +
                          QLatin1Char(' ') + entidade + comPartes(atual->id) +
                          QStringLiteral(" no histórico da pasta de dados para comparar com a do ") +
                          bimestreTexto(bimestre) + QLatin1Char('.'),
                      guardadas);
    return compararGeracoes(*antes, *atual, reenvio);
}

ds::Table tabelaLinhas(const Comparacao &c, bool somenteAlteradas, bool somenteMarcadas)
{
    ds::Table t(camposDe({campo::PARTE, campo::PLANILHA, campo::CODIGO, campo::TIPO,
                          campo::DESCRICAO, campo::COLUNA, campo::SITUACAO, campo::QUEDA}));
    for (const LinhaComparada &l : c.linhas) {
        const QStringList colunas = colunasDaParte(l.parte);
        // Marks a line present in only one run; situacao says which run.
        const bool soUmaDelas = l.noAnterior != l.noAtual;
        const QString situacao = !soUmaDelas    ? QString()
                                 : l.noAnterior ? QStringLiteral("Só na anterior")
                                                : QStringLiteral("Só na atual");
        // A line in one run only, with every value zero, still shows once.
        const bool semValores =
            soUmaDelas &&
            std::all_of(l.anterior.cbegin(), l.anterior.cend(), [](qint64 x) { return x == 0; }) &&
            std::all_of(l.atual.cbegin(), l.atual.cend(), [](qint64 x) { return x == 0; });
        for (int v = 0; v < colunas.size(); ++v) {
            const qint64 antes = l.anterior.at(v), depois = l.atual.at(v);
            // Values that are zero in both runs are skipped. The exception is column 0 of a line
            // in one run with every value zero, so such a line still shows once.
            if (antes == 0 && depois == 0 && !(semValores && v == 0))
                continue;
            // Equal values are dropped only for lines present in both runs. A line in one run
            // keeps all its non-zero values.
            if (somenteAlteradas && antes == depois && !soUmaDelas)
                continue;
            // Keeps only cumulative columns whose current amount is below the previous one.
            if (somenteMarcadas && !l.caiu(v))
                continue;
            adicionarValor(t,
                           {{campo::PARTE, nomeParte(l.parte)},
                            {campo::PLANILHA, l.planilha},
                            {campo::CODIGO, codigoPontuado(l.codigo)},
                            {campo::TIPO, l.tipo},
                            {campo::DESCRICAO, l.descricao},
                            {campo::COLUNA, colunas.at(v)},
                            {campo::SITUACAO, situacao},
                            {campo::QUEDA, l.caiu(v) ? campo::CAIU : QString()}},
                           antes, depois);
        }
    }
    return t;
}

ds::Table tabelaTotais(const Comparacao &c, bool somenteAlteradas)
{
    ds::Table t(camposDe({campo::PARTE, campo::AGRUPAMENTO, campo::COLUNA, campo::QUEDA}));
    for (const TotalComparado &total : c.totais) {
        const QStringList colunas = colunasDaParte(total.parte);
        for (int v = 0; v < colunas.size(); ++v) {
            // Totals that are zero in both runs are always skipped; unlike lines, totals have no
            // exception.
            if (total.anterior.at(v) == 0 && total.atual.at(v) == 0)
                continue;
            if (somenteAlteradas && total.anterior.at(v) == total.atual.at(v))
                continue;
            adicionarValor(t,
                           {{campo::PARTE, nomeParte(total.parte)},
                            {campo::AGRUPAMENTO, total.agrupamento},
                            {campo::COLUNA, colunas.at(v)},
                            {campo::QUEDA, total.caiu(v) ? campo::CAIU : QString()}},
                           total.anterior.at(v), total.atual.at(v));
        }
    }
    return t;
}

// The header holds the title, a description of each run and the warnings.
relatorios::CabecalhoComparacao cabecalhoComparacao(const Comparacao &c)
{
    return {c.titulo(), QStringLiteral("Anterior: ") + c.anterior.id.descricao(),
            QStringLiteral("Atual: ") + c.atual.id.descricao(), c.avisos};
}

} // namespace geracao
