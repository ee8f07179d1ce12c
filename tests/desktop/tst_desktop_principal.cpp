/*
 * Tests the SIOPE main window. They check which parameter menu entries each state code shows, that
 * the MDI area keeps a single child when the generation or relationship windows open, that the
 * exit button closes a child before the window itself, and that a failed child creation leaves no
 * child behind. One ApoioDesktop is connected once for the whole run and supplies the data module,
 * a message recorder with preset answers, and a recorder of the fixed windows opened. Before each
 * test, init clears both recorders and builds a fresh window for "JOAO" under state "SP".
 */
#include "ApoioDesktop.h"

#include "desktop/GerarBimestral.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionaSIOPEJanela.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

class TestePrincipal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void parametrosPorEstado_data();
    void parametrosPorEstado();
    void gerarSiopeDuasVezesDeixaUmFilho();
    void gerarSiopeSubstituiOutroFilho();
    void sairFechaFilhoDepoisTermina();
    void camposDaDespesa_data();
    void camposDaDespesa();
    void menusAbremJanelasDeParametros();
    void falhaAoCriarFilhoNaoDeixaFilho();

private:
    // The window is built from this object's data module, so cleanupTestCase resets m_janela
    // before m_apoio.
    std::unique_ptr<ApoioDesktop> m_apoio;
    std::unique_ptr<TfrmPrincipalSIOPE2017> m_janela;
    TfrmPrincipalSIOPE2017 &janela() { return *m_janela; }
};

void TestePrincipal::initTestCase()
{
    m_apoio = std::make_unique<ApoioDesktop>();
    m_apoio->conectar();
}

void TestePrincipal::cleanupTestCase()
{
    m_janela.reset();
    m_apoio.reset();
}

void TestePrincipal::init()
{
    // The previous test's window is destroyed before the state and recorders are reset for the new
    // one.
    m_janela.reset();
    m_apoio->dm->est = QStringLiteral("SP");
    m_apoio->mensagens.clear();
    m_apoio->janelas.clear();
    m_janela = std::make_unique<TfrmPrincipalSIOPE2017>(*m_apoio->dm, QStringLiteral("JOAO"));
    m_janela->show();
}

void TestePrincipal::parametrosPorEstado_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<bool>("visiveis");
    QTest::newRow("PR") << "PR" << true;
    QTest::newRow("PE") << "PE" << true;
    QTest::newRow("SE") << "SE" << true;
    QTest::newRow("vazio") << "" << true;
    QTest::newRow("outro texto") << "XX" << true;
    QTest::newRow("sp minusculo") << "sp" << true;
    QTest::newRow("SP") << "SP" << false;
    QTest::newRow("BA") << "BA" << false;
    QTest::newRow("RO") << "RO" << false;
}

void TestePrincipal::parametrosPorEstado()
{
    QFETCH(QString, estado);
    QFETCH(bool, visiveis);
    // The shared window is dropped so only the local one, built under this row's state, exists.
    // init rebuilds the shared window for the next row.
    m_janela.reset();
    m_apoio->dm->est = estado;
    TfrmPrincipalSIOPE2017 nova(*m_apoio->dm, QStringLiteral("JOAO"));
    nova.show();
    QCOMPARE(nova.SelecioneosVinculosqueDesejaUtilizar1->isVisible(), visiveis);
    QCOMPARE(nova.N2->isVisible(), visiveis);
    // The day-care configuration entry is expected visible for every state in the table.
    QVERIFY(nova.ConfiguraodaFuno365CrechePrEscola1->isVisible());
    QCOMPARE(nova.SelecioneosVinculosqueDesejaUtilizar1->text(), QStringLiteral("Selecione os &Vinculos que Deseja Utilizar"));
    QCOMPARE(nova.N2->text(), QStringLiteral("Selecione os Recursos &Próprios que Deseja utilizar"));
}

void TestePrincipal::gerarSiopeDuasVezesDeixaUmFilho()
{
    QVERIFY(janela().pcenter->isVisible());
    janela().spGera->click();
    // A QPointer lets the test see the first child deleted when the second click replaces it.
    QPointer<TfrmGerarBimestral> primeira = janela().frmGerarBimestral;
    QVERIFY(primeira);
    QCOMPARE(janela().filhoAtivo(), primeira.data());
    QVERIFY(!janela().pcenter->isVisible());

    // A second click does not reuse the open generation window. It deletes it and opens a new one,
    // shown maximized, with the centre panel still hidden.
    janela().spGera->click();
    QCOMPARE(janela().quantidadeDeFilhos(), 1);
    QVERIFY(primeira.isNull());
    QVERIFY(janela().frmGerarBimestral);
    QCOMPARE(janela().filhoAtivo(), janela().frmGerarBimestral.data());
    QVERIFY(janela().frmGerarBimestral->isVisible());
    QVERIFY(janela().mdiArea->subWindowList().first()->isMaximized());
    QVERIFY(!janela().pcenter->isVisible());
}

void TestePrincipal::gerarSiopeSubstituiOutroFilho()
{
    // ABRE takes a factory returning the widget to open as the window's sole child.
    QPointer<QWidget> outro = janela().ABRE([] { return new QWidget; });
    QVERIFY(outro);
    QCOMPARE(janela().quantidadeDeFilhos(), 1);

    janela().spGera->click();
    QVERIFY(outro.isNull());
    QCOMPARE(janela().quantidadeDeFilhos(), 1);
    QCOMPARE(janela().filhoAtivo(), janela().frmGerarBimestral.data());
}

void TestePrincipal::sairFechaFilhoDepoisTermina()
{
    janela().spGera->click();
    QPointer<TfrmGerarBimestral> filho = janela().frmGerarBimestral;
    // SpeedButton1 acts in two steps: the first click closes the open child, and a click with no
    // child hides the main window.
    QCOMPARE(janela().SpeedButton1->text(), QStringLiteral("Sai&r"));

    janela().SpeedButton1->click();
    QVERIFY(filho.isNull());
    QCOMPARE(janela().quantidadeDeFilhos(), 0);
    QVERIFY(janela().isVisible());
    // The centre panel does not come back.
    QVERIFY(!janela().pcenter->isVisible());

    janela().SpeedButton1->click();
    QVERIFY(!janela().isVisible());
}

void TestePrincipal::camposDaDespesa_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("comFilho");
    // resposta carries a ui::Button cast to int. comFilho opens a generation window first, to
    // check that a No leaves it open.
    QTest::newRow("Não, sem filho") << int(ui::Button::No) << false;
    QTest::newRow("Não, com a geração aberta") << int(ui::Button::No) << true;
    QTest::newRow("Sim") << int(ui::Button::Yes) << true;
}

void TestePrincipal::camposDaDespesa()
{
    QFETCH(int, resposta);
    QFETCH(bool, comFilho);
    if (comFilho)
        janela().spGera->click();
    QPointer<TfrmGerarBimestral> filho = janela().frmGerarBimestral;
    const int filhos = janela().quantidadeDeFilhos();

    // The answer is queued before the menu fires, so the confirmation box returns it at once.
    m_apoio->mensagens.answer(ui::Button(resposta));
    janela().este1->trigger();

    const ui::MessageBox &pergunta = m_apoio->mensagens.boxes().first();
    QCOMPARE(pergunta.caption, QStringLiteral("Atenção"));
    QCOMPARE(pergunta.text,
             QStringLiteral("O Relacionamento das Fichas nas áreas dentro do programa SIOPE é de sua responsabilidade!!"
                            "\r\rCaso não queira prosseguir, as Fichas serão unificadas no campo principal de cada área"
                            "\r\rDeseja Continuar?"));
    QCOMPARE(pergunta.buttons, (QList<ui::Button>{ui::Button::Yes, ui::Button::No}));
    QCOMPARE(pergunta.defaultButton, ui::Button::No);
    // Each trigger shows exactly one box.
    QCOMPARE(m_apoio->mensagens.boxes().size(), 1);
    if (ui::Button(resposta) == ui::Button::No) {
        // Nothing opens; an open child stays.
        QCOMPARE(janela().quantidadeDeFilhos(), filhos);
        QCOMPARE(filho.data(), janela().frmGerarBimestral.data());
        QVERIFY(janela().FRelacionaSIOPE.isNull());
    } else {
        // The relationship window is the only child, in place of any other.
        QCOMPARE(janela().quantidadeDeFilhos(), 1);
        QVERIFY(janela().frmGerarBimestral.isNull());
        QVERIFY(janela().FRelacionaSIOPE);
        QCOMPARE(janela().filhoAtivo(), janela().FRelacionaSIOPE.data());
        QVERIFY(janela().mdiArea->subWindowList().first()->isMaximized());
    }
}

void TestePrincipal::menusAbremJanelasDeParametros()
{
    m_janela.reset();
    // The window is rebuilt under "PR" because under "SP" the two parameter entries are hidden.
    m_apoio->dm->est = QStringLiteral("PR");
    m_janela = std::make_unique<TfrmPrincipalSIOPE2017>(*m_apoio->dm, QStringLiteral("JOAO"));
    m_janela->show();
    janela().SelecioneosVinculosqueDesejaUtilizar1->trigger();
    janela().N2->trigger();
    janela().ConfiguraodaFuno365CrechePrEscola1->trigger();
    // Each entry is expected to open its fixed window through the recorder, in the order
    // triggered.
    QCOMPARE(m_apoio->janelas.opened(),
             (QList<ui::FixWindow>{ui::FixWindow::Vinculo, ui::FixWindow::Recursos, ui::FixWindow::EdInfantil}));
}

void TestePrincipal::falhaAoCriarFilhoNaoDeixaFilho()
{
    // A generation window is opened first. The check then proves that the failing ABRE removed the
    // old child before the factory threw, and that updates were re-enabled on the exception path.
    janela().spGera->click();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, janela().ABRE([]() -> QWidget * {
        throw std::runtime_error("falhou");
    }));
    QCOMPARE(janela().quantidadeDeFilhos(), 0);
    QVERIFY(janela().updatesEnabled());
}

QTEST_MAIN(TestePrincipal)
#include "tst_desktop_principal.moc"
