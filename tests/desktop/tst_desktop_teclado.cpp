// The windows driven by the keyboard alone (key clicks, no mouse): each
// opens with the keyboard on its grid's current row, its tabs change with
// Ctrl+Tab and Ctrl+PgUp/PgDn, Tab leaves the grid for every button, the
// marks toggle with keys, every underlined letter acts, and a box gives
// the keyboard back to the window it came from.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/CamposJanela.h"
#include "desktop/ComparacaoJanela.h"
#include "desktop/EDInfantil.h"
#include "desktop/GerarBimestral.h"
#include "desktop/HelpJanela.h"
#include "desktop/IndicadoresJanela.h"
#include "desktop/Pendencias.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtFiles.h"
#include "desktop/QtMessages.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RecursoProprio.h"
#include "desktop/RelacionarJanela.h"
#include "desktop/Vinculo.h"
#include "generation/GeracaoManual.h"
#include "platform/ui/ScriptedFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

Q_DECLARE_METATYPE(relacionamento::Tipo)

// The windows walked by the keyboard alone.
enum class Janela { Principal, Geracao, Pendencias, Recursos, Vinculo, EdInfantil, Comparacao, Indicadores };
Q_DECLARE_METATYPE(Janela)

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


// An underlined letter of a window and what it reaches.
struct Letra
{
    QKeySequence teclas;
    QString texto;
    QWidget *alvo; // the button, the label's buddy, the group box; none for a menu
};

// Every underlined letter of the window `topo` (and of what it holds):
// buttons, labels with a buddy, group boxes, tabs and the menu bar's menus,
// the disabled ones too (a run enables them).
QList<Letra> letras(QWidget *topo)
{
    QList<Letra> r;
    const auto juntar = [&r](const QString &texto, QWidget *alvo) {
        if (const QKeySequence k = QKeySequence::mnemonic(texto); !k.isEmpty())
            r.append({k, texto, alvo});
    };
    for (QWidget *w : topo->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(topo) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            juntar(b->text(), b);
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            juntar(l->text(), l->buddy());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            juntar(g->title(), g);
        else if (auto *abas = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < abas->count(); ++i)
                juntar(abas->tabText(i), abas);
        else if (auto *menus = qobject_cast<QMenuBar *>(w))
            for (QAction *a : menus->actions())
                if (a->isVisible())
                    juntar(a->text(), nullptr);
    }
    return r;
}

// The controls of a window that the keyboard must reach by Tab: buttons,
// check boxes, grids and lists, choices and text boxes, visible and enabled.
QList<QWidget *> controles(QWidget *janela)
{
    QList<QWidget *> r;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        const bool controle = qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w)
                              || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w);
        if (controle && w->isVisibleTo(janela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<QLineEdit *>(w->parentWidget()))
            r.append(w);
    }
    return r;
}

// Answers every message box with Enter while it lives, as the user who
// read it; counts them.
class RespostaDasCaixas
{
public:
    RespostaDasCaixas()
    {
        m_vigia.setInterval(5);
        QObject::connect(&m_vigia, &QTimer::timeout, [this] {
            if (auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++m_respondidas;
                QTest::keyClick(caixa, Qt::Key_Return);
            }
        });
        m_vigia.start();
    }
    int respondidas() const { return m_respondidas; }

private:
    QTimer m_vigia;
    int m_respondidas = 0;
};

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
    void janelas_data();
    void janelas();
    void menusDaPrincipal_data();
    void menusDaPrincipal();

private:
    // A window opened for the walk.
    struct Percurso
    {
        std::unique_ptr<QWidget> dono; // the window shown (the main window around the generation window)
        QWidget *janela = nullptr;     // the window walked
        QWidget *inicial = nullptr;    // the keyboard's place when it opens (none: somewhere in it)
        // Keys that open a box or a dialog from the window (boxes answered
        // with Enter); the keyboard then is on `depois` (none: where it was).
        std::function<void()> caixa;
        bool comCaixa = false; // a message box comes on the way
        QWidget *depois = nullptr;
    };
    void abrir(Janela qual, Percurso &p);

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
    QCOMPARE(m_apoio->mensagens.texts(), QStringList{ui::savedFileText(caminho)});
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

void TesteTeclado::janelas_data()
{
    QTest::addColumn<Janela>("qual");
    QTest::newRow("principal") << Janela::Principal;
    QTest::newRow("geração") << Janela::Geracao;
    QTest::newRow("verificar pendências") << Janela::Pendencias;
    QTest::newRow("recursos próprios") << Janela::Recursos;
    QTest::newRow("grupos de vínculo") << Janela::Vinculo;
    QTest::newRow("função 365") << Janela::EdInfantil;
    QTest::newRow("comparação") << Janela::Comparacao;
    QTest::newRow("indicadores") << Janela::Indicadores;
}

void TesteTeclado::abrir(Janela qual, Percurso &p)
{
    const auto mostrar = [&p](QWidget *janela, QWidget *inicial = nullptr) {
        p.dono.reset(janela);
        p.janela = janela;
        p.inicial = inicial;
        janela->show();
    };
    // "Salvar PDF" by its letter: the saved file's box, then the keyboard where it was.
    const auto salvarPdf = [&p] {
        p.caixa = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); };
        p.comCaixa = true;
    };
    switch (qual) {
    case Janela::Principal: {
        auto *principal = new TfrmPrincipalSIOPE2017(dm(), QStringLiteral("teste"));
        mostrar(principal);
        // A relationship editor from its menu, closed with Esc.
        p.caixa = [principal] {
            quandoModal<TFRelacionar>([](TFRelacionar *d) { QTest::keyClick(d, Qt::Key_Escape); });
            QTest::keyClick(principal, Qt::Key_T, Qt::AltModifier);
            QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_R);
        };
        return;
    }
    case Janela::Geracao: {
        auto *principal = new TfrmPrincipalSIOPE2017(dm(), QStringLiteral("teste"));
        mostrar(principal);
        QVERIFY(QTest::qWaitForWindowActive(principal));
        QTest::keyClick(principal, Qt::Key_G, Qt::AltModifier); // "&GERAR SIOPE"
        QTRY_VERIFY(principal->frmGerarBimestral);
        TfrmGerarBimestral *g = principal->frmGerarBimestral;
        p.janela = g;
        p.inicial = g->cboReferencia;
        // What a run offers afterwards.
        g->btnComparar->setEnabled(true);
        g->btnIndicadores->setEnabled(true);
        // No bimester chosen: a box says so, and the keyboard goes to the bimester.
        p.caixa = [g] { QTest::keyClick(g, Qt::Key_V, Qt::AltModifier); };
        p.comCaixa = true;
        p.depois = g->cboReferencia;
        return;
    }
    case Janela::Pendencias: {
        geracao::Pendencia vinculo;
        vinculo.tipo = geracao::TipoPendencia::RecursosVinculados;
        vinculo.descricao = QStringLiteral("Nenhum grupo de vínculo escolhido");
        geracao::Pendencia receita;
        receita.tipo = geracao::TipoPendencia::Receitas;
        receita.exercicio = QStringLiteral("2017");
        receita.ficha = QStringLiteral("3");
        receita.codigo = QStringLiteral("1721.01.05");
        auto *j = new TfrmPendencias([vinculo, receita] { return QList<geracao::Pendencia>{vinculo, receita}; });
        j->atualizar();
        mostrar(j, j->lstPendencias);
        // The linked groups' window from its problem, saved by its letter:
        // after its box the keyboard is back on the list.
        p.caixa = [j] {
            QVERIFY(j->lstPendencias->currentItem());
            QCOMPARE(j->lstPendencias->currentItem()->text(0), QStringLiteral("Nenhum grupo de vínculo escolhido"));
            quandoModal<TFrmVinculo>([](TFrmVinculo *v) {
                // The keyboard in the window opened, on its list.
                QTRY_COMPARE(QApplication::activeWindow(), v);
                QTRY_COMPARE(QApplication::focusWidget(), v->lista);
                QTest::keyClick(v->lista, Qt::Key_S, Qt::AltModifier);
                // Never left open when the save does not close it.
                QTimer::singleShot(5000, v, [v] { v->reject(); });
            });
            QTest::keyClick(j->lstPendencias, Qt::Key_Return);
        };
        p.comCaixa = true;
        p.depois = j->lstPendencias;
        return;
    }
    case Janela::Recursos: {
        auto *j = new TfrmRecursos(dm());
        mostrar(j, j->lista);
        return;
    }
    case Janela::Vinculo: {
        auto *j = new TFrmVinculo(dm());
        mostrar(j, j->lista);
        return;
    }
    case Janela::EdInfantil: {
        auto *j = new TfrmEDInfantil(dm());
        mostrar(j, j->DBGrid1);
        return;
    }
    case Janela::Comparacao: {
        const QString dados = m_apoio->pasta.file(QStringLiteral("comparacao"));
        manual::Geracao(5, QStringLiteral("20171110-000000-000"))
            .receita(QStringLiteral("41112010000"), manual::reais(1'000), manual::reais(600))
            .gravar(dados);
        manual::Geracao(6, QStringLiteral("20180110-000000-000"))
            .receita(QStringLiteral("41112010000"), manual::reais(1'000), manual::reais(500))
            .gravar(dados);
        auto *j = new desktop::TfrmComparacao(geracao::compararBimestre(dados, 6, false));
        mostrar(j, j->chSomenteQuedas);
        salvarPdf();
        return;
    }
    case Janela::Indicadores: {
        const QString dados = m_apoio->pasta.file(QStringLiteral("indicadores"));
        manual::Geracao(6, QStringLiteral("20220110-000000-000"))
            .receita(QStringLiteral("41112010000"), manual::reais(1'000'000), manual::reais(1'000'000))
            .despesa(QStringLiteral("32"), QStringLiteral("331901100"), QStringLiteral("FM"),
                     manual::reais(900'000), manual::reais(800'000), manual::reais(700'000), manual::reais(600'000))
            .gravar(dados);
        auto *j = new desktop::TfrmIndicadores(geracao::indicadoresDoBimestre(dados, {}, 2021, 6), {});
        mostrar(j, j->grdIndicadores);
        salvarPdf();
        return;
    }
    }
}

// Each window by keys only, as the accountant works: the keyboard in the
// window when it opens (on a grid, on its current row); Tab goes round every
// button, check box, grid, list and box, leaving each grid, and comes back;
// each underlined letter is once in the window it sits in and acts (a label
// gives the keyboard to its control, a group box to its first one, a check
// box toggles); a button without one has a shortcut of its own; after a box
// or a dialog the keyboard is back in the window.
void TesteTeclado::janelas()
{
    QFETCH(Janela, qual);
    desktop::QtMessages caixas;
    desktop::QtWindows janelasReais;
    ui::ScriptedFiles arquivos;
    const ui::Ports anteriores = ui::ports();
    ui::ports().messages = &caixas;
    ui::ports().windows = &janelasReais;
    ui::ports().files = &arquivos;
    const auto restaurar = qScopeGuard([anteriores] { ui::installPorts(anteriores); });

    Percurso p;
    abrir(qual, p);
    if (QTest::currentTestFailed())
        return;
    QWidget *janela = p.janela;
    QVERIFY(QTest::qWaitForWindowActive(janela->window()));

    const auto nome = [](const QWidget *w) {
        return w ? w->objectName() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className())
                 : QStringLiteral("nenhum");
    };
    if (p.inicial)
        QTRY_VERIFY2(QApplication::focusWidget() == p.inicial,
                     qPrintable(nome(QApplication::focusWidget()) + QStringLiteral(" em vez de ") + nome(p.inicial)));
    else
        QTRY_VERIFY(QApplication::focusWidget() && janela->isAncestorOf(QApplication::focusWidget()));
    if (auto *grade = qobject_cast<QAbstractItemView *>(p.inicial); grade && grade->model()->rowCount() > 0)
        QVERIFY2(grade->currentIndex().isValid(), "a grade abriu sem linha atual");

    QWidget *inicio = QApplication::focusWidget();
    const QList<QWidget *> volta = voltaDoTab(inicio);
    QCOMPARE(QApplication::focusWidget(), inicio);
    for (QWidget *c : controles(janela))
        QVERIFY2(c == inicio || volta.contains(c), qPrintable(QStringLiteral("Tab não chega a ") + c->objectName()));
    for (QAbstractItemView *grade : janela->findChildren<QAbstractItemView *>())
        if (grade->isVisibleTo(janela) && grade->model() && grade->model()->rowCount() > 0)
            QVERIFY2(grade->currentIndex().isValid(), qPrintable(grade->objectName()));

    const QList<Letra> todas = letras(janela->window());
    for (int i = 0; i < todas.size(); ++i)
        for (int k = i + 1; k < todas.size(); ++k)
            QVERIFY2(todas.at(i).teclas != todas.at(k).teclas,
                     qPrintable(todas.at(i).texto + QStringLiteral(" / ") + todas.at(k).texto));
    for (const Letra &l : letras(janela)) {
        if (!l.alvo || !l.alvo->isEnabled())
            continue;
        auto *marca = qobject_cast<QCheckBox *>(l.alvo);
        if (qobject_cast<QAbstractButton *>(l.alvo) && !marca)
            continue; // pressed where it opens something (the box below)
        const bool marcada = marca && marca->isChecked();
        QTest::keySequence(QApplication::focusWidget(), l.teclas);
        if (marca) {
            QTRY_COMPARE(marca->isChecked(), !marcada);
            QTest::keySequence(QApplication::focusWidget(), l.teclas);
            QTRY_COMPARE(marca->isChecked(), marcada);
        } else if (qobject_cast<QGroupBox *>(l.alvo)) {
            QTRY_VERIFY2(l.alvo->isAncestorOf(QApplication::focusWidget()), qPrintable(l.texto));
        } else {
            QTRY_COMPARE(QApplication::focusWidget(), l.alvo);
        }
    }
    for (QAbstractButton *b : botoes(janela))
        QVERIFY2(!QKeySequence::mnemonic(b->text()).isEmpty() || !b->shortcut().isEmpty(),
                 qPrintable(b->objectName()));

    if (p.caixa) {
        QWidget *antes = QApplication::focusWidget();
        // A file asked for is saved in the test's folder.
        const QString pdf = m_apoio->pasta.file(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        arquivos.answer(pdf);
        RespostaDasCaixas resposta;
        p.caixa();
        if (p.comCaixa) // a button's letter clicks it a moment later
            QTRY_VERIFY(resposta.respondidas() > 0);
        QWidget *esperado = p.depois ? p.depois : antes;
        QTRY_VERIFY2(!QApplication::activeModalWidget() && QApplication::focusWidget() == esperado,
                     qPrintable(nome(QApplication::focusWidget()) + QStringLiteral(" em vez de ") + nome(esperado)));
        QVERIFY(QApplication::activeWindow() == janela->window());
        QCOMPARE(resposta.respondidas() > 0, p.comCaixa);
        QCOMPARE(QFile::exists(pdf), !arquivos.dialogs().isEmpty());
    }
}

void TesteTeclado::menusDaPrincipal_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("item");
    QTest::newRow("vínculos") << QStringLiteral("SelecioneosVinculosqueDesejaUtilizar1") << int(Qt::Key_P) << int(Qt::Key_V);
    QTest::newRow("recursos próprios") << QStringLiteral("N2") << int(Qt::Key_P) << int(Qt::Key_P);
    QTest::newRow("função 365") << QStringLiteral("ConfiguraodaFuno365CrechePrEscola1") << int(Qt::Key_P) << int(Qt::Key_F);
    QTest::newRow("receita") << QStringLiteral("RelacionamentodaReceitaAdmDireta1") << int(Qt::Key_T) << int(Qt::Key_R);
    QTest::newRow("dedução") << QStringLiteral("RelacionamentodaReceitadeDeduoAdmDireta1") << int(Qt::Key_T) << int(Qt::Key_D);
    QTest::newRow("despesa") << QStringLiteral("RelacionamentodaDespesaAdmDireta1") << int(Qt::Key_T) << int(Qt::Key_E);
    QTest::newRow("campos da despesa") << QStringLiteral("este1") << int(Qt::Key_T) << int(Qt::Key_C);
}

// The main window's menus by their letters: Alt and the menu's letter
// opens it, the entry's letter runs the entry; the dialog it opens closed
// with Esc, the keyboard is back in the main window.
void TesteTeclado::menusDaPrincipal()
{
    QFETCH(QString, acao);
    QFETCH(int, menu);
    QFETCH(int, item);
    TfrmPrincipalSIOPE2017 principal(dm(), QStringLiteral("teste"));
    principal.show();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    auto *entrada = principal.findChild<QAction *>(acao);
    QVERIFY(entrada);
    if (!entrada->isVisible())
        QSKIP("Entrada oculta para o estado da amostra");
    QWidget *antes = QApplication::focusWidget();
    QVERIFY(antes);

    QSignalSpy rodou(entrada, &QAction::triggered);
    QTimer fecha; // whatever dialog the entry opens, closed by Esc
    fecha.setInterval(5);
    connect(&fecha, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    fecha.start();
    QTest::keyClick(&principal, Qt::Key(menu), Qt::AltModifier);
    auto *aberto = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(aberto);
    QTest::keyClick(aberto, Qt::Key(item));
    QCOMPARE(rodou.count(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
    QTRY_COMPARE(QApplication::activeWindow(), &principal);
    QTRY_COMPARE(QApplication::focusWidget(), antes);
}

QTEST_MAIN(TesteTeclado)
#include "tst_desktop_teclado.moc"
