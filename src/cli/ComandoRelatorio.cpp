#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/RelatoriosPdf.h"

#include "data/BaseDados.h"
#include "generation/GeracaoBimestral.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

int comandoRelatorio(const QStringList &argumentos)
{
    QStringList nomes;
    for (relatorios::Relatorio r : relatorios::todos())
        nomes << relatorios::nomeComando(r);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Grava em PDF um relatório da última geração, lido dos "
                                               "conjuntos de dados da pasta de dados do exercício."));
    p.addPositionalArgument(QStringLiteral("relatorio"), nomes.join(QStringLiteral(", ")));
    p.addOption({QStringLiteral("pdf"), QStringLiteral("Arquivo PDF a gravar."), QStringLiteral("ARQUIVO")});
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("relatorio"), argumentos))
        return *fim;

    QTextStream err(stderr);
    const QStringList posicionais = p.positionalArguments();
    const qsizetype escolhido = posicionais.size() == 1 ? nomes.indexOf(posicionais.first()) : -1;
    if (escolhido < 0) {
        err << QStringLiteral("Informe o relatório: ") << nomes.join(QStringLiteral(", ")) << Qt::endl;
        return 1;
    }
    if (p.value(QStringLiteral("pdf")).isEmpty()) {
        err << QStringLiteral("Informe --pdf com o arquivo a gravar.") << Qt::endl;
        return 1;
    }

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    return executarComRelato([&] {
        Tdm dm;
        // The data are read from the folder of the last generation, not from a folder given by the
        // user.
        const QString pastaDados = geracao::pastaDaUltimaGeracao();
        const relatorios::Relatorio relatorio = relatorios::todos().at(escolhido);
        // Which run the data come from, and whether the other part's packets are of another one.
        for (const QString &linha : geracao::origemDosDados(pastaDados, parteDoRelatorio(relatorio)))
            out << linha << Qt::endl;
        gravarRelatorioPdf(dm, relatorio, pastaDados,
                           QDir::current().absoluteFilePath(p.value(QStringLiteral("pdf"))), out);
        return 0;
    });
}
