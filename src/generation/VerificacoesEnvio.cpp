/*
 * Builds the warnings shown before a bimester's file is sent to SIOPE, all appended to one list
 * that never stops generation. verificarEnvio runs the checks in order: the execution order of the
 * amounts in the kept expense import packet, cumulative drops against the previous bimester,
 * earlier bimesters without a kept run, rows of the not-imported code packets, then the deadline.
 * verificarEnvioDoBimestre picks the latest kept run from the data folder. The installation
 * wrappers add the configured year and today's date. pendenciasDoEnvio and resumoDoEnvio turn the
 * same list into check-only problems or a one-line count.
 */
#include "generation/VerificacoesEnvio.h"

#include "config/Locais.h"
#include "generation/ComparacaoBimestres.h"
#include "generation/GeracaoBimestral.h"
#include "generation/Indicadores.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "reports/ArquivosGeracao.h"

#include <QLocale>

namespace geracao
{

namespace
{

using Tipo = AvisoEnvio::Tipo;

// Amounts are kept in cents and printed in the Brazilian Portuguese number format.
QString valor(qint64 centavos)
{
    return formatarValorImpresso(centavos, QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// For example, 3 gives "3º bimestre".
QString ordinal(int bimestre)
{
    return QString::number(bimestre) + QStringLiteral("º bimestre");
}

// For example, ("Despesa", "7", "331901100", "EF") gives "Despesa, linha 7, código 331901100, tipo
// EF"; an empty tipo leaves out the ", tipo" part.
QString nomeDaLinha(const QString &parte, const QString &planilha, const QString &codigo,
                    const QString &tipo)
{
    return parte + QStringLiteral(", linha ") + planilha + QStringLiteral(", código ") + codigo +
           (tipo.isEmpty() ? QString() : QStringLiteral(", tipo ") + tipo);
}

// Paid <= liquidated <= committed, and committed within the updated
// appropriation, in every expense line.
void verificarDespesas(QList<AvisoEnvio> &avisos, const GeracaoGuardada &g)
{
    // Only a run that exported expenses and kept the expense import packet is checked; otherwise
    // no warning comes from here.
    if (!g.id.exportou(ParteGeracao::Despesa) || !g.arquivos.contains(ARQ_IMPORTAR_DESPESA))
        return;
    ds::Table t;
    ds::packet::load(t, g.arquivo(ARQ_IMPORTAR_DESPESA));
    for (int i = 0; i < t.rowCount(); ++i) {
        // VALOR1 to VALOR4 are read as appropriation, committed, liquidated and paid, and each is
        // taken as an absolute value so that the comparisons are made on magnitudes.
        auto v = [&](int n) {
            return std::abs(centavos(t.value(i, QStringLiteral("VALOR") + QString::number(n))));
        };
        const qint64 dotacao = v(1), empenhado = v(2), liquidado = v(3), pago = v(4);
        const QString codigo = t.text(i, QStringLiteral("CODIGO")).trimmed();
        const QString linha =
            nomeDaLinha(QStringLiteral("Despesa"), t.text(i, QStringLiteral("PLANILHA")).trimmed(),
                        codigo, t.text(i, QStringLiteral("TIPO")).trimmed());
        // Each amount must not exceed the one before it in the order of execution.
        const struct {
            Tipo tipo;
            qint64 maior, menor;
            const char *texto;
        } regras[] = {
            {Tipo::PagoAcimaDoLiquidado, pago, liquidado,
             "pago %1 maior que o liquidado %2: confira os pagamentos e as liquidações das fichas "
             "desta linha (datas e estornos)."},
            {Tipo::LiquidadoAcimaDoEmpenhado, liquidado, empenhado,
             "liquidado %1 maior que o empenhado %2: confira as liquidações e os empenhos das "
             "fichas desta linha (anulações e datas)."},
            {Tipo::EmpenhadoAcimaDaDotacao, empenhado, dotacao,
             "empenhado %1 acima da dotação atualizada %2: confira as alterações orçamentárias "
             "(suplementações e anulações) das fichas."},
        };
        // Each rule adds at most one warning, and a line can get all three. Equal amounts pass.
        // With paid 150 and liquidated 100, %1 is filled with the larger amount (150) and %2 with
        // the smaller (100).
        for (const auto &r : regras)
            if (r.maior > r.menor)
                avisos << AvisoEnvio{r.tipo, linha, codigo,
                                     QString::fromUtf8(r.texto).arg(valor(r.maior), valor(r.menor))};
    }
}

// Cumulative amounts lower than in the previous bimester's latest run of the
// same entity.
void verificarQuedas(QList<AvisoEnvio> &avisos, const QString &pastaDados,
                     const GeracaoGuardada &g)
{
    const int bimestre = g.id.bimestre;
    // The first bimester has nothing before it to compare with.
    if (bimestre < 2)
        return;
    Comparacao c;
    try {
        // Compares this bimester with the previous one for the run's own entity; the thrown error
        // is the only way a missing previous run shows up here.
        c = compararBimestre(pastaDados, bimestre, false, g.id.empresa);
    } catch (const ErroComparacao &) {
        return; // no previous run: said by the check of previous bimesters
    }
    for (const LinhaComparada &l : c.linhas) {
        // The column names are indexed in parallel with l.atual and l.anterior, so v names the
        // column that fell.
        const QStringList colunas = colunasDaParte(l.parte);
        for (int v = 0; v < l.atual.size(); ++v)
            if (l.caiu(v))
                avisos << AvisoEnvio{
                    Tipo::ValorAcumuladoCaiu,
                    nomeDaLinha(l.parte == ParteGeracao::Receita ? QStringLiteral("Receita")
                                                                 : QStringLiteral("Despesa"),
                                l.planilha, l.codigo, l.tipo),
                    l.codigo,
                    colunas.at(v) + QStringLiteral(" caiu de ") + valor(l.anterior.at(v)) +
                        QStringLiteral(" (") + ordinal(bimestre - 1) + QStringLiteral(") para ") +
                        valor(l.atual.at(v)) +
                        QStringLiteral(": um valor acumulado só cai com estorno ou lançamento com "
                                       "data retroativa; confira os lançamentos das fichas.")};
    }
}

// Counts the rows of a packet the run kept, and gives 0 when the run did not keep it.
int linhasDoPacote(const GeracaoGuardada &g, const QString &nome)
{
    if (!g.arquivos.contains(nome))
        return 0;
    ds::Table t;
    ds::packet::load(t, g.arquivo(nome));
    return t.rowCount();
}

} // namespace

// The month is bimestre * 2, so bimestre is expected to be 1 to 6. Example for 3: the start is 1
// June, which has 30 days; adding 29 days gives 30 June, and adding 30 more gives 30 July. For 6:
// 31 December plus 30 days is 30 January of the next year.
QDate prazoDeEnvio(int ano, int bimestre)
{
    const QDate inicio(ano, bimestre * 2, 1);
    return inicio.addDays(inicio.daysInMonth() - 1).addDays(30);
}

QList<AvisoEnvio> verificarEnvio(const QString &pastaDados, const GeracaoGuardada &g, int ano,
                                 const QDate &hoje)
{
    QList<AvisoEnvio> avisos;
    const int bimestre = g.id.bimestre;
    verificarDespesas(avisos, g);
    verificarQuedas(avisos, pastaDados, g);

    // All kept runs are read once and shared by every iteration of the previous-bimester loop.
    const QList<GeracaoGuardada> guardadas = geracoesGuardadas(pastaDados);
    // For bimestre 4 this checks 1, 2 and 3, asking ultimaGeracao with an empty entity. Any
    // bimester without a kept run adds one warning.
    for (int b = 1; b < bimestre; ++b)
        if (!ultimaGeracao(guardadas, b, QString()))
            avisos << AvisoEnvio{Tipo::BimestreAnteriorSemGeracao, ordinal(b), QString(),
                                 QStringLiteral("o ") + ordinal(b) +
                                     QStringLiteral(" não tem geração guardada no histórico: o "
                                                    "SIOPE só recebe um bimestre depois dos "
                                                    "anteriores do exercício; gere e envie o ") +
                                     ordinal(b) + QStringLiteral(" antes.")};

    // One warning per not-imported packet that has rows. The count n is the number of rows in that
    // packet.
    for (const auto &[parte, pacote] :
         {std::pair{QStringLiteral("receita"), ARQ_REC_NAO_CSV},
          std::pair{QStringLiteral("despesa"), ARQ_DEP_NAO_CSV}}) {
        if (const int n = linhasDoPacote(g, pacote); n > 0)
            avisos << AvisoEnvio{Tipo::CodigosForaDaLista,
                                 QStringLiteral("Códigos de ") + parte, QString(),
                                 QString::number(n) +
                                     QStringLiteral(" código(s) de ") + parte +
                                     QStringLiteral(" fora da lista do SIOPE do exercício: o SIOPE "
                                                    "não os importa; veja a lista dos não "
                                                    "importados e relacione-os a códigos da "
                                                    "lista.")};
    }

    // Without a usable year (for example a configured year that is not a number, which toInt reads
    // as 0) the deadline warning is skipped.
    if (ano <= 0)
        return avisos;
    const QDate prazo = prazoDeEnvio(ano, bimestre);
    // The difference is negative once the deadline has passed. For example, today 2 August with a
    // deadline of 30 July gives -3, which prints "prazo vencido há 3 dia(s)". When ano > 0 this
    // warning is always added, even far from the deadline.
    const qint64 dias = hoje.daysTo(prazo);
    avisos << AvisoEnvio{Tipo::PrazoDeEnvio, QStringLiteral("Prazo de envio do ") + ordinal(bimestre),
                         QString(),
                         QStringLiteral("o SIOPE espera o ") + ordinal(bimestre) +
                             QStringLiteral(" até ") + prazo.toString(QStringLiteral("dd/MM/yyyy")) +
                             (dias < 0 ? QStringLiteral(": prazo vencido há ") +
                                             QString::number(-dias) +
                                             QStringLiteral(" dia(s).")
                                       : QStringLiteral(": faltam ") + QString::number(dias) +
                                             QStringLiteral(" dia(s)."))};
    return avisos;
}

QList<AvisoEnvio> verificarEnvioDoBimestre(const QString &pastaDados, int ano, int bimestre,
                                           const QString &empresa, const QDate &hoje)
{
    // The latest kept run of this bimester for `empresa`. Without one there is nothing to check,
    // and the result is an empty list rather than an error.
    const std::optional<GeracaoGuardada> g =
        ultimaGeracao(geracoesGuardadas(pastaDados), bimestre, empresa);
    if (!g)
        return {};
    return verificarEnvio(pastaDados, *g, ano, hoje);
}

QList<AvisoEnvio> verificarEnvioDaInstalacao(int bimestre, const QString &empresa)
{
    return verificarEnvioDoBimestre(pastaDaUltimaGeracao(), config::lerConfiguracao().ano.toInt(),
                                    bimestre, empresa, QDate::currentDate());
}

QList<Pendencia> pendenciasDoEnvio(const QString &ano, int bimestre, const QString &empresa)
{
    // A bimester outside 1 to 6 yields no problems and never reaches prazoDeEnvio's month
    // arithmetic.
    if (bimestre < 1 || bimestre > 6)
        return {};
    QList<Pendencia> pendencias;
    for (const AvisoEnvio &a : verificarEnvioDoBimestre(pastaDaUltimaGeracao(), ano.toInt(),
                                                        bimestre, empresa, QDate::currentDate())) {
        // Each warning becomes one problem: linha becomes the description and texto the detail.
        // The warning's Tipo is not carried over.
        Pendencia p;
        p.tipo = TipoPendencia::VerificacoesEnvio;
        p.exercicio = ano;
        p.codigo = a.codigo;
        p.descricao = a.linha;
        p.detalhe = a.texto;
        pendencias << p;
    }
    return pendencias;
}

QString resumoDoEnvio(int bimestre, const QString &empresa)
{
    // The count includes the deadline warning, so with a configured year any bimester that has a
    // kept run gets a non-empty summary.
    const qsizetype n = verificarEnvioDaInstalacao(bimestre, empresa).size();
    if (n == 0)
        return {};
    return QString::number(n) +
           QStringLiteral(" aviso(s) das verificações do SIOPE nesta geração (não impedem o "
                          "arquivo): veja \"Indicadores\".");
}

} // namespace geracao
