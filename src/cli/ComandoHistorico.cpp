// "historico": the runs kept in the year's data folder, with what each part
// held (lines and totals as the import file writes them).
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "generation/ComparacaoBimestres.h"
#include "generation/GeracaoBimestral.h"
#include "generation/HistoricoGeracoes.h"
#include "generation/Valores.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QTextStream>

namespace
{

using geracao::ParteGeracao;

// Formats the run's timestamp with two-digit day and month, four-digit year and a 24-hour clock
// with seconds; the text and CSV outputs both use it, so they show the same stamp.
QString data(const geracao::IdentificacaoGeracao &id)
{
    return id.dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Writes one header line per kept run, then one indented line for each part that run exported,
// with its line count and each total after the column name at the same position.
void escreverTexto(QTextStream &out, const QList<geracao::GeracaoGuardada> &geracoes)
{
    for (const geracao::GeracaoGuardada &g : geracoes) {
        out << g.id.bimestre << QStringLiteral("º bimestre  gerado em ") << data(g.id)
            << QStringLiteral("  entidade: ") << g.id.entidade() << QStringLiteral("  partes: ")
            << g.id.partes() << QStringLiteral("  versão ") << g.id.versao << Qt::endl;
        // Receita always comes before Despesa, and a part the run did not export is skipped, so a
        // run that exported only the despesa prints just that one line.
        for (ParteGeracao parte : {ParteGeracao::Receita, ParteGeracao::Despesa}) {
            if (!g.id.exportou(parte))
                continue;
            const geracao::ResumoParte r = g.resumo(parte);
            const QStringList colunas = geracao::colunasDaParte(parte);
            out << QStringLiteral("  ") << geracao::nomeDaParte(parte) << QStringLiteral(": ")
                << r.linhas << QStringLiteral(" linhas");
            // Totals are paired with the part's column names by index and printed with QLocale(),
            // the default locale, unlike the CSV, which uses the import file's separator.
            for (int v = 0; v < colunas.size(); ++v)
                out << QStringLiteral("; ") << colunas.at(v) << QLatin1Char(' ')
                    << geracao::formatarValorImpresso(r.totais.at(v), QLocale());
            out << Qt::endl;
        }
    }
}

// Writes the header row first, even when the list is empty, then one row per exported part of each
// run, Receita before Despesa.
void escreverCsv(QTextStream &out, const QList<geracao::GeracaoGuardada> &geracoes)
{
    escreverLinhaCsv(
        out, {QStringLiteral("execucao"), QStringLiteral("bimestre"), QStringLiteral("data_hora"),
              QStringLiteral("empresa"), QStringLiteral("entidade"), QStringLiteral("parte"),
              QStringLiteral("linhas"), QStringLiteral("valor1"), QStringLiteral("valor2"),
              QStringLiteral("valor3"), QStringLiteral("valor4"), QStringLiteral("valor5"),
              QStringLiteral("versao")});
    // The decimal separator of the import file; CSV values go through paraCampo and formatarValor
    // with it, so they read as the file stores them rather than as the locale would print them.
    const QString separador = geracao::separadorDecimal().caractere;
    for (const geracao::GeracaoGuardada &g : geracoes)
        for (ParteGeracao parte : {ParteGeracao::Receita, ParteGeracao::Despesa}) {
            if (!g.id.exportou(parte))
                continue;
            const geracao::ResumoParte r = g.resumo(parte);
            QStringList campos{g.id.execucao,
                               QString::number(g.id.bimestre),
                               data(g.id),
                               g.id.empresa,
                               g.id.entidade(),
                               geracao::nomeDaParte(parte),
                               QString::number(r.linhas)};
            // Always exactly five value columns: a part with three totals leaves valor4 and valor5
            // empty, and totals past the fifth are not written.
            for (int v = 0; v < 5; ++v)
                campos << (v < r.totais.size() ? geracao::formatarValor(
                                                     geracao::paraCampo(r.totais.at(v)), separador)
                                               : QString());
            campos << g.id.versao;
            escreverLinhaCsv(out, campos);
        }
    // Flushed so the CSV reaches stdout before the command returns its exit code.
    out.flush();
}

} // namespace

// Parses the options, then lists the kept runs, filtered by bimester when asked; a bad option
// value ends with 1, and an empty result still ends with 0.
int comandoHistorico(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Lista as gerações guardadas no histórico da pasta de dados do exercício: bimestre, data, "
        "entidade, "
        "partes, linhas e totais de cada parte (valores como o arquivo de importação os grava)."));
    p.addOptions({
        {QStringLiteral("bimestre"), QStringLiteral("Somente as gerações do bimestre N (1 a 6)."),
         QStringLiteral("N")},
        {QStringLiteral("formato"),
         QStringLiteral("texto (padrão) ou csv (uma linha por parte de cada geração)."),
         QStringLiteral("FORMATO")},
    });
    // A value from lerOpcoes means the command ends now with that code; nothing means go on.
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("historico"), argumentos))
        return *fim;
    // Stays empty unless --bimestre is given; an unreadable bimester ends with 1 before anything
    // is read.
    std::optional<int> bimestre;
    if (p.isSet(QStringLiteral("bimestre"))) {
        bimestre = lerBimestre(p);
        if (!bimestre)
            return 1;
    }
    // "texto" is passed as the name of the non-CSV format; an empty result means the format was
    // refused.
    const std::optional<bool> csv = lerFormatoCsv(p, QStringLiteral("texto"));
    if (!csv)
        return 1;

    ui::ConsoleMessages mensagens;
    // Only the message port is installed here; the other two are passed as null.
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    return executarComRelato([&] {
        // The runs are read from the data folder of the latest run.
        const QString pastaDados = geracao::pastaDaUltimaGeracao();
        const QList<geracao::GeracaoGuardada> todas = geracao::geracoesGuardadas(pastaDados);
        // The unfiltered list is kept so that, when the bimester filter leaves nothing, the notice
        // can still name the runs that do exist.
        QList<geracao::GeracaoGuardada> geracoes = todas;
        if (bimestre)
            geracoes.removeIf(
                [&](const geracao::GeracaoGuardada &g) { return g.id.bimestre != *bimestre; });
        if (geracoes.isEmpty()) {
            // What there is instead; beside a CSV, on standard error.
            QTextStream err(stderr);
            // In CSV mode the notice goes to stderr, so stdout carries only the CSV.
            QTextStream &aviso = *csv ? err : out;
            aviso << QStringLiteral("Nenhuma geração ")
                  << (bimestre ? QStringLiteral("do ") + QString::number(*bimestre) +
                                     QStringLiteral("º bimestre ")
                               : QString())
                  << QStringLiteral("guardada em ")
                  << QDir::toNativeSeparators(geracao::pastaHistorico(pastaDados))
                  << QLatin1Char('.') << Qt::endl;
            // Only when the folder has runs but none of the bimester asked for.
            if (!todas.isEmpty())
                aviso << geracao::geracoesExistentes(todas).join(QLatin1Char('\n')) << Qt::endl;
        }
        // CSV is written even when empty, leaving just the header row; text is skipped, since the
        // notice already said it.
        if (*csv)
            escreverCsv(out, geracoes);
        else if (!geracoes.isEmpty())
            escreverTexto(out, geracoes);
        return 0;
    });
}
