/*
 * Chooses the command's application object and renders reports as PDF, either written at once or
 * staged with a run's pending files. aplicacaoDoComando must come before any other Qt object,
 * because the platform variable is read when the QGuiApplication is built. gravarRelatorioPdf uses
 * parteDoRelatorio to find the company name that heads the list. prepararRelatorioPdf takes that
 * name straight from the run's choices.
 */
#include "cli/RelatoriosPdf.h"

#include "data/BaseDados.h"
#include "generation/ConfiguracaoSiope.h"
#include "generation/ContextoGeracao.h"
#include "platform/os/Output.h"
#include "platform/os/PendingFiles.h"
#include "platform/report/Render.h"
#include "reports/RelRelacionamento.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>

namespace {

// The handler in place before semAvisoDePastaDeExecucao, to which every other message is passed.
// When it is null, messages go to standard error as plain lines instead.
QtMessageHandler g_anterior = nullptr;

// Without a desktop session the platform says at start that it has no
// runtime folder; nothing in a command uses one.
void semAvisoDePastaDeExecucao(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_anterior)
        g_anterior(tipo, contexto, texto);
    else
        fprintf(stderr, "%s\n", qPrintable(texto));
}

} // namespace

std::unique_ptr<QCoreApplication> aplicacaoDoComando(int &argc, char **argv)
{
    bool desenha = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // An argument anywhere on the line switches to drawing: "relatorio", "--pdf" and
        // "--pdf=x.pdf" all do, while "--pdfx" does not.
        desenha = desenha || a == "relatorio" || a == "--pdf" || a.startsWith("--pdf=");
    }
    if (!desenha)
        return std::make_unique<QCoreApplication>(argc, argv);
    // A platform the user already chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_anterior = qInstallMessageHandler(semAvisoDePastaDeExecucao);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // The filter lasts only while the application is being built, which is when the runtime-folder
    // warning appears; later messages go straight to the earlier handler.
    qInstallMessageHandler(g_anterior);
    return app;
}

void gravarRelatorioPdf(Tdm &dm, relatorios::Relatorio relatorio, const QString &pastaDados,
                        const QString &caminho, QTextStream &out)
{
    // The lists' entity line: the company of the run whose packets are
    // printed (the last run's label for packets written before runs were
    // identified), or the entity when that run took all companies.
    QString nome = geracao::lerNomeSalvo(pastaDados);
    // When the part has an identification, its company name replaces the saved name.
    if (const auto id = geracao::identificacaoDaParte(pastaDados, parteDoRelatorio(relatorio)))
        nome = id->nomeEmpresa;
    const report::Report r =
        relatorios::montar(relatorio, pastaDados, dm.ANO, relatorios::entidadeDaLista(dm, nome));
    QString erro;
    if (!report::savePdf(r, caminho, &erro))
        throw std::runtime_error(erro.toStdString());
    out << QStringLiteral("Relatório gravado: ") << QDir::toNativeSeparators(caminho) << Qt::endl;
}

geracao::ParteGeracao parteDoRelatorio(relatorios::Relatorio relatorio)
{
    // Only RelLog and RelRec read the revenue packets; every other report reads the expenditure
    // ones.
    return relatorio == relatorios::Relatorio::RelLog || relatorio == relatorios::Relatorio::RelRec
               ? geracao::ParteGeracao::Receita
               : geracao::ParteGeracao::Despesa;
}

void prepararRelatorioPdf(relatorios::Relatorio relatorio, const geracao::ContextoGeracao &ctx,
                          const QString &caminho, os::PendingFiles &pendentes)
{
    const report::Report r = relatorios::montar(relatorio, ctx.pastaDados, ctx.ano(),
                                                relatorios::entidadeDaLista(ctx.dm, ctx.escolhas.nomeEmpresa));
    const QByteArray pdf = report::pdfBytes(r);
    // Empty bytes are taken as a failed drawing, and then nothing is staged.
    if (pdf.isEmpty())
        throw os::WriteError(caminho, QStringLiteral("o relatório não pôde ser desenhado"));
    os::writeFile(pendentes.file(caminho, os::pdfFile()), pdf);
}
