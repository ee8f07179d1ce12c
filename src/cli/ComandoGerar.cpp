#include "cli/AcompanhamentoTerminal.h"
#include "cli/Comandos.h"
#include "cli/JanelasTerminal.h"
#include "cli/RelatoErros.h"

#include "data/BaseDados.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Referencias.h"
#include "platform/os/StopSignals.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

enum Saida { Gerado = 0, Falhou = 1, NadaExportado = 2 };

// A run stopped by SIGINT or SIGTERM: says so; the status is 128 + the signal.
std::optional<int> interrompido(QTextStream &err)
{
    const int sinal = os::stopRequested();
    if (sinal == 0)
        return std::nullopt;
    err << QStringLiteral("Geração interrompida (") << (sinal == SIGINT ? "SIGINT" : "SIGTERM")
        << QStringLiteral("): nada foi gravado, os arquivos anteriores foram mantidos.") << Qt::endl;
    return os::stopExitStatus(sinal);
}

} // namespace

int comandoGerar(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Gera o arquivo de importação do SIOPE de um bimestre."));
    p.addHelpOption();
    p.addOptions({
        {QStringLiteral("bimestre"), QStringLiteral("Bimestre de referência (1 a 6)."), QStringLiteral("N")},
        {QStringLiteral("saida"), QStringLiteral("Arquivo texto de importação a gerar."), QStringLiteral("ARQUIVO")},
        {QStringLiteral("empresa"), QStringLiteral("Somente a entidade contábil N."), QStringLiteral("N")},
        {QStringLiteral("sem-receitas"), QStringLiteral("Não exporta as receitas.")},
        {QStringLiteral("sem-despesas"), QStringLiteral("Não exporta as despesas.")},
        {QStringLiteral("imprimir"), QStringLiteral("Mostra os relatórios ao final.")},
        {QStringLiteral("sim"), QStringLiteral("Responde Sim às perguntas (mostra as listas de códigos não importados).")},
        {QStringLiteral("nao"), QStringLiteral("Responde Não às perguntas.")},
    });
    p.process(QStringList{QStringLiteral("siope-gerador gerar")} + argumentos);

    QTextStream err(stderr);

    const QString bimestreTexto = p.value(QStringLiteral("bimestre"));
    bool ok = false;
    const int bimestre = bimestreTexto.toInt(&ok);
    if (!p.isSet(QStringLiteral("bimestre")) || !ok || bimestre < 1 || bimestre > 6) {
        err << QStringLiteral("Informe --bimestre de 1 a 6.") << Qt::endl;
        return Falhou;
    }
    if (!p.isSet(QStringLiteral("saida"))) {
        err << QStringLiteral("Informe --saida com o caminho do arquivo a gerar.") << Qt::endl;
        return Falhou;
    }

    std::optional<bool> resposta;
    if (p.isSet(QStringLiteral("sim")))
        resposta = true;
    else if (p.isSet(QStringLiteral("nao")))
        resposta = false;
    ui::ConsoleMessages mensagens(resposta);
    JanelasTerminal janelas(err);
    ui::installPorts({&mensagens, &janelas, nullptr});

    geracao::Escolhas escolhas;
    escolhas.referencia = geracao::itensReferencia().at(bimestre - 1);
    escolhas.caminho = QDir::current().absoluteFilePath(p.value(QStringLiteral("saida")));
    escolhas.empresa = p.value(QStringLiteral("empresa"));
    escolhas.nomeEmpresa = escolhas.empresa.isEmpty() ? QStringLiteral("...") : QString();
    escolhas.imprimir = p.isSet(QStringLiteral("imprimir"));
    // As in the window, printing exports both parts.
    escolhas.receitas = escolhas.imprimir || !p.isSet(QStringLiteral("sem-receitas"));
    escolhas.despesas = escolhas.imprimir || !p.isSet(QStringLiteral("sem-despesas"));

    QTextStream out(stdout);
    return executarComRelato([&]() -> int {
        Tdm dm;
        // After the database client, which installs handlers of its own.
        os::installStopHandlers();
        AcompanhamentoTerminal acompanhamento(out, isatty(STDOUT_FILENO));
        geracao::GeracaoBimestral geracao(dm, acompanhamento);
        geracao.definirParteDespesa(geracao::criarParteDespesa());
        switch (geracao.btnGeraArqClick(escolhas)) {
        case geracao::GeracaoBimestral::Resultado::Gerado:
            out << QStringLiteral("Arquivo gerado: ") << QDir::toNativeSeparators(escolhas.caminho) << Qt::endl;
            return Gerado;
        case geracao::GeracaoBimestral::Resultado::NadaExportado:
            return NadaExportado;
        default:
            return interrompido(err).value_or(Falhou);
        }
    });
}
