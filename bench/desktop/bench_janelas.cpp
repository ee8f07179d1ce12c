// How the windows answer while they read a large installation: each window
// opened, a tab changed, the expense codes exported and imported, the
// fields of the fichas cleared, saved, imported and saved again (the
// installation as it was), the pending-problems check and a whole generation,
// with the desktop's waiting window, timing the operation and the longest
// pause of the windows' event processing (a timer of 10 ms that cannot run
// while the windows' thread is busy). Each operation runs twice in the same
// execution: with the long reads apart (as the program runs) and, for
// reference, with them on the windows' thread (a generation always works on
// a thread of its own). Last, a generation alone in a window already open.
//
//   bench_janelas INSTALACAO
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "desktop/GerarBimestral.h"
#include "desktop/Pendencias.h"
#include "desktop/QtWait.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"
#include "generation/Valores.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/ScriptedFiles.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <functional>

namespace {

// The reference: the waiting window as the program shows it, its long
// work on the windows' thread.
class EsperaNaJanela : public desktop::QtWait
{
  public:
    void run(const std::function<void()> &work) override { work(); }
    void runCancellable(const std::function<void()> &work) override { work(); }
};

struct Medida
{
    qint64 total = 0; // ms
    qint64 pausa = 0; // longest pause, ms
};

// Times `operacao` while a 10 ms timer notes the longest gap between its
// ticks; a pending-problems dialog left open is closed by it.
Medida medir(const std::function<void()> &operacao)
{
    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimo = 0, maior = 0;
    QTimer passo;
    passo.setInterval(10);
    QObject::connect(&passo, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        maior = std::max(maior, agora - ultimo);
        ultimo = agora;
        if (auto *pendencias = qobject_cast<TfrmPendencias *>(QApplication::activeModalWidget()))
            pendencias->reject();
    });
    passo.start();
    operacao();
    const qint64 agora = relogio.elapsed();
    return {agora, std::max(maior, agora - ultimo)};
}

QString ms(qint64 v)
{
    return QLocale().toString(double(v) / 1000.0, 'f', 2) + QStringLiteral(" s");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ui::installQtTranslations();
    geracao::usarFormatoBrasileiroSemRegiao();
    QTextStream out(stdout);
    if (argc != 2) {
        QTextStream(stderr) << "Uso: bench_janelas INSTALACAO" << Qt::endl;
        return 2;
    }
    config::definirPastaPrograma(QString::fromLocal8Bit(argv[1]));
    const QString saida = QDir::temp().filePath(QStringLiteral("bench-janelas-siope.csv"));
    const QString codigos = QDir::temp().filePath(QStringLiteral("bench-janelas-despesa.xml"));
    const QString campos = QDir::temp().filePath(QStringLiteral("bench-janelas-campos.xml"));

    // Unattended: every question of a run answered "Não", every other box
    // with its default.
    ui::ScriptedMessages mensagens;
    ui::ScriptedWindows janelas;
    ui::ScriptedFiles arquivos;
    desktop::QtWait aParte;
    EsperaNaJanela naJanela;
    Tdm dm;

    using Tipo = relacionamento::Tipo;
    const QList<std::pair<QString, std::function<void()>>> operacoes{
        {QStringLiteral("aba receita, atual"), [&] { TFRelacionar j(dm, Tipo::Receita); j.show(); }},
        {QStringLiteral("aba despesa, atual"), [&] { TFRelacionar j(dm, Tipo::Despesa); j.show(); }},
        {QStringLiteral("aba despesa, seguinte"),
         [&] {
             TFRelacionar j(dm, Tipo::Despesa);
             j.show();
             j.pcDespesa->setCurrentIndex(1);
         }},
        {QStringLiteral("janela dos campos"), [&] { TFRelacionaSIOPE j(dm); j.show(); }},
        {QStringLiteral("exportar e importar os códigos da despesa"),
         [&] {
             TFRelacionar j(dm, Tipo::Despesa);
             j.show();
             QFile::remove(codigos);
             arquivos.answer(codigos);
             j.BntExportar->click();
             arquivos.answer(codigos);
             j.BntImportar->click();
         }},
        {QStringLiteral("campos: exportar, limpar, gravar, importar e gravar"),
         [&] {
             TFRelacionaSIOPE j(dm);
             j.show();
             QFile::remove(campos);
             arquivos.answer(campos);
             j.BntExportar->click();
             j.LimparTodos1Click();
             j.BitSalvar->click();
             arquivos.answer(campos);
             j.BntImportar->click();
             j.BitSalvar->click();
         }},
        {QStringLiteral("pendências"),
         [&] {
             TfrmGerarBimestral j(dm);
             j.show();
             j.cboReferencia->setCurrentIndex(5);
             j.btnPendencias->click();
         }},
        {QStringLiteral("geração do 6º bimestre"),
         [&] {
             TfrmGerarBimestral j(dm);
             j.show();
             j.cboReferencia->setCurrentIndex(5);
             j.edCaminho->setText(saida);
             mensagens.clear();
             mensagens.answer({ui::Button::No, ui::Button::No, ui::Button::No, ui::Button::No});
             j.btnGeraArq->click();
         }},
    };

    out << "Instalação: " << argv[1] << Qt::endl
        << "| operação | tempo | maior pausa | maior pausa com as leituras na janela | razão |" << Qt::endl
        << "|---|---:|---:|---:|---:|" << Qt::endl;
    for (const auto &[nome, operacao] : operacoes) {
        ui::installPorts({&mensagens, &janelas, &naJanela, &arquivos});
        medir(operacao); // the first time brings the tables to the cache
        const Medida antes = medir(operacao);
        ui::installPorts({&mensagens, &janelas, &aParte, &arquivos});
        const Medida agora = medir(operacao);
        out << "| " << nome << " | " << ms(agora.total) << " | " << ms(agora.pausa) << " | " << ms(antes.pausa)
            << " | " << QLocale().toString(double(agora.pausa) / double(std::max<qint64>(antes.pausa, 1)), 'f', 2)
            << " |" << Qt::endl;
    }
    // The run alone, its window already open (no window made or painted
    // for the first time inside the measure): the windows' thread while
    // the generation works on a thread of its own.
    {
        ui::installPorts({&mensagens, &janelas, &aParte});
        TfrmGerarBimestral j(dm);
        j.show();
        j.cboReferencia->setCurrentIndex(5);
        j.edCaminho->setText(saida);
        const auto gerar = [&] {
            mensagens.clear();
            mensagens.answer({ui::Button::No, ui::Button::No, ui::Button::No, ui::Button::No});
            j.btnGeraArq->click();
        };
        medir(gerar);
        const Medida execucao = medir(gerar);
        out << "| geração do 6º bimestre, só a execução (meta da maior pausa: abaixo de 0,10 s) | "
            << ms(execucao.total) << " | " << ms(execucao.pausa) << " | — | — |" << Qt::endl;
    }
    QFile::remove(saida);
    QFile::remove(codigos);
    QFile::remove(campos);
    for (const ui::MessageBox &caixa : mensagens.boxes())
        if (caixa.icon == ui::Icon::Error) {
            out << "Erro: " << caixa.text << Qt::endl;
            return 1;
        }
    return 0;
}
