#include "generation/ComparacaoBimestres.h"

#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "reports/ArquivosGeracao.h"
#include "reports/GruposReceita.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace geracao
{

namespace
{

namespace campo = relatorios::comparacao;

using Chave = std::tuple<QString, QString, QString>; // sheet, code, kind

struct Linha {
    QString planilha, codigo, tipo, descricao;
    QList<qint64> valores;
};

int quantasColunas(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? 3 : 5;
}

QString nomeParte(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? QStringLiteral("Receita") : QStringLiteral("Despesa");
}

// The lines of a part as the import file holds them. A key met twice (two
// lines SIOPE receives under one sheet and code) adds up.
std::map<Chave, Linha> linhasDaParte(const GeracaoGuardada &g, ParteGeracao parte)
{
    std::map<Chave, Linha> linhas;
    ds::Table t;
    ds::packet::load(
        t, g.arquivo(parte == ParteGeracao::Receita ? ARQ_IMPORTAR_RECEITA : ARQ_IMPORTAR_DESPESA));
    const bool comTipo =
        parte == ParteGeracao::Despesa && t.fieldIndex(QStringLiteral("TIPO")) >= 0;
    const int colunas = quantasColunas(parte);
    for (int i = 0; i < t.rowCount(); ++i) {
        const QString planilha = t.text(i, QStringLiteral("PLANILHA"));
        const QString codigo = t.text(i, QStringLiteral("CODIGO"));
        const QString tipo = comTipo ? t.text(i, QStringLiteral("TIPO")) : QString();
        Linha &l = linhas[Chave(planilha, codigo, tipo)];
        if (l.valores.isEmpty()) {
            l = {planilha, codigo, tipo, t.text(i, QStringLiteral("DESCRICAO")).trimmed(),
                 QList<qint64>(colunas, 0)};
        }
        for (int v = 0; v < colunas; ++v)
            l.valores[v] +=
                std::abs(centavos(t.value(i, QStringLiteral("VALOR") + QString::number(v + 1))));
    }
    return linhas;
}

void compararParte(Comparacao &c, ParteGeracao parte)
{
    const std::map<Chave, Linha> antes = linhasDaParte(c.anterior, parte);
    const std::map<Chave, Linha> depois = linhasDaParte(c.atual, parte);
    const QList<qint64> zeros(quantasColunas(parte), 0);
    std::map<Chave, bool> chaves;
    for (const auto &a : antes)
        chaves[a.first] = true;
    for (const auto &d : depois)
        chaves[d.first] = true;

    std::map<QString, TotalComparado> porPlanilha, porGrupo;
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
        const Linha &origem = d != depois.end() ? d->second : a->second;
        LinhaComparada l;
        l.parte = parte;
        l.planilha = origem.planilha;
        l.codigo = origem.codigo;
        l.tipo = origem.tipo;
        l.descricao = origem.descricao;
        l.noAnterior = a != antes.end();
        l.noAtual = d != depois.end();
        l.anterior = l.noAnterior ? a->second.valores : zeros;
        l.atual = l.noAtual ? d->second.valores : zeros;
        c.linhas.append(l);

        somar(porPlanilha[l.planilha], parte, QStringLiteral("Planilha ") + l.planilha, l);
        if (parte == ParteGeracao::Receita) {
            const relatorios::GrupoReceita g = relatorios::grupoDaReceita(l.codigo);
            const QString nome = g.grupo.isEmpty() ? QStringLiteral("Sem grupo")
                                                   : QStringLiteral("Grupo ") + g.grupo +
                                                         QStringLiteral(" - ") + g.nome;
            somar(porGrupo[g.grupo], parte, nome, l);
        }
    }
    for (const auto &t : porPlanilha)
        c.totais.append(t.second);
    for (const auto &t : porGrupo)
        c.totais.append(t.second);
}

QString bimestreTexto(int bimestre)
{
    return QString::number(bimestre) + QStringLiteral("º bimestre");
}

void adicionarValor(ds::Table &t, const QVariantMap &base, qint64 anterior, qint64 atual)
{
    QVariantMap v = base;
    v.insert(campo::ANTERIOR, paraCampo(anterior));
    v.insert(campo::ATUAL, paraCampo(atual));
    v.insert(campo::DIFERENCA, paraCampo(atual - anterior));
    t.appendRow(v);
}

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
    return parte == ParteGeracao::Receita ? coluna == 1 : (coluna >= 1 && coluna <= 3);
}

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
        const bool antes = anterior.id.exportou(parte), depois = atual.id.exportou(parte);
        if (antes && depois)
            compararParte(c, parte);
        else if (antes || depois)
            c.avisos << QStringLiteral("As ") + nomeDaParte(parte) +
                            QStringLiteral(" não foram comparadas: só a geração ") +
                            (antes ? QStringLiteral("anterior") : QStringLiteral("atual")) +
                            QStringLiteral(" as exportou.");
    }
    if (anterior.id.empresa != atual.id.empresa)
        c.avisos << QStringLiteral("As gerações são de entidades diferentes: ") +
                        anterior.id.entidade() + QStringLiteral(" e ") + atual.id.entidade() +
                        QLatin1Char('.');
    return c;
}

Comparacao compararBimestre(const QString &pastaDados, int bimestre, bool reenvio)
{
    const QList<GeracaoGuardada> guardadas = geracoesGuardadas(pastaDados);
    QList<GeracaoGuardada> doBimestre, doAnterior;
    for (const GeracaoGuardada &g : guardadas) {
        if (g.id.bimestre == bimestre)
            doBimestre.append(g);
        else if (g.id.bimestre == bimestre - 1)
            doAnterior.append(g);
    }
    if (doBimestre.isEmpty())
        throw ErroComparacao(QStringLiteral("Nenhuma geração do ") + bimestreTexto(bimestre) +
                             QStringLiteral(" no histórico da pasta de dados."));
    if (reenvio) {
        if (doBimestre.size() < 2)
            throw ErroComparacao(QStringLiteral("O histórico tem uma só geração do ") +
                                 bimestreTexto(bimestre) +
                                 QStringLiteral(": não há reenvio para comparar."));
        return compararGeracoes(doBimestre.at(doBimestre.size() - 2), doBimestre.last(), true);
    }
    if (bimestre == 1)
        throw ErroComparacao(
            QStringLiteral("O 1º bimestre não tem bimestre anterior no exercício. Para comparar "
                           "um reenvio, use a comparação de reenvio."));
    if (doAnterior.isEmpty())
        throw ErroComparacao(QStringLiteral("Nenhuma geração do ") + bimestreTexto(bimestre - 1) +
                             QStringLiteral(" no histórico da pasta de dados."));
    return compararGeracoes(doAnterior.last(), doBimestre.last(), false);
}

ds::Table tabelaLinhas(const Comparacao &c, bool somenteAlteradas, bool somenteMarcadas)
{
    ds::Table t(camposDe({campo::PARTE, campo::PLANILHA, campo::CODIGO, campo::TIPO,
                          campo::DESCRICAO, campo::COLUNA, campo::SITUACAO, campo::QUEDA}));
    for (const LinhaComparada &l : c.linhas) {
        const QStringList colunas = colunasDaParte(l.parte);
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
            if (antes == 0 && depois == 0 && !(semValores && v == 0))
                continue;
            if (somenteAlteradas && antes == depois && !soUmaDelas)
                continue;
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

ds::Table tabelaTotais(const Comparacao &c)
{
    ds::Table t(camposDe({campo::PARTE, campo::AGRUPAMENTO, campo::COLUNA, campo::QUEDA}));
    for (const TotalComparado &total : c.totais) {
        const QStringList colunas = colunasDaParte(total.parte);
        for (int v = 0; v < colunas.size(); ++v) {
            if (total.anterior.at(v) == 0 && total.atual.at(v) == 0)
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

relatorios::CabecalhoComparacao cabecalhoComparacao(const Comparacao &c)
{
    return {c.titulo(), QStringLiteral("Anterior: ") + c.anterior.id.descricao(),
            QStringLiteral("Atual: ") + c.atual.id.descricao(), c.avisos};
}

} // namespace geracao
