/*
 * Works out SIOPE's indicators from the lines of kept runs. indicadoresDoBimestre takes the latest
 * kept run of the bimester and reads the year's rules. For each part it picks the run that
 * exported it, falling back to an older run with a warning. It loads the lines with
 * linhasDaGeracao and passes them to calcularIndicadores. That function sums each rule's matching
 * importable lines into terms; the private Calculo then turns the terms into parcels and ratios
 * and sets each indicator's situation. Amounts stay in cents, and products of amounts use Grande
 * (__int128), so nothing overflows and rounding happens only when a percentage is shown.
 */
#include "generation/Indicadores.h"

#include "config/Locais.h"
#include "generation/GeracaoBimestral.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "reports/ArquivosGeracao.h"

#include <QSet>

#include <map>

namespace geracao
{

namespace
{

using Grande = __int128;

QString ordinal(int bimestre)
{
    return QString::number(bimestre) + QStringLiteral("º bimestre");
}

// `bp` hundredths of a percent of `valor` cents, rounded half away from zero.
qint64 percentualDe(qint64 valor, int bp)
{
    // The 128-bit product keeps valor times bp from overflowing. Division truncates toward zero,
    // so adding ±5000 first rounds half away from zero. Example: 12345 cents at 2500 bp gives
    // 30862500 + 5000 = 30867500, and 30867500 / 10000 = 3086; -12345 gives -3086.
    const Grande p = Grande(valor) * bp;
    const Grande meio = p >= 0 ? 5000 : -5000;
    return qint64((p + meio) / 10000);
}

QString numeroTexto(qint64 centesimos, const QString &separador)
{
    // The sign is written apart so that the remainder is non-negative. Examples: -1234 gives
    // "-12,34" and 5 gives "0,05".
    const qint64 a = centesimos < 0 ? -centesimos : centesimos;
    return (centesimos < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
           separador + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString percentualTexto(qint64 centesimos, const QString &separador)
{
    return numeroTexto(centesimos, separador) + QStringLiteral(" %");
}

// Keeps references to the rules and to the result, so it must not outlive either. The result's
// terms must already be filled, because total() reads them.
class Calculo
{
  public:
    Calculo(const PeriodoRegras &regras, ResultadoIndicadores &r) : m_regras(regras), m_r(r) {}

    // The id must be one of the rules' terms, since termo() returns null for any other id.
    qint64 total(const QString &id) const { return m_r.termo(id)->total; }

    QList<ParcelaCalculada> parcelas(const QList<ParcelaRegra> &lista) const
    {
        QList<ParcelaCalculada> r;
        for (const ParcelaRegra &p : lista) {
            ParcelaCalculada c;
            c.negativa = p.negativa;
            if (!p.excedente()) {
                c.termo = p.termo;
                c.nome = p.nome.isEmpty() ? m_regras.termo(p.termo)->nome : p.nome;
                c.valor = total(p.termo);
            } else {
                c.nome = p.nome;
                qint64 de = 0, menos = 0;
                for (const QString &id : p.de)
                    de += total(id);
                for (const QString &id : p.menos)
                    menos += total(id);
                c.valor = std::max<qint64>(0, de - menos - percentualDe(de, p.percentualBp));
            }
            r << c;
        }
        return r;
    }

    static qint64 soma(const QList<ParcelaCalculada> &parcelas)
    {
        qint64 s = 0;
        for (const ParcelaCalculada &p : parcelas)
            s += p.negativa ? -p.valor : p.valor;
        return s;
    }

    IndicadorCalculado indicador(const IndicadorRegra &regra, int bimestre) const
    {
        IndicadorCalculado i;
        i.regra = regra;
        i.bimestre = bimestre;
        // The checks run in this order: not calculated, then no positive denominator, then no
        // limit. Bimesters 1 to 5 are always partial, even when limits exist; only the 6th is
        // compared with them. Example: minimum 2500 and ratio 2600/10000 in the 6th bimester gives
        // atende.
        if (!regra.naoCalculado.isEmpty()) {
            i.situacao = Situacao::NaoCalculado;
            return i;
        }
        i.numerador = parcelas(regra.numerador);
        i.denominador = parcelas(regra.denominador);
        i.razao = {soma(i.numerador), soma(i.denominador)};
        if (!i.razao.definida())
            i.situacao = Situacao::SemBase;
        else if (!regra.minimoBp && !regra.maximoBp)
            i.situacao = Situacao::SemLimite;
        else if (bimestre < 6)
            i.situacao = Situacao::Parcial;
        else
            i.situacao = (!regra.minimoBp || i.razao.peloMenos(*regra.minimoBp)) &&
                                 (!regra.maximoBp || i.razao.noMaximo(*regra.maximoBp))
                             ? Situacao::Atende
                             : Situacao::NaoAtende;
        return i;
    }

  private:
    const PeriodoRegras &m_regras;
    ResultadoIndicadores &m_r;
};

} // namespace

int colunaDoBimestre(ParteGeracao parte, int bimestre)
{
    if (parte == ParteGeracao::Receita)
        return 2;
    return bimestre == 6 ? 2 : 3;
}

QString nomeDaColunaDespesa(int bimestre)
{
    return bimestre == 6 ? QStringLiteral("despesa empenhada") : QStringLiteral("despesa liquidada");
}

QList<LinhaDoArquivo> linhasDaGeracao(const GeracaoGuardada &g, ParteGeracao parte, int bimestre)
{
    QList<LinhaDoArquivo> linhas;
    const QString nome =
        parte == ParteGeracao::Receita ? ARQ_IMPORTAR_RECEITA : ARQ_IMPORTAR_DESPESA;
    if (!g.id.exportou(parte) || !g.arquivos.contains(nome))
        return linhas;
    // Codes from the run's not-importable list are trimmed, like the codes of the import file, so
    // that the two compare equal.
    QSet<QString> naoImportaveis;
    const QString lista = parte == ParteGeracao::Receita ? ARQ_REC_NAO_CSV : ARQ_DEP_NAO_CSV;
    if (g.arquivos.contains(lista)) {
        ds::Table nao;
        ds::packet::load(nao, g.arquivo(lista));
        for (int i = 0; i < nao.rowCount(); ++i)
            naoImportaveis.insert(nao.text(i, QStringLiteral("CODIGO")).trimmed());
    }
    ds::Table t;
    ds::packet::load(t, g.arquivo(nome));
    // When the dataset has no TIPO field, each line's tipo is empty.
    const bool comTipo = t.fieldIndex(QStringLiteral("TIPO")) >= 0;
    // For example, expense in bimester 3 reads "VALOR3", and in bimester 6 reads "VALOR2".
    const QString coluna =
        QStringLiteral("VALOR") + QString::number(colunaDoBimestre(parte, bimestre));
    for (int i = 0; i < t.rowCount(); ++i) {
        const QString codigo = t.text(i, QStringLiteral("CODIGO")).trimmed();
        // The amount is converted by centavos() and made absolute. A line whose code is in the
        // list is kept but marked as not imported.
        linhas << LinhaDoArquivo{parte,
                                 t.text(i, QStringLiteral("PLANILHA")).trimmed(),
                                 codigo,
                                 comTipo ? t.text(i, QStringLiteral("TIPO")).trimmed() : QString(),
                                 t.text(i, QStringLiteral("DESCRICAO")).trimmed(),
                                 std::abs(centavos(t.value(i, coluna))),
                                 !naoImportaveis.contains(codigo)};
    }
    return linhas;
}

qint64 Razao::centesimosDePercentual() const
{
    // An undefined ratio gives 0 here. valorTexto shows "-" instead of that 0.
    if (!definida())
        return 0;
    // Doubling both sides lets one integer division add the half: (2·n·10000 + d) / 2d. Example:
    // 1/3 gives (20000 + 3) / 6 = 3333, shown as 33,33 %; 2/3 gives (40000 + 3) / 6 = 6667.
    const Grande n = Grande(numerador) * 10000 * 2;
    const Grande d = Grande(denominador) * 2;
    // Half away from zero: (2n ± d) / 2d truncated.
    return qint64(n >= 0 ? (n + denominador) / d : (n - denominador) / d);
}

QString Razao::percentual(const QString &separador) const
{
    return percentualTexto(centesimosDePercentual(), separador);
}

QString Razao::numero(const QString &separador) const
{
    return numeroTexto(centesimosDePercentual(), separador);
}

bool Razao::peloMenos(int bp) const
{
    // Cross-multiplication compares the exact ratio, not the rounded one. Example: 24996/100000
    // shows as 25,00 %, but 249960000 < 250000000, so it fails a minimum of 2500. The check
    // assumes a positive denominator; indicador calls it only after definida().
    return Grande(numerador) * 10000 >= Grande(bp) * denominador;
}

bool Razao::noMaximo(int bp) const
{
    return Grande(numerador) * 10000 <= Grande(bp) * denominador;
}

QString IndicadorCalculado::situacaoTexto() const
{
    switch (situacao) {
    case Situacao::Atende: return QStringLiteral("atende");
    case Situacao::NaoAtende: return QStringLiteral("não atende");
    case Situacao::Parcial: return QStringLiteral("parcial até o ") + ordinal(bimestre);
    case Situacao::SemLimite: return QStringLiteral("sem limite legal");
    case Situacao::SemBase: return QStringLiteral("sem base de cálculo (denominador zero)");
    case Situacao::NaoCalculado: return QStringLiteral("não calculado: ") + regra.naoCalculado;
    }
    // This is reached only by a value outside the enum's cases.
    return {};
}

QString IndicadorCalculado::limiteTexto(const QString &separador) const
{
    QStringList partes;
    if (regra.minimoBp)
        partes << QStringLiteral("mínimo ") + percentualTexto(*regra.minimoBp, separador);
    if (regra.maximoBp)
        partes << QStringLiteral("máximo ") + percentualTexto(*regra.maximoBp, separador);
    // The text is empty when the rule has neither limit.
    return partes.join(QStringLiteral(", "));
}

QString IndicadorCalculado::valorTexto(const QString &separador) const
{
    return razao.definida() ? razao.percentual(separador) : QStringLiteral("-");
}

const TermoCalculado *ResultadoIndicadores::termo(const QString &id) const
{
    // A linear search that returns the first term with the id, or null when no term has it.
    for (const TermoCalculado &t : termos)
        if (t.id == id)
            return &t;
    return nullptr;
}

bool ResultadoIndicadores::algumNaoAtende() const
{
    return std::any_of(indicadores.cbegin(), indicadores.cend(), [](const IndicadorCalculado &i) {
        return i.situacao == Situacao::NaoAtende;
    });
}

QString ResultadoIndicadores::titulo() const
{
    return QStringLiteral("Indicadores do SIOPE - ") + ordinal(bimestre) + QStringLiteral(" de ") +
           QString::number(ano) + QStringLiteral(" (") + nomeDaColunaDespesa(bimestre) +
           QStringLiteral(")");
}

ResultadoIndicadores calcularIndicadores(const PeriodoRegras &regras, int ano, int bimestre,
                                         const QList<LinhaDoArquivo> &receitas,
                                         const QList<LinhaDoArquivo> &despesas)
{
    ResultadoIndicadores r;
    r.ano = ano;
    r.bimestre = bimestre;
    r.periodo = regras.nome;
    r.fontes = regras.fontes;
    // Keyed by the line's index in `despesas`, so a line that several terms take counts once as
    // used. Its amount still enters each of those terms' totals.
    std::map<int, bool> despesaUsada;
    for (const TermoRegra &regra : regras.termos) {
        TermoCalculado t{regra.id, regra.nome, 0, {}};
        const QList<LinhaDoArquivo> &linhas = regra.receita ? receitas : despesas;
        for (int i = 0; i < linhas.size(); ++i) {
            const LinhaDoArquivo &l = linhas.at(i);
            // A line from the not-importable list is skipped even when the rule matches it.
            if (!l.importada || !regra.entra(l.planilha, l.codigo, l.tipo))
                continue;
            t.total += l.valor;
            t.linhas << l;
            if (!regra.receita)
                despesaUsada[i] = true;
        }
        r.termos << t;
    }
    // Non-imported lines with a zero amount are left out of the list.
    for (const LinhaDoArquivo &l : receitas + despesas)
        if (!l.importada && l.valor != 0)
            r.naoImportadas << l;
    // The list holds importable expense lines with a non-zero amount that no term took.
    for (int i = 0; i < despesas.size(); ++i)
        if (!despesaUsada.count(i) && despesas.at(i).importada && despesas.at(i).valor != 0)
            r.despesasForaDosTermos << despesas.at(i);
    // The calculator is built only after every term is in `r`, because it reads their totals.
    const Calculo calculo(regras, r);
    for (const IndicadorRegra &regra : regras.indicadores)
        r.indicadores << calculo.indicador(regra, bimestre);
    return r;
}

ErroIndicadores::ErroIndicadores(Motivo motivo, const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), m_motivo(motivo)
{
}

std::optional<GeracaoGuardada> ultimaGeracao(const QList<GeracaoGuardada> &guardadas, int bimestre,
                                             const QString &empresa,
                                             std::optional<ParteGeracao> parte)
{
    // The history is ordered oldest first, so walking backwards returns the latest match. An empty
    // `empresa` accepts runs of any entity, single-entity runs included.
    for (auto g = guardadas.crbegin(); g != guardadas.crend(); ++g) {
        if (g->id.bimestre != bimestre || (!empresa.isEmpty() && g->id.empresa != empresa))
            continue;
        if (parte && !g->id.exportou(*parte))
            continue;
        return *g;
    }
    return std::nullopt;
}

ResultadoIndicadores indicadoresDoBimestre(const QString &pastaDados, const QString &pastaTabdef,
                                           int ano, int bimestre, const QString &empresa)
{
    const QList<GeracaoGuardada> guardadas = geracoesGuardadas(pastaDados);
    // The latest run of the bimester is taken whatever parts it exported. The history is checked
    // before the rules, so a missing run is reported first.
    const std::optional<GeracaoGuardada> ultima = ultimaGeracao(guardadas, bimestre, empresa);
    if (!ultima)
        throw ErroIndicadores(ErroIndicadores::Motivo::SemGeracao,
                              QStringLiteral("Nenhuma geração do ") + ordinal(bimestre) +
                                  (empresa.isEmpty() ? QString()
                                                     : QStringLiteral(" da entidade ") + empresa) +
                                  QStringLiteral(" no histórico da pasta de dados."));
    const QString arquivo = arquivoRegrasIndicadores(pastaTabdef);
    const RegrasIndicadores regras = lerRegrasIndicadores(arquivo);
    const PeriodoRegras *periodo = regras.doAno(ano);
    if (!periodo)
        throw ErroIndicadores(ErroIndicadores::Motivo::SemRegras,
                              QStringLiteral("Não há regras dos indicadores para o exercício ") +
                                  QString::number(ano) + QStringLiteral(" em ") + arquivo +
                                  QStringLiteral(": nada é calculado."));

    QStringList avisos;
    // Uses the latest run if it exported the part. Otherwise it uses the latest older run that
    // did, and adds a warning. When no run exported the part, it gives nothing, and the part's
    // lines are empty, so its terms total zero.
    auto daParte = [&](ParteGeracao parte) -> std::optional<GeracaoGuardada> {
        if (ultima->id.exportou(parte))
            return ultima;
        const std::optional<GeracaoGuardada> outra =
            ultimaGeracao(guardadas, bimestre, empresa, parte);
        if (outra)
            avisos << QStringLiteral("A última geração do ") + ordinal(bimestre) +
                          QStringLiteral(" não exportou as ") + nomeDaParte(parte) +
                          QStringLiteral(": elas vêm da geração de ") +
                          outra->id.dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QLatin1Char('.');
        else
            avisos << QStringLiteral("Nenhuma geração do ") + ordinal(bimestre) +
                          QStringLiteral(" exportou as ") + nomeDaParte(parte) +
                          QStringLiteral(": os termos das ") + nomeDaParte(parte) +
                          QStringLiteral(" ficam zerados.");
        return outra;
    };
    const std::optional<GeracaoGuardada> rec = daParte(ParteGeracao::Receita);
    const std::optional<GeracaoGuardada> desp = daParte(ParteGeracao::Despesa);
    ResultadoIndicadores r = calcularIndicadores(
        *periodo, ano, bimestre,
        rec ? linhasDaGeracao(*rec, ParteGeracao::Receita, bimestre) : QList<LinhaDoArquivo>{},
        desp ? linhasDaGeracao(*desp, ParteGeracao::Despesa, bimestre) : QList<LinhaDoArquivo>{});
    r.arquivoRegras = arquivo;
    r.geracaoReceitas = rec;
    r.geracaoDespesas = desp;
    // A run of a single entity gets a warning.
    if (!ultima->id.empresa.isEmpty())
        avisos << QStringLiteral("A geração é só da entidade ") + ultima->id.entidade() +
                      QStringLiteral(": os limites legais valem para o município inteiro "
                                     "(todas as entidades).");
    // These warnings are placed before any warnings the calculation left in the result.
    r.avisos = avisos + r.avisos;
    return r;
}

ResultadoIndicadores indicadoresDaInstalacao(int bimestre, const QString &empresa)
{
    const QString pastaDados = pastaDaUltimaGeracao();
    const QString tabdef = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("TD")));
    // The year is read from the configuration with toInt, so a text that is not a number becomes
    // 0.
    return indicadoresDoBimestre(pastaDados, tabdef, config::lerConfiguracao().ano.toInt(), bimestre,
                                 empresa);
}

} // namespace geracao
