/*
 * Runs "gerar", which produces the SIOPE import file of one bimester from the command line.
 * comandoGerar turns the options into geracao::Escolhas. It then wires terminal progress, console
 * message boxes (with an optional fixed Yes/No answer) and terminal windows as the UI ports.
 * Inside executarComRelato it opens Tdm, installs stop handlers, checks the chosen company and
 * runs GeracaoBimestral. A hook registered with antesDeConfirmar adds PDF reports to the run's
 * pending files and closes stops just before commit. The exit status is 0 when the file was
 * generated, 2 when nothing was exported, and otherwise the stop status from interrompido or 1.
 */
#include "cli/AcompanhamentoTerminal.h"
#include "cli/Comandos.h"
#include "cli/JanelasTerminal.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/RelatoriosPdf.h"

#include "data/BaseDados.h"
#include "data/Empresas.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Referencias.h"
#include "platform/os/PendingFiles.h"
#include "platform/os/StopSignals.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>
#include <unistd.h>

namespace {

// NadaExportado is a run that finished without a file to write, and it is kept apart from a
// failure.
enum Saida { Gerado = 0, Falhou = 1, NadaExportado = 2 };

// The company's name as the window shows it after a search: "..." for all
// companies; an unknown company ends the command before the run.
bool nomearEmpresa(Tdm &dm, geracao::Escolhas &escolhas, QTextStream &err)
{
    const std::optional<QString> empresa = geracao::empresaEscolhida(escolhas.empresa);
    if (empresa && empresa->isEmpty()) {
        escolhas.nomeEmpresa = QStringLiteral("...");
        return true;
    }
    // Anything but a number is refused by the run itself, with its message.
    if (!empresa)
        return true;
    // The number is looked up in the exercise's base through dm.Conexao; no name means no such
    // company, and the command ends with 1.
    const std::optional<QString> nome = dados::nomeDaEmpresa(dm.Conexao, empresa->toLongLong());
    if (!nome) {
        err << QStringLiteral("Entidade Contábil ") << *empresa
            << QStringLiteral(" não encontrada na base do exercício ") << dm.ANO
            << QStringLiteral(". Informe o número de uma entidade cadastrada, ou deixe --empresa de fora "
                              "para todas.")
            << Qt::endl;
        return false;
    }
    escolhas.nomeEmpresa = *nome;
    return true;
}

// The reports of the parts the run exported, as PDF files in `pasta`, put
// in place with the run's other files; the paths written.
QStringList prepararPdfs(const geracao::ContextoGeracao &ctx, const QDir &pasta, os::PendingFiles &pendentes)
{
    using relatorios::Relatorio;
    // Receitas adds the log and revenue reports, and despesas adds the expense log and expense
    // report, so at most four PDFs are made, in that order.
    QList<Relatorio> lista;
    if (ctx.escolhas.receitas)
        lista << Relatorio::RelLog << Relatorio::RelRec;
    if (ctx.escolhas.despesas)
        lista << Relatorio::RelLogDesp << Relatorio::RelDesp;
    QStringList caminhos;
    for (Relatorio r : lista) {
        // The file name comes from arquivoPdf for each report. The path is registered with the
        // pending files, so the PDF lands only when the run commits.
        caminhos << pasta.filePath(relatorios::arquivoPdf(r));
        prepararRelatorioPdf(r, ctx, caminhos.last(), pendentes);
    }
    return caminhos;
}

// A run stopped by SIGINT or SIGTERM: says so; the status is 128 + the signal.
std::optional<int> interrompido()
{
    // Zero means no stop was asked; any other value is the signal, which stopExitStatus turns into
    // the exit status.
    const int sinal = os::stopRequested();
    if (sinal == 0)
        return std::nullopt;
    avisarParada();
    return os::stopExitStatus(sinal);
}

} // namespace

int comandoGerar(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Gera o arquivo de importação do SIOPE de um bimestre."));
    p.addOptions({
        {QStringLiteral("bimestre"), QStringLiteral("Bimestre de referência (1 a 6)."), QStringLiteral("N")},
        {QStringLiteral("saida"), QStringLiteral("Arquivo texto de importação a gerar."), QStringLiteral("ARQUIVO")},
        {QStringLiteral("empresa"), QStringLiteral("Somente a entidade contábil N."), QStringLiteral("N")},
        {QStringLiteral("sem-receitas"), QStringLiteral("Não exporta as receitas.")},
        {QStringLiteral("sem-despesas"), QStringLiteral("Não exporta as despesas.")},
        {QStringLiteral("imprimir"), QStringLiteral("Mostra os relatórios ao final. Como na janela, exporta as "
                                                    "receitas e as despesas: --sem-receitas e --sem-despesas "
                                                    "não valem com ela.")},
        {QStringLiteral("sim"), QStringLiteral("Responde Sim às perguntas (mostra as listas de códigos não importados).")},
        {QStringLiteral("nao"), QStringLiteral("Responde Não às perguntas.")},
        {QStringLiteral("pdf"), QStringLiteral("Grava os relatórios das partes exportadas em PDF na pasta DIR."),
         QStringLiteral("DIR")},
        {QStringLiteral("rastro"), QStringLiteral("Grava em ARQUIVO cada comando enviado às bases (texto, valores, linhas e tempo); também pela variável SIOPE_RASTRO."), QStringLiteral("ARQUIVO")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("gerar"), argumentos))
        return *fim;

    QTextStream err(stderr);

    // An empty result from lerBimestre ends with 1.
    const std::optional<int> bimestre = lerBimestre(p);
    if (!bimestre)
        return Falhou;
    if (!p.isSet(QStringLiteral("saida"))) {
        err << QStringLiteral("Informe --saida com o caminho do arquivo a gerar.") << Qt::endl;
        return Falhou;
    }
    const QString caminho = QDir::current().absoluteFilePath(p.value(QStringLiteral("saida")));
    // An existing folder as --saida is refused, with a suggested file inside it, e.g. "out"
    // becomes "out/SIOPE.csv".
    if (QFileInfo(caminho).isDir()) {
        err << QStringLiteral("--saida indica uma pasta (") << QDir::toNativeSeparators(caminho)
            << QStringLiteral("): informe o caminho de um arquivo, por exemplo ")
            << QDir::toNativeSeparators(QDir(caminho).filePath(QStringLiteral("SIOPE.csv"))) << Qt::endl;
        return Falhou;
    }
    if (p.isSet(QStringLiteral("sim")) && p.isSet(QStringLiteral("nao"))) {
        err << QStringLiteral("Use --sim ou --nao, não os dois.") << Qt::endl;
        return Falhou;
    }

    // With neither --sim nor --nao, resposta stays empty and is handed to ConsoleMessages as is.
    std::optional<bool> resposta;
    if (p.isSet(QStringLiteral("sim")))
        resposta = true;
    else if (p.isSet(QStringLiteral("nao")))
        resposta = false;

    geracao::Escolhas escolhas;
    // The bimester picks its reference item by index, e.g. bimester 3 takes item 2.
    escolhas.referencia = geracao::itensReferencia().at(*bimestre - 1);
    escolhas.caminho = caminho;
    escolhas.empresa = p.value(QStringLiteral("empresa"));
    escolhas.imprimir = p.isSet(QStringLiteral("imprimir"));
    if (p.isSet(QStringLiteral("rastro")))
        escolhas.rastro = QDir::current().absoluteFilePath(p.value(QStringLiteral("rastro")));
    // As in the window, printing exports both parts; the user is told.
    for (const char *parte : {"sem-receitas", "sem-despesas"})
        if (escolhas.imprimir && p.isSet(QString::fromLatin1(parte)))
            err << QStringLiteral("--imprimir exporta as receitas e as despesas: --") << parte
                << QStringLiteral(" não vale com ela.") << Qt::endl;
    // For example, --sem-receitas alone exports only the expenses; adding --imprimir brings both
    // parts back.
    escolhas.receitas = escolhas.imprimir || !p.isSet(QStringLiteral("sem-receitas"));
    escolhas.despesas = escolhas.imprimir || !p.isSet(QStringLiteral("sem-despesas"));

    QString pastaPdf;
    if (p.isSet(QStringLiteral("pdf"))) {
        pastaPdf = QDir::current().absoluteFilePath(p.value(QStringLiteral("pdf")));
        // An existing folder is used as is; otherwise mkpath creates it with any missing parents,
        // and failure ends with 1 before the run.
        if (!QFileInfo(pastaPdf).isDir() && !QDir().mkpath(pastaPdf)) {
            err << QStringLiteral("Não foi possível criar a pasta ") << QDir::toNativeSeparators(pastaPdf)
                << Qt::endl;
            return Falhou;
        }
    }

    QTextStream out(stdout);
    // Whether stdout is a terminal is passed to the progress display.
    AcompanhamentoTerminal acompanhamento(out, isatty(STDOUT_FILENO));
    ui::ConsoleMessages console(resposta);
    CaixasTerminal mensagens(console, acompanhamento);
    JanelasTerminal janelas(err, *bimestre);
    // Message boxes and windows are routed to the terminal; the third port is left null.
    ui::installPorts({&mensagens, &janelas, nullptr});

    // Before the commit nothing changed; from its start the run finishes.
    definirAvisoDeParada([](const QString &sinal) -> QString {
        // The text shown when a stop ends the run; sinal is the text handed in for the signal
        // received.
        return QStringLiteral("Geração interrompida (") + sinal
               + QStringLiteral("): nada foi gravado, os arquivos anteriores foram mantidos.");
    });
    return executarComRelato([&]() -> int {
        Tdm dm;
        // After the database client, which installs handlers of its own.
        os::installStopHandlers();
        // An unknown company ends with 1 before GeracaoBimestral is built.
        if (!nomearEmpresa(dm, escolhas, err))
            return Falhou;
        geracao::GeracaoBimestral geracao(dm, acompanhamento);
        geracao.definirParteDespesa(geracao::criarParteDespesa());
        QStringList pdfs;
        // The hook receives the pending files and the run context, so the PDFs can be prepared
        // from the parts actually exported and committed together with the import file.
        geracao.antesDeConfirmar([&](os::PendingFiles &pendentes, const geracao::ContextoGeracao &ctx) {
            if (!pastaPdf.isEmpty())
                pdfs = prepararPdfs(ctx, QDir(pastaPdf), pendentes);
            // The point of no return: a stop asked until now stops the run
            // with nothing changed; one asked from now on is not heeded, so
            // that a success said is never followed by a stop's status.
            os::closeStops();
        });
        // The whole generation happens inside btnGeraArqClick; its result decides both what is
        // printed and the exit status.
        const auto resultado = geracao.btnGeraArqClick(escolhas);
        if (resultado == geracao::GeracaoBimestral::Resultado::Gerado)
            out << QStringLiteral("Arquivo gerado: ") << QDir::toNativeSeparators(escolhas.caminho) << Qt::endl;
        // The PDFs are listed only when the run finished, either generated or nothing exported;
        // otherwise they were never put in place.
        const bool terminou = resultado == geracao::GeracaoBimestral::Resultado::Gerado
                              || resultado == geracao::GeracaoBimestral::Resultado::NadaExportado;
        if (terminou)
            for (const QString &pdf : std::as_const(pdfs))
                out << QStringLiteral("Relatório gravado: ") << QDir::toNativeSeparators(pdf) << Qt::endl;
        // Any other result is a stop, reported with its signal status, or a failure, which gives
        // 1.
        return resultado == geracao::GeracaoBimestral::Resultado::Gerado ? Gerado
               : terminou                                                 ? NadaExportado
                                                                          : interrompido().value_or(Falhou);
    });
}
