// The windows driven by the keyboard alone (key clicks, no mouse): each
// opens with the keyboard on its grid's current row, its tabs change with
// Ctrl+Tab and Ctrl+PgUp/PgDn, Tab leaves the grid for every button, the
// marks toggle with keys, every underlined letter acts, and a box gives
// the keyboard back to the window it came from.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/CamposJanela.h"
#include "desktop/EDInfantil.h"
#include "desktop/HelpJanela.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/QtFiles.h"
#include "desktop/QtMessages.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(relacionamento::Tipo)

namespace {

// The visible buttons of a window that Tab can reach.
QList<QAbstractButton *> botoes(QWidget *janela)
{
    QList<QAbstractButton *> r;
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(janela) && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)
            && !b->objectName().startsWith(QLatin1String("qt_")))
            r.append(b);
    return r;
}

// Tab from `inicio` around the window: the widgets reached, in order, until
// the keyboard is back on `inicio` (or after `maximo` keys).
QList<QWidget *> voltaDoTab(QWidget *inicio, int maximo = 40)
{
    QList<QWidget *> reached;
    for (int i = 0; i < maximo; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *foco = QApplication::focusWidget();
        if (foco == inicio)
            return reached;
        reached.append(foco);
    }
    return reached;
}

} // namespace

class TesteTeclado : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void relacionamento_data();
    void relacionamento();
    void camposNaFichaDaPendencia();
    void funcao365();
    void ajudaDosCampos();
    void salvarPdfNaPrevia();
    void caixaSobreAJanelaModal();

private:
    std::unique_ptr<ApoioDesktop> m_apoio;
    Tdm &dm() { return *m_apoio->dm; }
};

void TesteTeclado::initTestCase()
{
    m_apoio = std::make_unique<ApoioDesktop>();
    m_apoio->conectar();
}

void TesteTeclado::cleanupTestCase()
{
    m_apoio.reset();
}

void TesteTeclado::relacionamento_data()
{
    QTest::addColumn<relacionamento::Tipo>("tipo");
    QTest::newRow("receita") << relacionamento::Tipo::Receita;
    QTest::newRow("dedução") << relacionamento::Tipo::Deducao;
    QTest::newRow("despesa") << relacionamento::Tipo::Despesa;
}

// The relationship editor of each kind: the keyboard on the grid's current
// row; Down moves it; Ctrl+Tab, Ctrl+PgUp and Ctrl+PgDn change the year's
// tab (the grid keeps its rows); Tab leaves the grid and reaches every
// button before coming back; every button has its underlined letter.
void TesteTeclado::relacionamento()
{
    QFETCH(relacionamento::Tipo, tipo);
    TFRelacionar janela(dm(), tipo);
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QTableView *grade = janela.gradeVisivel();
    QCOMPARE(QApplication::focusWidget(), grade);
    QCOMPARE(grade->currentIndex().row(), 0);
    QTest::keyClick(grade, Qt::Key_Down);
    QCOMPARE(grade->currentIndex().row(), 1);

    QTest::keyClick(grade, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(janela.exercicioVisivel(), relacionamento::Exercicio::Seguinte);
    QCOMPARE(QApplication::focusWidget(), janela.gradeVisivel());
    QTest::keyClick(janela.gradeVisivel(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(janela.exercicioVisivel(), relacionamento::Exercicio::Atual);
    const int linhas = janela.gradeVisivel()->model()->rowCount();
    QTest::keyClick(janela.gradeVisivel(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(janela.exercicioVisivel(), relacionamento::Exercicio::Seguinte);
    QTest::keyClick(janela.gradeVisivel(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(janela.exercicioVisivel(), relacionamento::Exercicio::Atual);
    QCOMPARE(janela.gradeVisivel()->model()->rowCount(), linhas);

    grade = janela.gradeVisivel();
    const QList<QWidget *> volta = voltaDoTab(grade);
    QVERIFY2(!volta.isEmpty() && qobject_cast<QAbstractButton *>(volta.first()), "Tab não saiu da grade");
    for (QAbstractButton *b : botoes(&janela)) {
        QVERIFY2(volta.contains(b), qPrintable(b->text()));
        QVERIFY2(!QKeySequence::mnemonic(b->text()).isEmpty(), qPrintable(b->text()));
    }
    QCOMPARE(QApplication::focusWidget(), grade);
    janela.reject();
}

// A field window opened for a ficha of the check-only list lands on that
// ficha's row, with the keyboard on it.
void TesteTeclado::camposNaFichaDaPendencia()
{
    dm().Conexao.execute(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA IN (109, 149)"));
    desktop::QtWindows janelas;
    QString ficha;
    bool focoNaGrade = false;
    quandoModal<TFRelacionaSIOPE>([&](TFRelacionaSIOPE *w) {
        const QModelIndex atual = w->DBGrid1->currentIndex();
        ficha = w->dados().cdsRelaciona().text(atual.row(), QStringLiteral("FICHA"));
        focoNaGrade = QTest::qWaitFor([w] { return QApplication::focusWidget() == w->DBGrid1; });
        w->BitFechar->click();
    });
    janelas.openModalAt(ui::FixWindow::RelacionaSiope366, {false, QStringLiteral("149")});
    QCOMPARE(ficha, QStringLiteral("149"));
    QVERIFY(focoNaGrade);
    dm().Conexao.execute(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = 16 WHERE FICHA = 149"));
}

// The function 365 marks by keys: Space (and Enter, F2) toggles the mark
// under the cursor, C and P the row's "Creche" and "Pré-Escola"; the
// window opens on the ficha asked for; Tab reaches the buttons.
void TesteTeclado::funcao365()
{
    TfrmEDInfantil janela(dm());
    janela.abrirEm(QStringLiteral("145"));
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QTableView *grade = janela.DBGrid1;
    QCOMPARE(QApplication::focusWidget(), grade);
    const int linha = grade->currentIndex().row();
    const ds::Table &t = janela.fichas.Q_FICHA;
    QCOMPARE(t.text(linha, QStringLiteral("FICHA")).trimmed(), QStringLiteral("145"));
    QCOMPARE(grade->currentIndex().column(), int(TfrmEDInfantil::ColunaCreche));
    const auto marcas = [&]() -> QString {
        return t.text(linha, QStringLiteral("EDCRECHE")) + t.text(linha, QStringLiteral("EDPREESCOLA"));
    };
    QCOMPARE(marcas(), QStringLiteral("SN")); // the sample's crèche ficha
    QTest::keyClick(grade, Qt::Key_Space);
    QCOMPARE(marcas(), QStringLiteral("NN"));
    QTest::keyClick(grade, Qt::Key_C);
    QCOMPARE(marcas(), QStringLiteral("SN"));
    QTest::keyClick(grade, Qt::Key_Right);
    QCOMPARE(grade->currentIndex().column(), int(TfrmEDInfantil::ColunaPreEscola));
    QTest::keyClick(grade, Qt::Key_Return);
    QCOMPARE(marcas(), QStringLiteral("NS"));
    QTest::keyClick(grade, Qt::Key_F2);
    QCOMPARE(marcas(), QStringLiteral("NN"));
    QTest::keyClick(grade, Qt::Key_P);
    QCOMPARE(marcas(), QStringLiteral("NS"));
    QTest::keyClick(grade, Qt::Key_C);
    QCOMPARE(marcas(), QStringLiteral("SN"));
    // A letter or Space elsewhere than a mark leaves the marks alone.
    QTest::keyClick(grade, Qt::Key_Right);
    QTest::keyClick(grade, Qt::Key_Space);
    QCOMPARE(marcas(), QStringLiteral("SN"));

    const QList<QWidget *> volta = voltaDoTab(grade);
    QVERIFY(volta.contains(janela.btnConfirmar));
    QVERIFY(volta.contains(janela.btnSair));
    janela.reject();
}

// Alt+A (its underlined letter) and F1 press "Ajuda" in the field picker.
void TesteTeclado::ajudaDosCampos()
{
    TFCampos campos(dm());
    campos.show();
    QVERIFY(QTest::qWaitForWindowActive(&campos));
    for (const QKeyCombination tecla : {QKeyCombination(Qt::AltModifier, Qt::Key_A), QKeyCombination(Qt::Key_F1)}) {
        bool abriu = false;
        quandoModal<TfrmHelp>([&](TfrmHelp *ajuda) {
            abriu = true;
            ajuda->reject();
        });
        // The help gave the keyboard back to the picker.
        QVERIFY(QTest::qWaitFor([&campos] { return QApplication::activeWindow() == &campos; }));
        QTest::keyClick(&campos, tecla.key(), tecla.keyboardModifiers());
        QTRY_VERIFY2(abriu, qPrintable(QKeySequence(tecla).toString()));
    }
    campos.reject();
}

// Ctrl+S saves the preview as a PDF and says where.
void TesteTeclado::salvarPdfNaPrevia()
{
    report::Report vazio;
    vazio.name = QStringLiteral("Relatório de Receita");
    desktop::TfrmPreviaRelatorio previa(vazio, {false, true, QStringLiteral("relatorio-receita.pdf")});
    const QString caminho = m_apoio->pasta.file(QStringLiteral("previa-teclado.pdf"));
    previa.escolherArquivoPdf = [caminho](const QString &) { return caminho; };
    previa.show();
    QVERIFY(QTest::qWaitForWindowActive(&previa));
    m_apoio->mensagens.clear();
    QTest::keyClick(&previa, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(caminho));
    QCOMPARE(m_apoio->mensagens.texts(), QStringList{desktop::textoArquivoSalvo(caminho)});
    QVERIFY(m_apoio->mensagens.texts().constFirst().contains(QDir::toNativeSeparators(caminho)));
    previa.reject();
}

// A box asked for while a modal window is worked on sits on that window
// (a box on the main window would hide it), and the keyboard goes back
// where it was.
void TesteTeclado::caixaSobreAJanelaModal()
{
    QWidget principal;
    principal.show();
    desktop::QtMessages mensagens;
    mensagens.definirDono(&principal);
    QDialog dialogo(&principal);
    auto *botao = new QPushButton(QStringLiteral("&Ok"), &dialogo);
    QWidget *dono = nullptr;
    QWidget *focoDepois = nullptr;
    QTimer::singleShot(0, &dialogo, [&] {
        botao->setFocus();
        quandoModal<QMessageBox>([&](QMessageBox *caixa) {
            dono = caixa->parentWidget();
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        mensagens.inform(QStringLiteral("Salvo Com Sucesso"));
        (void)QTest::qWaitFor([botao] { return QApplication::focusWidget() == botao; });
        focoDepois = QApplication::focusWidget();
        dialogo.reject();
    });
    dialogo.exec();
    QCOMPARE(dono, &dialogo);
    QCOMPARE(focoDepois, botao);
}

QTEST_MAIN(TesteTeclado)
#include "tst_desktop_teclado.moc"
