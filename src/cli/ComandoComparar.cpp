// "comparar": what changed between the latest run of a bimester and the
// latest of the bimester before (or, with --reenvio, the run of the same
// bimester before it), from the runs kept in the history.
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "generation/ComparacaoBimestres.h"
#include "generation/GeracaoBimestral.h"
#include "generation/Valores.h"
#include "platform/report/Render.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <stdexcept>

namespace
{

namespace campo = relatorios::comparacao;

// A mistake in the options ends with 1, as in every command.
enum Saida { SemQueda = 0, ComQueda = 1, ErroDeUso = 1, SemGeracoes = 2 };

// Every record has the same 12 fields as the header, so a reader can split by position. "aviso"
// records come first, with the warning text in the descricao column. "linha" records and then
// "total" records follow.
void escreverCsv(QTextStream &out, const QStringList &avisos, const ds::Table &linhas,
                 const ds::Table &totais)
{
    escreverLinhaCsv(
        out, {QStringLiteral("registro"), QStringLiteral("parte"), QStringLiteral("planilha"),
              QStringLiteral("codigo"), QStringLiteral("tipo"), QStringLiteral("descricao"),
              QStringLiteral("valor"), QStringLiteral("anterior"), QStringLiteral("atual"),
              QStringLiteral("diferenca"), QStringLiteral("queda"), QStringLiteral("situacao")});
    // The configured decimal separator is given to valorCsv, so the amounts are written with the
    // same separator the generated files use.
    const QString sep = geracao::separadorDecimal().caractere;
    // Gives the three amount cells of row i in header order: anterior, atual, diferenca.
    auto valores = [&sep](const ds::Table &t, int i) {
        return QStringList{valorCsv(t.value(i, campo::ANTERIOR), sep),
                           valorCsv(t.value(i, campo::ATUAL), sep),
                           valorCsv(t.value(i, campo::DIFERENCA), sep)};
    };
    // What the text and the PDF say above the table, as records of their own.
    for (const QString &aviso : avisos)
        escreverLinhaCsv(out, {QStringLiteral("aviso"), QString(), QString(), QString(), QString(),
                               aviso, QString(), QString(), QString(), QString(), QString(),
                               QString()});
    // One "linha" record per row: registro, parte, planilha, codigo, tipo, descricao, valor
    // (COLUNA), the three amounts, queda and situacao, which makes 12 fields.
    for (int i = 0; i < linhas.rowCount(); ++i)
        escreverLinhaCsv(
            out, QStringList{QStringLiteral("linha"), linhas.text(i, campo::PARTE),
                             linhas.text(i, campo::PLANILHA), linhas.text(i, campo::CODIGO),
                             linhas.text(i, campo::TIPO), linhas.text(i, campo::DESCRICAO),
                             linhas.text(i, campo::COLUNA)} +
                     valores(linhas, i) +
                     QStringList{linhas.text(i, campo::QUEDA), linhas.text(i, campo::SITUACAO)});
    // Totals have no planilha, codigo or tipo and no situacao. The grouping name (a planilha or a
    // revenue group) goes in the descricao column to keep the 12 positions.
    for (int i = 0; i < totais.rowCount(); ++i)
        escreverLinhaCsv(
            out, QStringList{QStringLiteral("total"), totais.text(i, campo::PARTE), QString(),
                             QString(), QString(), totais.text(i, campo::AGRUPAMENTO),
                             totais.text(i, campo::COLUNA)} +
                     valores(totais, i) + QStringList{totais.text(i, campo::QUEDA), QString()});
    // Flushed here so the CSV is complete on stdout even if a later step, such as the PDF, throws.
    out.flush();
}

// Prints the header and warnings, then the line table and the totals table, then a verdict on
// drops. The drop count is taken from c.linhas, not from the printed table. With --alteradas it
// therefore still counts every flagged line.
void escreverTexto(QTextStream &out, const geracao::Comparacao &c, const ds::Table &linhas,
                   const ds::Table &totais)
{
    // The same header built here is also given to the PDF report, so text and PDF open alike.
    const relatorios::CabecalhoComparacao cab = geracao::cabecalhoComparacao(c);
    out << cab.titulo << Qt::endl << cab.anterior << Qt::endl << cab.atual << Qt::endl;
    for (const QString &aviso : cab.avisos)
        out << QStringLiteral("Atenção: ") << aviso << Qt::endl;
    // The value columns are shared by both tables: the value's column, the two amounts, their
    // difference and the drop mark.
    const QList<geracao::ColunaRelatorio> valores{{campo::COLUNA, QStringLiteral("Valor")},
                                                  {campo::ANTERIOR, QStringLiteral("Anterior")},
                                                  {campo::ATUAL, QStringLiteral("Atual")},
                                                  {campo::DIFERENCA, QStringLiteral("Diferença")},
                                                  {campo::QUEDA, QStringLiteral("Queda")}};
    out << Qt::endl << QStringLiteral("Linhas do arquivo") << Qt::endl;
    escreverTabela(
        out, linhas,
        QList<geracao::ColunaRelatorio>{{campo::PARTE, QStringLiteral("Parte")},
                                        {campo::PLANILHA, QStringLiteral("Planilha")},
                                        {campo::CODIGO, QStringLiteral("Código")},
                                        {campo::TIPO, QStringLiteral("Tipo")},
                                        {campo::DESCRICAO, QStringLiteral("Descrição")}} +
            valores +
            QList<geracao::ColunaRelatorio>{{campo::SITUACAO, QStringLiteral("Situação")}});
    out << Qt::endl << QStringLiteral("Totais por planilha e por grupo de receita") << Qt::endl;
    escreverTabela(
        out, totais,
        QList<geracao::ColunaRelatorio>{{campo::PARTE, QStringLiteral("Parte")},
                                        {campo::AGRUPAMENTO, QStringLiteral("Planilha ou grupo")}} +
            valores,
        80);
    out << Qt::endl;
    // Counts the lines whose marcada() is true; for example, two flagged lines print "Atenção: 2
    // linha(s)…".
    int quedas = 0;
    for (const geracao::LinhaComparada &l : c.linhas)
        quedas += l.marcada() ? 1 : 0;
    if (quedas == 0)
        out << QStringLiteral("Nenhum valor acumulado caiu.") << Qt::endl;
    else
        out << QStringLiteral("Atenção: ") << quedas
            << QStringLiteral(" linha(s) com valor acumulado menor que na geração anterior "
                              "(marcados \"Caiu\"): "
                              "estorno ou lançamento com data retroativa a explicar.")
            << Qt::endl;
}

} // namespace

// Statuses: 0 normally; 1 for a bad option, or with --estrito when some accumulated value fell; 2
// when compararBimestre throws ErroComparacao. Any other exception reaches executarComRelato.
int comandoComparar(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Compara a última geração do bimestre com a última do bimestre anterior "
                       "(ou, com --reenvio, as duas "
                       "últimas do mesmo bimestre), a partir do histórico da pasta de dados: "
                       "valores de cada linha nas duas, a "
                       "diferença e a marca \"Caiu\" onde um valor acumulado (receita realizada; "
                       "despesa empenhada, liquidada "
                       "ou paga) diminuiu. Compara gerações da mesma entidade: a da última geração "
                       "do bimestre, ou a de --empresa. Sai com 0; com --estrito, sai com 1 quando "
                       "algum valor acumulado caiu; sai com 1 quando uma opção está errada; sai "
                       "com 2 quando não há gerações para comparar (a mensagem lista as gerações "
                       "guardadas)."));
    p.addOptions({
        {QStringLiteral("bimestre"), QStringLiteral("Bimestre comparado (1 a 6)."),
         QStringLiteral("N")},
        {QStringLiteral("reenvio"),
         QStringLiteral("Compara as duas últimas gerações do mesmo bimestre.")},
        {QStringLiteral("empresa"),
         QStringLiteral("Entidade das gerações comparadas: o número dela, ou \"todas\" para "
                        "as gerações de todas as entidades."),
         QStringLiteral("N")},
        {QStringLiteral("formato"), QStringLiteral("tabela (padrão) ou csv."),
         QStringLiteral("FORMATO")},
        {QStringLiteral("estrito"), QStringLiteral("Sai com 1 quando algum valor acumulado caiu.")},
        {QStringLiteral("alteradas"), QStringLiteral("Somente os valores que mudaram.")},
        {QStringLiteral("pdf"),
         QStringLiteral("Grava também a comparação impressa neste arquivo PDF."),
         QStringLiteral("ARQUIVO")},
    });
    // A returned value means parsing already settled the command, as in the other commands.
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("comparar"), argumentos))
        return *fim;
    QTextStream err(stderr);
    // The bimester and --formato are read together; an empty result ends with 1.
    const std::optional<BimestreEFormato> lido = lerBimestreEFormato(p);
    if (!lido)
        return ErroDeUso;
    // Three cases: no --empresa leaves it empty (nullopt); "todas" becomes an empty string,
    // meaning all companies; any other text is passed as given.
    std::optional<QString> empresa;
    if (p.isSet(QStringLiteral("empresa"))) {
        const QString valor = p.value(QStringLiteral("empresa")).trimmed();
        empresa = valor == QLatin1String("todas") ? QString() : valor;
        // A blank --empresa, e.g. " ", trims to empty without being "todas" and is refused with 1.
        if (empresa->isEmpty() && valor != QLatin1String("todas")) {
            err << QStringLiteral("Informe --empresa com o número da entidade, ou \"todas\".")
                << Qt::endl;
            return ErroDeUso;
        }
    }

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    return executarComRelato([&]() -> int {
        // The history compared is the one in the data folder of the latest run.
        const QString pastaDados = geracao::pastaDaUltimaGeracao();
        geracao::Comparacao c;
        try {
            c = geracao::compararBimestre(pastaDados, lido->bimestre,
                                          p.isSet(QStringLiteral("reenvio")), empresa);
        } catch (const geracao::ErroComparacao &e) {
            err << e.mensagem() << Qt::endl;
            return SemGeracoes;
        }
        // With --alteradas both tables keep only the values that changed.
        const bool alteradas = p.isSet(QStringLiteral("alteradas"));
        const ds::Table linhas = geracao::tabelaLinhas(c, alteradas);
        const ds::Table totais = geracao::tabelaTotais(c, alteradas);
        // In CSV mode the warnings are written to stderr as well as into the CSV as "aviso"
        // records.
        if (lido->csv) {
            // Standard output may go to a file no one reads at once.
            for (const QString &aviso : c.avisos)
                err << QStringLiteral("Atenção: ") << aviso << Qt::endl;
            escreverCsv(out, c.avisos, linhas, totais);
        } else
            escreverTexto(out, c, linhas, totais);
        // The PDF is written in addition to the text or CSV output. A relative ARQUIVO is taken
        // from the current folder. A write failure is thrown as std::runtime_error for
        // executarComRelato to report.
        if (const QString pdf = p.value(QStringLiteral("pdf")); !pdf.isEmpty()) {
            const QString caminho = QDir::current().absoluteFilePath(pdf);
            QString erro;
            if (!report::savePdf(
                    relatorios::RelComparacao(linhas, totais, geracao::cabecalhoComparacao(c)),
                    caminho, &erro))
                throw std::runtime_error(erro.toStdString());
            err << QStringLiteral("Comparação gravada: ") << QDir::toNativeSeparators(caminho)
                << Qt::endl;
        }
        // Without --estrito a drop still ends with 0; with it, any drop found by algumaQueda ends
        // with 1.
        return p.isSet(QStringLiteral("estrito")) && c.algumaQueda() ? ComQueda : SemQueda;
    });
}
