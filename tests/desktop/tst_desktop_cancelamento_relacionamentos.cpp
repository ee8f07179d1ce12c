// The relationship and field windows' long work (reads, saves, exports,
// imports) cancelled from the waiting window while it runs: the windows
// stay responsive, the work stops at once, and the database, the files and
// the rows shown stay as they were.

#include "ApoioDesktop.h"
#include "TransacoesLentas.h"
#include "desktop/AguardeVista.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtWait.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"
#include "platform/dataset/DataPacket.h"
#include "platform/ui/ScriptedFiles.h"
#include "relationships/Intercambio.h"
#include "relationships/TrabalhoLongo.h"
#include "support/ArquivosTeste.h"

#include <QElapsedTimer>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <memory>

using relacionamento::Exercicio;
using relacionamento::Tipo;

class TesteCancelamentoRelacionamentos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leituraCancelada_data();
    void leituraCancelada();
    void leituraCanceladaNaJanelaPrincipal();
    void gravacaoCancelada_data();
    void gravacaoCancelada();
    void intercambioCancelado_data();
    void intercambioCancelado();
};

namespace {

// How the user's stop went.
struct Parada
{
    qint64 ms = -1;             // from the stop to the end of the work
    int batidas = 0;            // 10 ms ticks the windows' thread answered during the work
    bool cancelarVisivel = false; // with the time the work has taken
};

// Runs `trabalho`, which returns once the window's long work has ended.
// `depois` ms after the waiting window offers "Cancelar", the user stops
// the work: a click on it, or Esc.
Parada cancelarDurante(const QString &como, int depois, const std::function<void()> &trabalho)
{
    Parada p;
    QElapsedTimer parada;
    QObject contexto;
    QTimer relogio;
    relogio.setInterval(10);
    bool agendado = false;
    QObject::connect(&relogio, &QTimer::timeout, &contexto, [&] {
        ++p.batidas;
        const TfrmAguardeVista *aguarde = TfrmAguardeVista::frmAguardeVista();
        if (agendado || !aguarde || !aguarde->isVisible() || !aguarde->btnCancelar->isVisible())
            return;
        agendado = true;
        QTimer::singleShot(depois, &contexto, [&] {
            TfrmAguardeVista *janela = TfrmAguardeVista::frmAguardeVista();
            p.cancelarVisivel = janela && janela->isVisible() && janela->btnCancelar->isVisible()
                                && janela->lblTempo->isVisible()
                                && janela->lblTempo->text().startsWith(QStringLiteral("Tempo decorrido: 00:00:0"));
            parada.start();
            if (!janela)
                return;
            if (como == QLatin1String("Cancelar"))
                QTest::mouseClick(janela->btnCancelar, Qt::LeftButton);
            else
                QTest::keyClick(janela, Qt::Key_Escape);
        });
    });
    relogio.start();
    trabalho();
    if (parada.isValid())
        p.ms = parada.elapsed();
    return p;
}

void conferirParada(const Parada &p, int batidasMinimas)
{
    qInfo("Parou %lld ms depois do pedido; a thread das janelas atendeu %d batidas de 10 ms.", p.ms, p.batidas);
    QVERIFY2(p.ms >= 0, "o trabalho terminou antes de ser cancelado");
    QVERIFY(p.cancelarVisivel);
    QVERIFY2(p.ms < 2000, qPrintable(QString::number(p.ms)));
    QVERIFY2(p.batidas >= batidasMinimas, qPrintable(QString::number(p.batidas)));
    QVERIFY(!TfrmAguardeVista::frmAguardeVista());
}

// The codes of the expense, or the fields of the fichas, as stored.
QList<QList<QVariant>> guardados(fb::Connection &c, bool campos)
{
    return c
        .query(campos ? QStringLiteral("SELECT FICHA, SIOPE_ID FROM DESDIS ORDER BY FICHA")
                      : QStringLiteral("SELECT CATEC, CONTA_SIOPE FROM TABCATEC ORDER BY CATEC"))
        .rows;
}

// The window of `janela`: "receita", "despesa" (codes) or "campos".
std::unique_ptr<QWidget> criarJanela(Tdm &dm, const QString &janela)
{
    if (janela == QLatin1String("campos"))
        return std::make_unique<TFRelacionaSIOPE>(dm);
    return std::make_unique<TFRelacionar>(dm, janela == QLatin1String("receita") ? Tipo::Receita : Tipo::Despesa);
}

// The first SIOPE code of the rows.
QString relacionada(const ds::Table &t)
{
    for (int i = 0; i < t.rowCount(); ++i)
        if (!t.text(i, relacionamento::CONTA_SIOPE).isEmpty())
            return t.text(i, relacionamento::CONTA_SIOPE);
    return {};
}

// `quantas` more rows in the expense codes shown, every one related, and
// none pending: an installation far larger than the sample.
void aumentar(ds::Table &t, int quantas)
{
    QList<QList<QVariant>> linhas;
    for (int i = 0; i < t.rowCount(); ++i) {
        QList<QVariant> linha;
        for (const ds::FieldDef &f : t.fields())
            linha << t.value(i, f.name);
        linhas << linha;
    }
    const int campoConta = t.field(relacionamento::CONTA_SIOPE), codigo = t.field(QStringLiteral("CATEC")),
              nome = t.field(QStringLiteral("NOME"));
    const QString conta = relacionada(t);
    for (int i = 0; i < quantas; ++i) {
        QList<QVariant> linha(t.fields().size());
        linha[campoConta] = conta;
        linha[codigo] = QStringLiteral("8.8.%1").arg(i, 7, 10, QLatin1Char('0'));
        linha[nome] = QStringLiteral("DESPESA DE TESTE %1").arg(i);
        linhas << linha;
    }
    t.loadRows(t.fields(), std::move(linhas));
}

} // namespace

void TesteCancelamentoRelacionamentos::leituraCancelada_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<bool>("trocaDeAba");
    QTest::addColumn<QString>("como");
    QTest::newRow("despesa, ao abrir, Cancelar") << "despesa" << false << "Cancelar";
    QTest::newRow("campos, ao abrir, Esc") << "campos" << false << "Esc";
    QTest::newRow("receita, aba do ano seguinte, Cancelar") << "receita" << true << "Cancelar";
}

// A read stopped while its statement runs: a window that was opening
// closes (it has no rows to show), a tab that was coming in gives way to
// the one that was shown; the next read goes to the end.
void TesteCancelamentoRelacionamentos::leituraCancelada()
{
    QFETCH(QString, janela);
    QFETCH(bool, trocaDeAba);
    QFETCH(QString, como);

    ApoioDesktop apoio;
    desktop::QtWait espera;
    ui::installPorts({&apoio.mensagens, &apoio.janelas, &espera});
    Tdm &dm = apoio.conectar();

    std::unique_ptr<QWidget> w = criarJanela(dm, janela);
    auto *relacionar = qobject_cast<TFRelacionar *>(w.get());
    if (trocaDeAba) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        apoio.mensagens.clear();
    }
    Parada p;
    {
        const TransacoesLentas lentas(trocaDeAba ? dm.ConexaoSeg : dm.Conexao);
        p = cancelarDurante(como, 700, [&] {
            if (trocaDeAba)
                relacionar->pcReceita->setCurrentIndex(1);
            else
                w->show();
        });
    }
    conferirParada(p, 40);
    QCOMPARE(apoio.mensagens.texts(), QStringList{relacionamento::LEITURA_CANCELADA});
    apoio.mensagens.clear();

    if (trocaDeAba) {
        QCOMPARE(relacionar->pcReceita->currentIndex(), 0);
        QCOMPARE(relacionar->exercicioVisivel(), Exercicio::Atual);
        QVERIFY(relacionar->logica().conjunto(Exercicio::Atual).tabela().rowCount() > 0);
        // The tab comes in at the next try.
        relacionar->pcReceita->setCurrentIndex(1);
        QCOMPARE(relacionar->exercicioVisivel(), Exercicio::Seguinte);
        QVERIFY(relacionar->logica().conjunto(Exercicio::Seguinte).tabela().rowCount() > 0);
    } else {
        QTRY_VERIFY(!w->isVisible());
        // The window opens with its rows at the next try.
        w = criarJanela(dm, janela);
        relacionar = qobject_cast<TFRelacionar *>(w.get());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int linhas = relacionar ? relacionar->logica().conjunto(Exercicio::Atual).tabela().rowCount()
                                      : static_cast<TFRelacionaSIOPE *>(w.get())->dados().cdsRelaciona().rowCount();
        QVERIFY(linhas > 0);
    }
    QCOMPARE(apoio.mensagens.texts(), QStringList{});
}

// The field window opened from the main window's menu, its read stopped:
// no child is left in the main window.
void TesteCancelamentoRelacionamentos::leituraCanceladaNaJanelaPrincipal()
{
    ApoioDesktop apoio;
    desktop::QtWait espera;
    ui::installPorts({&apoio.mensagens, &apoio.janelas, &espera});
    Tdm &dm = apoio.conectar();
    TfrmPrincipalSIOPE2017 principal(dm, QStringLiteral("JOAO"));
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    principal.spGera->click();
    QCOMPARE(principal.quantidadeDeFilhos(), 1);

    apoio.mensagens.answer(ui::Button::Yes); // "Deseja Continuar?"
    Parada p;
    {
        const TransacoesLentas lentas(dm.Conexao);
        p = cancelarDurante(QStringLiteral("Esc"), 700, [&] { principal.este1->trigger(); });
    }
    conferirParada(p, 40);
    QCOMPARE(apoio.mensagens.texts().last(), relacionamento::LEITURA_CANCELADA);
    QTRY_COMPARE(principal.quantidadeDeFilhos(), 0);
    QVERIFY(principal.FRelacionaSIOPE.isNull());
}

void TesteCancelamentoRelacionamentos::gravacaoCancelada_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("como");
    QTest::newRow("códigos da despesa, Cancelar") << "despesa" << "Cancelar";
    QTest::newRow("campos das fichas, Esc") << "campos" << "Esc";
    // "Fechar", the question to save answered "Sim".
    QTest::newRow("códigos da despesa, ao fechar") << "despesa" << "fechar";
    QTest::newRow("campos das fichas, ao fechar") << "campos" << "fechar";
}

// A save stopped while its statement runs stores nothing and keeps every
// change pending (a window that was closing stays open); the next save
// stores them.
void TesteCancelamentoRelacionamentos::gravacaoCancelada()
{
    QFETCH(QString, janela);
    QFETCH(QString, como);
    const bool campos = janela == QLatin1String("campos");

    ApoioDesktop apoio;
    desktop::QtWait espera;
    ui::installPorts({&apoio.mensagens, &apoio.janelas, &espera});
    Tdm &dm = apoio.conectar();
    std::unique_ptr<QWidget> w = criarJanela(dm, janela);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *relacionar = qobject_cast<TFRelacionar *>(w.get());
    auto *relacionaSiope = qobject_cast<TFRelacionaSIOPE *>(w.get());
    const ds::Table &linhas = campos ? relacionaSiope->dados().cdsRelaciona()
                                     : relacionar->logica().conjunto(Exercicio::Atual).tabela();
    QPushButton *salvar = campos ? relacionaSiope->BitSalvar : relacionar->BitSalvar;
    QPushButton *fechar = campos ? relacionaSiope->BitFechar : relacionar->BitFechar;
    const bool aoFechar = como == QLatin1String("fechar");
    if (campos)
        relacionaSiope->LimparTodos1Click();
    else
        relacionar->LimparTodos1Click();
    QVERIFY(linhas.hasChanges());
    apoio.mensagens.clear();

    Parada p;
    QList<QList<QVariant>> antes, depois;
    {
        TransacoesLentas lentas(dm.Conexao);
        antes = guardados(lentas.conexao(), campos);
        if (aoFechar)
            apoio.mensagens.answer(ui::Button::Yes);
        p = cancelarDurante(aoFechar ? QStringLiteral("Cancelar") : como, 700,
                            [&] { QTest::mouseClick(aoFechar ? fechar : salvar, Qt::LeftButton); });
        depois = guardados(lentas.conexao(), campos);
    }
    conferirParada(p, 40);
    QCOMPARE(apoio.mensagens.texts().last(), relacionamento::GRAVACAO_CANCELADA);
    QCOMPARE(apoio.mensagens.texts().size(), aoFechar ? 2 : 1);
    QTest::qWait(50); // a close asked after the work would come now
    QVERIFY(w->isVisible());
    QCOMPARE(depois, antes);
    QVERIFY(linhas.hasChanges());
    if (relacionar)
        QVERIFY(relacionar->lblPendentes->text().contains(QStringLiteral("pendente")));

    // The next save stores the changes kept.
    apoio.mensagens.clear();
    QTest::mouseClick(salvar, Qt::LeftButton);
    QVERIFY(!linhas.hasChanges());
    QCOMPARE(apoio.mensagens.texts().size(), 1);
    QVERIFY(apoio.mensagens.texts().first().startsWith(QStringLiteral("Alteração Salva Com Sucesso")));
    QVERIFY(guardados(dm.Conexao, campos) != antes);
}

void TesteCancelamentoRelacionamentos::intercambioCancelado_data()
{
    QTest::addColumn<bool>("exportar");
    QTest::addColumn<QString>("como");
    // The export ends in about a second: stopped at once. The import would
    // take hours.
    QTest::addColumn<int>("depois");
    QTest::newRow("exportar, Cancelar") << true << "Cancelar" << 0;
    QTest::newRow("importar, Esc") << false << "Esc" << 300;
}

// An export or an import of an installation far larger than the sample,
// stopped at once: the file, or the rows shown, stay as they were; the
// next one goes to the end.
void TesteCancelamentoRelacionamentos::intercambioCancelado()
{
    QFETCH(bool, exportar);
    QFETCH(QString, como);
    QFETCH(int, depois);

    ApoioDesktop apoio;
    desktop::QtWait espera;
    ui::ScriptedFiles arquivos;
    ui::installPorts({&apoio.mensagens, &apoio.janelas, &espera, &arquivos});
    Tdm &dm = apoio.conectar();
    TFRelacionar w(dm, Tipo::Despesa);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ds::Table &t = w.logica().conjunto(Exercicio::Atual).tabela();
    const QString arquivo = apoio.pasta.file(QStringLiteral("despesa.xml"));

    // The sample's codes exported: the file an export must keep, and the
    // import's valid record.
    arquivos.answer(arquivo);
    QTest::mouseClick(w.BntExportar, Qt::LeftButton);
    const QByteArray exportado = testsupport::conteudo(arquivo);
    QVERIFY(exportado.contains("<ROW "));

    aumentar(t, exportar ? 400000 : 100000);
    if (!exportar) {
        // Codes no row has: each one is met with every row.
        ds::Table grande({{relacionamento::CONTA_SIOPE, ds::FieldType::Text, 30},
                          {QStringLiteral("CODIGO"), ds::FieldType::Text, 30}});
        for (int i = 0; i < 20000; ++i)
            grande.appendRow({{relacionamento::CONTA_SIOPE, relacionada(t)},
                              {QStringLiteral("CODIGO"), QStringLiteral("7.7.%1").arg(i)}});
        ds::packet::save(grande, apoio.pasta.file(QStringLiteral("grande.xml")));
    }
    const QMap<QString, QByteArray> pastaAntes = testsupport::retratoDaPasta(apoio.pasta.path());
    const QString contaAntes = relacionada(t);
    QVERIFY(!contaAntes.isEmpty());
    apoio.mensagens.clear();

    arquivos.answer(exportar ? arquivo : apoio.pasta.file(QStringLiteral("grande.xml")));
    if (exportar)
        apoio.mensagens.answer(ui::Button::Yes); // "já existe. Deseja substituí-lo?"
    const Parada p = cancelarDurante(como, depois, [&] {
        QTest::mouseClick(exportar ? w.BntExportar : w.BntImportar, Qt::LeftButton);
    });
    conferirParada(p, 1 + depois / 20);
    QCOMPARE(apoio.mensagens.texts().last(),
             exportar ? relacionamento::EXPORTACAO_CANCELADA : relacionamento::IMPORTACAO_CANCELADA);
    QCOMPARE(testsupport::retratoDaPasta(apoio.pasta.path()), pastaAntes);
    QVERIFY(!t.hasChanges());
    QCOMPARE(w.lblPendentes->text(), QStringLiteral("Nenhuma alteração pendente"));
    QCOMPARE(relacionada(t), contaAntes);

    // The next one goes to the end.
    apoio.mensagens.clear();
    if (exportar) {
        arquivos.answer(arquivo);
        apoio.mensagens.answer(ui::Button::Yes);
        QTest::mouseClick(w.BntExportar, Qt::LeftButton);
        QCOMPARE(apoio.mensagens.texts().last(), relacionamento::textoExportado(arquivo));
        QVERIFY(testsupport::conteudo(arquivo).size() > exportado.size());
    } else {
        relacionamento::Relacionar &logica = w.logica();
        logica.limparTodos(Exercicio::Atual);
        t.mergeChangeLog();
        arquivos.answer(arquivo);
        QTest::mouseClick(w.BntImportar, Qt::LeftButton);
        QVERIFY(apoio.mensagens.texts().first().startsWith(relacionamento::IMPORTADO));
        QVERIFY(t.hasChanges());
        QCOMPARE(relacionada(t), contaAntes);
    }
}

QTEST_MAIN(TesteCancelamentoRelacionamentos)
#include "tst_desktop_cancelamento_relacionamentos.moc"
