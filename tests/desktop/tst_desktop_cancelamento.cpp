// Long work of the windows cancelled while a statement runs: the windows
// stay responsive, the run stops at once, nothing is written and the next
// run starts.

#include "ApoioDesktop.h"
#include "ProcedimentoLento.h"
#include "desktop/AguardeVista.h"
#include "desktop/GerarBimestral.h"
#include "desktop/Pendencias.h"
#include "desktop/QtWait.h"
#include "support/ArquivosTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

using Resultado = geracao::GeracaoBimestral::Resultado;

class TesteCancelamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geracaoCancelada_data();
    void geracaoCancelada();
    void verificacaoCancelada_data();
    void verificacaoCancelada();
};

namespace {

// "Não" to every question of a run (the lists of codes not imported).
void naoParaTudo(ui::ScriptedMessages &mensagens)
{
    for (int i = 0; i < 8; ++i)
        mensagens.answer(ui::Button::No);
}

// How the user stops the run.
void cancelar(TfrmGerarBimestral &w, ApoioDesktop &apoio, const QString &como)
{
    if (como == QLatin1String("Cancelar")) {
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
    } else if (como == QLatin1String("Esc")) {
        QTest::keyClick(&w, Qt::Key_Escape);
    } else if (como == QLatin1String("Alt+L")) {
        QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
    } else {
        // The window closed by the user: asked whether to cancel, "Sim".
        apoio.mensagens.answer(ui::Button::Yes);
        w.windowHandle()->close();
    }
}

} // namespace

void TesteCancelamento::geracaoCancelada_data()
{
    QTest::addColumn<QString>("procedimento");
    QTest::addColumn<bool>("receitas");
    QTest::addColumn<QString>("como");
    // The revenue reads RECEITA_NIVEL on the run's own connection; the
    // expense reads DESPESA_NIVEL on connections of its own, started ahead.
    QTest::newRow("receita, Cancelar") << "RECEITA_NIVEL" << true << "Cancelar";
    QTest::newRow("receita, Esc") << "RECEITA_NIVEL" << true << "Esc";
    QTest::newRow("despesa, Cancelar") << "DESPESA_NIVEL" << false << "Cancelar";
    QTest::newRow("despesa, Alt+L") << "DESPESA_NIVEL" << false << "Alt+L";
    QTest::newRow("despesa, fechar a janela") << "DESPESA_NIVEL" << false << "fechar";
}

void TesteCancelamento::geracaoCancelada()
{
    QFETCH(QString, procedimento);
    QFETCH(bool, receitas);
    QFETCH(QString, como);

    ApoioDesktop apoio;
    Tdm &dm = apoio.conectar();
    TfrmGerarBimestral w(dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cboReferencia->setCurrentIndex(2);
    w.edCaminho->setText(apoio.pasta.file(QStringLiteral("siope.csv")));
    w.chReceitas->setChecked(receitas);
    w.chDespesas->setChecked(!receitas);
    QVERIFY(w.btnCancelar->isHidden());

    // A run that ends first: its files are what a cancelled run must keep.
    naoParaTudo(apoio.mensagens);
    w.btnGeraArq->click();
    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
    apoio.mensagens.clear();
    const QMap<QString, QByteArray> antes = testsupport::retratoDaPasta(apoio.pasta.path());

    QElapsedTimer parada;
    int batidas = 0;
    bool cancelarVisivel = false;
    QString janelaInesperada;
    {
        const ProcedimentoLento lento(dm.Conexao, procedimento);
        // The windows' thread answers its events during the run. A window
        // the run opens (a list, once the run went past its slow step) is
        // a fault, closed so that the test goes on.
        QTimer relogio;
        relogio.setInterval(10);
        connect(&relogio, &QTimer::timeout, this, [&] {
            ++batidas;
            if (QWidget *modal = QApplication::activeModalWidget()) {
                janelaInesperada = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        // Once the run shows its first step, and its slow statement has had
        // time to start, the user stops it.
        bool pedido = false;
        const auto conexao = connect(w.lstStatus->model(), &QAbstractItemModel::rowsInserted, this, [&] {
            if (std::exchange(pedido, true))
                return;
            QTimer::singleShot(700, this, [&] {
                cancelarVisivel = w.btnCancelar->isVisible() && w.btnCancelar->isEnabled();
                parada.start();
                cancelar(w, apoio, como);
            });
        });
        relogio.start();
        w.btnGeraArq->click();
        disconnect(conexao);
        QVERIFY2(parada.isValid(), "a geração terminou antes de ser cancelada");
    }
    const qint64 ms = parada.elapsed();
    qInfo("Parou %lld ms depois do pedido; a thread das janelas atendeu %d batidas de 10 ms.", ms, batidas);

    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Cancelada));
    QCOMPARE(janelaInesperada, QString());
    QVERIFY(cancelarVisivel);
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
    QVERIFY2(batidas >= 30, qPrintable(QString::number(batidas)));
    QCOMPARE(apoio.mensagens.texts().last(), QStringLiteral("Geração cancelada: nada foi gravado."));
    // The status list shows the step that was running.
    QVERIFY(w.lstStatus->topLevelItemCount() > 0);
    QCOMPARE(w.estadoDaLinha(w.lstStatus->topLevelItemCount() - 1), int(geracao::Condicao::SendoPreenchido));
    QVERIFY(w.btnCancelar->isHidden());
    QVERIFY(!w.emExecucao());
    // Nothing written: the previous run's files as they were.
    QCOMPARE(testsupport::retratoDaPasta(apoio.pasta.path()), antes);
    if (como == QLatin1String("fechar")) {
        QVERIFY(apoio.mensagens.texts().first().contains(QStringLiteral("Deseja cancelá-la?")));
        QTRY_VERIFY(!w.isVisible());
    }

    // The lock, the protected read and the statements are free: the next
    // run goes to the end.
    apoio.mensagens.clear();
    naoParaTudo(apoio.mensagens);
    w.btnGeraArq->click();
    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
}

void TesteCancelamento::verificacaoCancelada_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Cancelar da janela Aguarde") << "Cancelar";
    QTest::newRow("Esc") << "Esc";
}

// "Verificar Pendências" reads the expense amounts under the waiting
// window, which offers "Cancelar".
void TesteCancelamento::verificacaoCancelada()
{
    QFETCH(QString, como);

    ApoioDesktop apoio;
    desktop::QtWait espera;
    ui::installPorts({&apoio.mensagens, &apoio.janelas, &espera});
    Tdm &dm = apoio.conectar();
    TfrmGerarBimestral w(dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cboReferencia->setCurrentIndex(2);

    QElapsedTimer parada;
    int batidas = 0;
    bool cancelarVisivel = false, listaAberta = false;
    {
        const ProcedimentoLento lento(dm.Conexao, QStringLiteral("DESPESA_NIVEL"));
        QTimer relogio;
        relogio.setInterval(10);
        connect(&relogio, &QTimer::timeout, this, [&] {
            ++batidas;
            // A list shown after the cancel would be a fault.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                listaAberta = true;
                modal->close();
            }
        });
        QTimer::singleShot(1500, this, [&] {
            const TfrmAguardeVista *aguarde = TfrmAguardeVista::frmAguardeVista();
            cancelarVisivel = aguarde && aguarde->isVisible() && aguarde->btnCancelar->isVisible();
            parada.start();
            if (como == QLatin1String("Cancelar") && aguarde)
                QTest::mouseClick(aguarde->btnCancelar, Qt::LeftButton);
            else
                QTest::keyClick(&w, Qt::Key_Escape);
        });
        relogio.start();
        w.btnPendencias->click();
        QVERIFY2(parada.isValid(), "a verificação terminou antes de ser cancelada");
    }
    const qint64 ms = parada.elapsed();
    qInfo("Parou %lld ms depois do pedido; a thread das janelas atendeu %d batidas de 10 ms.", ms, batidas);

    QVERIFY(cancelarVisivel);
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
    QVERIFY2(batidas >= 50, qPrintable(QString::number(batidas)));
    QVERIFY(!listaAberta);
    QCOMPARE(apoio.mensagens.texts(), QStringList{QStringLiteral("Verificação de pendências cancelada.")});
    QVERIFY(!TfrmAguardeVista::frmAguardeVista());

    // The statements work again: the next check shows its list.
    bool listou = false;
    QTimer fechar;
    fechar.setInterval(10);
    connect(&fechar, &QTimer::timeout, this, [&] {
        if (auto *lista = qobject_cast<TfrmPendencias *>(QApplication::activeModalWidget())) {
            listou = true;
            lista->reject();
        }
    });
    fechar.start();
    w.btnPendencias->click();
    QVERIFY(listou);
}

QTEST_MAIN(TesteCancelamento)
#include "tst_desktop_cancelamento.moc"
