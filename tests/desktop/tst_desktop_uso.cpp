// The windows as the accountant uses them: the waiting window never covers
// what must be answered, every action has its key, every window fits a
// 1024x768 screen with its buttons and texts whole, and titles, file names
// and years read as the accountant expects.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/AguardeVista.h"
#include "desktop/CamposJanela.h"
#include "desktop/ComparacaoJanela.h"
#include "desktop/EDInfantil.h"
#include "desktop/GerarBimestral.h"
#include "desktop/HelpJanela.h"
#include "desktop/ListaJanela.h"
#include "desktop/Pendencias.h"
#include "desktop/PesquisaEmpresa.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtFiles.h"
#include "desktop/QtMessages.h"
#include "desktop/QtWait.h"
#include "desktop/RecursoProprio.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"
#include "desktop/TamanhoJanela.h"
#include "desktop/Vinculo.h"
#include "generation/GeracaoManual.h"
#include "platform/firebird/Connection.h"
#include "reports/Relatorios.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <functional>
#include <memory>

using Fabrica = std::function<QWidget *(Tdm &)>;
Q_DECLARE_METATYPE(Fabrica)

namespace {

const QSize Tela(1024, 768);

// The buttons a user acts on (Qt's own inner buttons left out).
QList<QAbstractButton *> botoesDaJanela(QWidget *janela)
{
    QList<QAbstractButton *> botoes;
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
        const bool interno = b->objectName().startsWith(QLatin1String("qt_"))
                             || qobject_cast<QAbstractItemView *>(b->parentWidget());
        if (!interno && b->isVisibleTo(janela))
            botoes.append(b);
    }
    return botoes;
}

bool temAtalho(const QString &texto, const QKeySequence &atalho)
{
    return !atalho.isEmpty() || !QKeySequence::mnemonic(texto).isEmpty();
}

QString nomeDo(const QAbstractButton *b)
{
    return b->objectName() + QStringLiteral(" \"") + b->text() + QLatin1Char('"');
}


// The cells and titles of a grid whose text is wider than its column: the
// text's width in the cell's font plus the item view's margins on both
// sides (and the grid line), against the column's width.
QStringList textosCortados(const QTableView *grade)
{
    QStringList cortados;
    const QAbstractItemModel *m = grade->model();
    const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 1;
    const QHeaderView *titulos = grade->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade->isColumnHidden(c) || (c + 1 == m->columnCount() && titulos->stretchLastSection()))
            continue;
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        if (titulos->sectionSize(c) < titulos->sectionSizeHint(c))
            cortados << titulo + QStringLiteral(" (título)");
        for (int l = 0; l < m->rowCount(); ++l) {
            const QModelIndex celula = m->index(l, c);
            QFont fonte = grade->font();
            if (const QVariant f = celula.data(Qt::FontRole); f.isValid())
                fonte = f.value<QFont>();
            const QString texto = celula.data().toString();
            const int largura = QFontMetrics(fonte).horizontalAdvance(texto) + margem;
            if (largura > grade->columnWidth(c))
                cortados << QStringLiteral("%1: \"%2\" %3 em %4").arg(titulo, texto).arg(largura).arg(grade->columnWidth(c));
        }
    }
    return cortados;
}

} // namespace

class TesteUso : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void esperaSaiDaFrenteDaCaixa();
    void perguntaDaGeracaoNaoFicaCoberta();
    void janelasRespondemDuranteALeitura_data();
    void janelasRespondemDuranteALeitura();

    void janelas_data();
    void janelas();

    void tecladoDaJanelaPrincipal();
    void ordemDoTabNaGeracao();
    void enterAbrePendencia();
    void escFechaJanelaDosCampos();
    void digitarNaGradeAbreALista();

    void textosInteiros();
    void textosNaTela_data();
    void textosNaTela();
    void titulosENomes();
    void anoDaAbaImpressa();
    void dialogoComecaNaUltimaPasta();

private:
    std::unique_ptr<ApoioDesktop> m_apoio;
    Tdm &dm() { return *m_apoio->dm; }
};

void TesteUso::initTestCase()
{
    m_apoio = std::make_unique<ApoioDesktop>();
    m_apoio->conectar();
}

void TesteUso::cleanupTestCase()
{
    m_apoio.reset();
}

// A box shown while the waiting window is up: the waiting window steps
// aside and comes back when the box closes; a dialog already open when the
// wait began (the one working) keeps it on top.
void TesteUso::esperaSaiDaFrenteDaCaixa()
{
    desktop::QtWait espera;
    espera.show();
    TfrmAguardeVista *janela = espera.janela();
    QVERIFY(janela && janela->isVisible());

    bool visivelComACaixa = true;
    quandoModal<QMessageBox>([&](QMessageBox *caixa) {
        visivelComACaixa = janela->isVisible();
        caixa->button(QMessageBox::No)->click();
    });
    desktop::QtMessages mensagens;
    QCOMPARE(mensagens.show({QStringLiteral("Atenção"), QStringLiteral("Continuar?"), ui::Icon::Question,
                             {ui::Button::Yes, ui::Button::No}, ui::Button::Yes}),
             ui::Button::No);
    QVERIFY(!visivelComACaixa);
    QVERIFY(janela->isVisible());
    espera.hide();

    QDialog trabalhando;
    bool visivelSobreODialogo = false;
    QTimer::singleShot(0, &trabalhando, [&] {
        espera.show();
        visivelSobreODialogo = espera.janela() && espera.janela()->isVisible();
        espera.hide();
        trabalhando.reject();
    });
    trabalhando.exec();
    QVERIFY(visivelSobreODialogo);
}

// A whole run with the real waiting window and real boxes: no box of the
// run (the questions about codes SIOPE will not import, the closing
// message) has the waiting window over it.
void TesteUso::perguntaDaGeracaoNaoFicaCoberta()
{
    desktop::QtMessages mensagens;
    desktop::QtWait espera;
    const ui::Ports anteriores = ui::ports();
    ui::installPorts({&mensagens, &m_apoio->janelas, &espera});

    TfrmGerarBimestral janela(dm());
    janela.show();
    janela.cboReferencia->setCurrentIndex(5);
    janela.edCaminho->setText(m_apoio->pasta.path() + QStringLiteral("/siope-uso.csv"));

    QStringList perguntas, cobertas;
    QTimer vigia;
    vigia.setInterval(0);
    QPointer<QMessageBox> vista;
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa || caixa == vista)
            return;
        vista = caixa;
        const TfrmAguardeVista *aguarde = TfrmAguardeVista::frmAguardeVista();
        if (caixa->button(QMessageBox::No))
            perguntas << caixa->text();
        // Covered: the waiting window visible over any part of the box.
        if (aguarde && aguarde->isVisible() && aguarde->frameGeometry().intersects(caixa->frameGeometry()))
            cobertas << caixa->text();
        for (QAbstractButton *b : caixa->buttons()) {
            const QRect botao(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (aguarde && aguarde->isVisible() && aguarde->frameGeometry().intersects(botao))
                cobertas << b->text();
        }
        QAbstractButton *resposta = caixa->button(QMessageBox::No) ? caixa->button(QMessageBox::No)
                                                                   : caixa->buttons().constFirst();
        resposta->click();
    });
    vigia.start();
    janela.btnGeraArq->click();
    vigia.stop();
    ui::installPorts(anteriores);

    QCOMPARE(janela.ultimoResultado(),
             std::optional<geracao::GeracaoBimestral::Resultado>(geracao::GeracaoBimestral::Resultado::Gerado));
    QVERIFY2(!perguntas.isEmpty(), "the sample has codes SIOPE will not import: the run asks about them");
    QVERIFY2(perguntas.first().startsWith(QStringLiteral("Existem Receitas Que Não Serão Importadas")),
             qPrintable(perguntas.first()));
    QVERIFY2(cobertas.isEmpty(), qPrintable(cobertas.join(QLatin1Char('|'))));
    QVERIFY(!TfrmAguardeVista::frmAguardeVista());
}

void TesteUso::janelasRespondemDuranteALeitura_data()
{
    QTest::addColumn<Fabrica>("fabrica");
    QTest::addColumn<QString>("leitura"); // a piece of the long statement
    QTest::addColumn<QString>("banco");   // a piece of its database's name
    QTest::addColumn<bool>("sobEspera");  // under the waiting window (else its own progress)
    const auto relacionar = [](relacionamento::Tipo tipo) {
        return Fabrica([tipo](Tdm &dm) -> QWidget * {
            auto *janela = new TFRelacionar(dm, tipo);
            janela->show();
            return janela;
        });
    };
    QTest::newRow("relacionamento da receita")
        << relacionar(relacionamento::Tipo::Receita) << QStringLiteral("FROM RECDIS INNER JOIN RECTAB") << QString() << true;
    QTest::newRow("relacionamento da dedução")
        << relacionar(relacionamento::Tipo::Deducao) << QStringLiteral("FROM RECORC_DEDUCOES") << QString() << true;
    QTest::newRow("relacionamento da despesa")
        << relacionar(relacionamento::Tipo::Despesa) << QStringLiteral("FROM TABCATEC AS T INNER JOIN") << QString() << true;
    QTest::newRow("despesa do exercício seguinte") << Fabrica([](Tdm &dm) -> QWidget * {
        auto *janela = new TFRelacionar(dm, relacionamento::Tipo::Despesa);
        janela->show();
        janela->pcDespesa->setCurrentIndex(1);
        return janela;
    }) << QStringLiteral("FROM TABCATEC AS T INNER JOIN") << QStringLiteral("TAVU2018") << true;
    QTest::newRow("campos das fichas") << Fabrica([](Tdm &dm) -> QWidget * {
        auto *janela = new TFRelacionaSIOPE(dm);
        janela->show();
        return janela;
    }) << QStringLiteral("FROM DESDIS D INNER JOIN TABCATEC") << QString() << true;
    QTest::newRow("pendências da geração") << Fabrica([](Tdm &dm) -> QWidget * {
        auto *janela = new TfrmGerarBimestral(dm);
        janela->show();
        janela->cboReferencia->setCurrentIndex(5);
        quandoModal<TfrmPendencias>([](TfrmPendencias *pendencias) { pendencias->reject(); });
        janela->btnPendencias->click();
        return janela;
    }) << QStringLiteral("DESPESA_NIVEL(") << QString() << true;
    const auto geracao = [](Tdm &dm) -> QWidget * {
        auto *janela = new TfrmGerarBimestral(dm);
        janela->show();
        janela->cboReferencia->setCurrentIndex(5);
        janela->edCaminho->setText(config::pastaPrograma() + QStringLiteral("/siope-leitura-longa.csv"));
        janela->btnGeraArq->click();
        return janela;
    };
    QTest::newRow("geração: balancete da receita")
        << Fabrica(geracao) << QStringLiteral("SUM(A.ORCADA_ATUAL)") << QString() << false;
    QTest::newRow("geração: elementos da despesa")
        << Fabrica(geracao) << QStringLiteral("SELECT DISTINCT U.CATEC") << QString() << false;
    QTest::newRow("geração: códigos lidos que não passam na regra")
        << Fabrica(geracao) << QStringLiteral("SIMILAR TO '[0-9A-Za-z.]+')") << QString() << false;
}

// A long read in a window: while its statement runs, the windows keep
// painting (the program's own timers and messages run) under the waiting
// window, a window asked to close stays open until the read ends, and the
// window opens with what was read; the generation's long statements too,
// under its own progress. The statement is made slow by
// holding it a moment at its end.
void TesteUso::janelasRespondemDuranteALeitura()
{
    QFETCH(Fabrica, fabrica);
    QFETCH(QString, leitura);
    QFETCH(QString, banco);
    QFETCH(bool, sobEspera);
    desktop::QtWait espera;
    const ui::Ports anteriores = ui::ports();
    ui::installPorts({&m_apoio->mensagens, &m_apoio->janelas, &espera});

    // A run's questions (print the codes SIOPE will not import?) answered
    // with "Não".
    m_apoio->mensagens.clear();
    m_apoio->mensagens.answer({ui::Button::No, ui::Button::No, ui::Button::No, ui::Button::No});
    std::atomic<bool> lendo = false, lida = false;
    fb::setStatementTrace([&](const fb::TracedStatement &c) {
        if (lida || !c.sql.contains(leitura) || !c.database.contains(banco))
            return;
        lida = true;
        lendo = true;
        QThread::msleep(300);
        lendo = false;
    });
    int passos = 0, passosSemEspera = 0;
    QStringList fechadas; // windows that closed while the statement ran
    QTimer relogio;
    relogio.setInterval(10);
    connect(&relogio, &QTimer::timeout, this, [&] {
        if (!lendo)
            return;
        const TfrmAguardeVista *aguarde = TfrmAguardeVista::frmAguardeVista();
        if (!aguarde || !aguarde->isVisible())
            ++passosSemEspera;
        // The windows open, asked to close (as by the system or a stop
        // signal) at the first step: they stay until the read ends.
        if (passos++ == 0)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != aguarde && w->isVisible() && w->close())
                    fechadas << QString::fromLatin1(w->metaObject()->className());
    });
    relogio.start();
    const std::unique_ptr<QWidget> janela(fabrica(dm()));
    relogio.stop();
    fb::setStatementTrace({});
    ui::installPorts(anteriores);

    QVERIFY(lida);
    QVERIFY2(passos > 0, "a janela não respondeu durante a leitura");
    QVERIFY2(fechadas.isEmpty(), qPrintable(fechadas.join(QLatin1Char(' '))));
    QVERIFY(janela->isVisible());
    if (sobEspera)
        QCOMPARE(passosSemEspera, 0);
    QVERIFY(!TfrmAguardeVista::frmAguardeVista());
    // Nothing failed: no error box (a run ends with its questions and its
    // closing message).
    QStringList erros;
    for (const ui::MessageBox &caixa : m_apoio->mensagens.boxes())
        if (caixa.icon == ui::Icon::Error)
            erros << caixa.text;
    m_apoio->mensagens.clear();
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('|'))));
    if (auto *relacionar = qobject_cast<TFRelacionar *>(janela.get()))
        QVERIFY(relacionar->gradeVisivel()->model()->rowCount() > 0);
}

void TesteUso::janelas_data()
{
    QTest::addColumn<Fabrica>("fabrica");
    const auto relacionar = [](relacionamento::Tipo tipo) {
        return Fabrica([tipo](Tdm &dm) -> QWidget * { return new TFRelacionar(dm, tipo); });
    };
    QTest::newRow("principal, com a geração") << Fabrica([](Tdm &dm) -> QWidget * {
        auto *principal = new TfrmPrincipalSIOPE2017(dm, QStringLiteral("CONTADOR"));
        principal->spGera->click();
        return principal;
    });
    QTest::newRow("principal, com os campos") << Fabrica([](Tdm &dm) -> QWidget * {
        auto *principal = new TfrmPrincipalSIOPE2017(dm, QStringLiteral("CONTADOR"));
        principal->ABRE<TFRelacionaSIOPE>(principal->FRelacionaSIOPE, [&dm] { return new TFRelacionaSIOPE(dm); });
        return principal;
    });
    QTest::newRow("relacionamento da receita") << relacionar(relacionamento::Tipo::Receita);
    QTest::newRow("relacionamento da dedução") << relacionar(relacionamento::Tipo::Deducao);
    QTest::newRow("relacionamento da despesa") << relacionar(relacionamento::Tipo::Despesa);
    QTest::newRow("lista de códigos") << Fabrica([](Tdm &) -> QWidget * {
        auto *lista = new TFLista;
        lista->Arquivo = config::pastaPrograma() + QStringLiteral("/TABDEF/SIOPE_RECEITA_2016.XML");
        return lista;
    });
    QTest::newRow("listagem dos campos") << Fabrica([](Tdm &dm) -> QWidget * {
        auto *campos = new TFCampos(dm);
        campos->lblGrupos.constFirst()->click();
        return campos;
    });
    QTest::newRow("ajuda dos campos") << Fabrica([](Tdm &) -> QWidget * { return new TfrmHelp; });
    QTest::newRow("pendências") << Fabrica([](Tdm &) -> QWidget * {
        return new TfrmPendencias([] { return QList<geracao::Pendencia>{}; });
    });
    QTest::newRow("visualização de impressão") << Fabrica([](Tdm &) -> QWidget * {
        report::Report vazio;
        vazio.name = QStringLiteral("Relatório de Receita");
        return new desktop::TfrmPreviaRelatorio(vazio, {false, true, QStringLiteral("relatorio-receita.pdf")});
    });
    QTest::newRow("função 365") << Fabrica([](Tdm &dm) -> QWidget * { return new TfrmEDInfantil(dm); });
    QTest::newRow("vínculos") << Fabrica([](Tdm &dm) -> QWidget * { return new TFrmVinculo(dm); });
    QTest::newRow("recursos próprios") << Fabrica([](Tdm &dm) -> QWidget * { return new TfrmRecursos(dm); });
    QTest::newRow("pesquisa de empresas") << Fabrica([](Tdm &dm) -> QWidget * { return new TFrmPesquisaEmpresa(dm); });
}

// Every window and dialog, as it opens: no larger than a 1024x768 screen;
// at that size every button inside it, whole (its caption not cut); every
// button reached by Tab and by an access key or a shortcut.
void TesteUso::janelas()
{
    QFETCH(Fabrica, fabrica);
    const std::unique_ptr<QWidget> janela(fabrica(dm()));
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QVERIFY2(janela->width() <= Tela.width() && janela->height() <= Tela.height(),
             qPrintable(QStringLiteral("abre com %1x%2").arg(janela->width()).arg(janela->height())));
    const QSize minimo = janela->minimumSizeHint().expandedTo(janela->minimumSize());
    QVERIFY2(minimo.width() <= Tela.width() && minimo.height() <= Tela.height(),
             qPrintable(QStringLiteral("mínimo de %1x%2").arg(minimo.width()).arg(minimo.height())));
    if (janela->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed && janela->maximumWidth() >= Tela.width())
        janela->resize(Tela - QSize(0, 40)); // the screen less a task bar
    QCoreApplication::processEvents();

    for (QAbstractButton *b : botoesDaJanela(janela.get())) {
        const QRect onde(b->mapTo(janela.get(), QPoint(0, 0)), b->size());
        QVERIFY2(janela->rect().contains(onde), qPrintable(nomeDo(b) + QStringLiteral(" fora da janela")));
        if (qobject_cast<QPushButton *>(b))
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(nomeDo(b) + QStringLiteral(" cortado")));
        if (qobject_cast<QToolBar *>(b->parentWidget())) {
            // A tool bar's buttons are not in the Tab chain: their key is the way.
            const QAction *acao = static_cast<QToolButton *>(b)->defaultAction();
            QVERIFY2(acao && temAtalho(acao->text(), acao->shortcut()), qPrintable(nomeDo(b)));
            continue;
        }
        QVERIFY2(b->focusPolicy() & Qt::TabFocus, qPrintable(nomeDo(b) + QStringLiteral(" fora do Tab")));
        // The Esc button of a dialog names its key on the caption.
        const bool esc = b->text().contains(QLatin1String("(Esc)"));
        QVERIFY2(esc || temAtalho(b->text(), b->shortcut()), qPrintable(nomeDo(b) + QStringLiteral(" sem tecla")));
    }
}

// "GERAR SIOPE" by Alt+G; every menu and item with its access letter; F10
// opens the first menu; the frame opens maximised, sized to the screen.
void TesteUso::tecladoDaJanelaPrincipal()
{
    TfrmPrincipalSIOPE2017 janela(dm(), QStringLiteral("CONTADOR"));
    janela.mostrarMaximizada();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QVERIFY(janela.isMaximized());
    // A window manager that ignores the maximised state still gets the whole
    // working area, not the window's size hint.
    janela.showNormal();
    QCOMPARE(janela.frameGeometry().size(), janela.screen()->availableGeometry().size());
    janela.showMaximized();

    for (QAction *menu : janela.menuBar()->actions()) {
        QVERIFY2(!QKeySequence::mnemonic(menu->text()).isEmpty(), qPrintable(menu->text()));
        for (QAction *item : menu->menu()->actions())
            QVERIFY2(item->isSeparator() || !QKeySequence::mnemonic(item->text()).isEmpty(), qPrintable(item->text()));
    }

    QVERIFY(janela.spGera->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(&janela, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(janela.frmGerarBimestral); // an access key clicks as an animation
    QCOMPARE(janela.filhoAtivo(), janela.frmGerarBimestral.data());

    QTest::keyClick(&janela, Qt::Key_F10);
    QCOMPARE(janela.menuBar()->activeAction(), janela.menuBar()->actions().constFirst());
}

// Tab follows the layout: "Verificar Pendências" sits left of "Gerar Arquivos".
void TesteUso::ordemDoTabNaGeracao()
{
    TfrmGerarBimestral janela(dm());
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QList<QWidget *> ordem;
    janela.cboReferencia->setFocus();
    for (int i = 0; i < 11; ++i) {
        ordem << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QList<QWidget *> esperada{janela.cboReferencia, janela.edCaminho,   janela.btnAbrir,
                                    janela.edEmpresa,     janela.btnEntidade, janela.chReceitas,
                                    janela.chDespesas,    janela.chImprimir,  janela.btnPendencias,
                                    janela.btnGeraArq,    janela.lstStatus};
    QCOMPARE(ordem, esperada);

    // Alt+B reaches the bimester, which has no label of its own.
    janela.btnGeraArq->setFocus();
    QTest::keyClick(&janela, Qt::Key_B, Qt::AltModifier);
    QVERIFY(janela.cboReferencia->hasFocus());
}

// Enter on a pending item opens its window, as a double-click does; the
// fix line names the menu entry, not the command line.
void TesteUso::enterAbrePendencia()
{
    geracao::Pendencia p;
    p.tipo = geracao::TipoPendencia::Receitas;
    p.exercicio = QStringLiteral("2017");
    p.ficha = QStringLiteral("3");
    p.codigo = QStringLiteral("1721.01.05");
    TfrmPendencias janela([p] { return QList<geracao::Pendencia>{p}; });
    janela.atualizar();
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    m_apoio->janelas.clear();

    QTreeWidgetItem *grupo = janela.lstPendencias->topLevelItem(0);
    QVERIFY(grupo && grupo->childCount() == 2);
    const QString como = grupo->child(0)->text(0);
    QVERIFY2(como.startsWith(QStringLiteral("Corrija no menu ")), qPrintable(como));
    QVERIFY2(!como.contains(QLatin1String("siope-gerador")), qPrintable(como));

    janela.lstPendencias->setFocus();
    janela.lstPendencias->setCurrentItem(grupo->child(1));
    QTest::keyClick(janela.lstPendencias, Qt::Key_Return);
    QCOMPARE(m_apoio->janelas.opened(), QList<ui::FixWindow>{ui::FixWindow::RelacionarReceita});
    QVERIFY(janela.isVisible());
}

// Esc closes the expense-field window as "&Fechar" does.
void TesteUso::escFechaJanelaDosCampos()
{
    TFRelacionaSIOPE janela(dm());
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    janela.DBGrid1->setFocus();
    QTest::keyClick(janela.DBGrid1, Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
}

// A code typed on a relationship grid opens the picker on that code; the
// grid does not jump to another row.
void TesteUso::digitarNaGradeAbreALista()
{
    TFRelacionar janela(dm(), relacionamento::Tipo::Receita);
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QTableView *grade = janela.gradeVisivel();
    grade->setFocus();
    const int linha = 3;
    grade->setCurrentIndex(grade->model()->index(linha, 0));
    QString filtro;
    quandoModal<TFLista>([&](TFLista *lista) {
        filtro = lista->edCodigo->text();
        lista->reject();
    });
    QTest::keyClick(grade, Qt::Key_4);
    QCOMPARE(filtro, QStringLiteral("4"));
    QCOMPARE(grade->currentIndex().row(), linha);
    janela.hide();
}

// Texts shown whole: a deduction's code in its column; the field picker's
// group labels; the cells of the pending list on hover.
void TesteUso::textosInteiros()
{
    TFRelacionar deducoes(dm(), relacionamento::Tipo::Deducao);
    deducoes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&deducoes));
    QTableView *grade = deducoes.gradeVisivel();
    const int colunaCodigo = 2;
    QVERIFY(grade->model()->rowCount() > 0);
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
        const QModelIndex celula = grade->model()->index(linha, colunaCodigo);
        const QString codigo = celula.data().toString();
        QFont fonte = grade->font();
        if (const QVariant f = celula.data(Qt::FontRole); f.isValid())
            fonte = f.value<QFont>();
        const int largura = QFontMetrics(fonte).horizontalAdvance(codigo);
        QVERIFY2(largura < grade->columnWidth(colunaCodigo),
                 qPrintable(QStringLiteral("%1: %2 em %3").arg(codigo).arg(largura).arg(grade->columnWidth(colunaCodigo))));
        QCOMPARE(celula.data(Qt::ToolTipRole).toString(), codigo);
    }
    deducoes.hide();

    TFCampos campos(dm());
    campos.show();
    QVERIFY(QTest::qWaitForWindowExposed(&campos));
    for (QPushButton *rotulo : std::as_const(campos.lblGrupos))
        QVERIFY2(rotulo->width() >= rotulo->sizeHint().width(), qPrintable(rotulo->text()));

    geracao::Pendencia p;
    p.tipo = geracao::TipoPendencia::DespesasNaoImportaveis;
    p.codigo = QStringLiteral("3.3.90.39.99");
    p.detalhe = QStringLiteral("R$ 12.345,67 deixados de fora: o código não existe na lista do SIOPE de 2017");
    TfrmPendencias pendencias([p] { return QList<geracao::Pendencia>{p}; });
    pendencias.atualizar();
    const QTreeWidgetItem *item = pendencias.lstPendencias->topLevelItem(0)->child(1);
    QCOMPARE(item->toolTip(4), p.detalhe);
    QCOMPARE(pendencias.lstPendencias->topLevelItem(0)->child(0)->toolTip(0),
             pendencias.lstPendencias->topLevelItem(0)->child(0)->text(0));
}

void TesteUso::textosNaTela_data()
{
    QTest::addColumn<QSize>("tela");
    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

// At the sizes the windows take on each screen (less a task bar), no text
// is cut: the deductions' codes, also the current row's in bold; the
// comparison's titles ("Queda", "Situação") and values.
void TesteUso::textosNaTela()
{
    QFETCH(QSize, tela);
    const QSize area = tela - QSize(0, 40);

    TFRelacionar deducoes(dm(), relacionamento::Tipo::Deducao);
    deducoes.resize(deducoes.size().boundedTo(area));
    deducoes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&deducoes));
    QTableView *grade = deducoes.gradeVisivel();
    QVERIFY(grade->model()->rowCount() > 0);
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
        grade->setCurrentIndex(grade->model()->index(linha, 0));
        QCOMPARE(grade->model()->index(linha, 2).data(Qt::FontRole).value<QFont>().bold(), true);
        const QStringList cortados = textosCortados(grade);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(u'\n')));
    }
    deducoes.hide();

    testsupport::TempFolder pasta;
    // The 6th against the 5th: a value that fell, a line new, a line gone.
    manual::Geracao(5, QStringLiteral("20171110-000000-000"))
        .receita(QStringLiteral("41112010000"), manual::reais(1'000'000), manual::reais(600'000))
        .receita(QStringLiteral("41325010502"), manual::reais(10'000), manual::reais(5'000))
        .despesa(QStringLiteral("7"), QStringLiteral("331901100"), QStringLiteral("EF"), manual::reais(400'000),
                 manual::reais(300'000), manual::reais(200'000), manual::reais(100'000))
        .gravar(pasta.path());
    manual::Geracao(6, QStringLiteral("20180110-000000-000"))
        .receita(QStringLiteral("41112010000"), manual::reais(1'000'000), manual::reais(500'000))
        .receita(QStringLiteral("41724010000"), manual::reais(1'500'000), manual::reais(1'500'000))
        .despesa(QStringLiteral("7"), QStringLiteral("331901100"), QStringLiteral("EF"), manual::reais(400'000),
                 manual::reais(350'000), manual::reais(250'000), manual::reais(150'000))
        .gravar(pasta.path());
    desktop::TfrmComparacao comparacao(geracao::compararBimestre(pasta.path(), 6, false));
    comparacao.resize(desktop::tamanhoNaTela(QSize(980, 660), area));
    comparacao.show();
    QVERIFY(QTest::qWaitForWindowExposed(&comparacao));
    QVERIFY(comparacao.width() > 980 || tela.width() <= 1024); // the larger screen's room used
    for (QTableView *g : {comparacao.grdLinhas, comparacao.grdTotais}) {
        QVERIFY(g->model()->rowCount() > 0);
        const QStringList cortados = textosCortados(g);
        QVERIFY2(cortados.isEmpty(), qPrintable(g->objectName() + u'\n' + cortados.join(u'\n')));
    }
    const QAbstractItemModel *linhas = comparacao.grdLinhas->model();
    QStringList titulos;
    for (int c = 0; c < linhas->columnCount(); ++c)
        titulos << linhas->headerData(c, Qt::Horizontal).toString();
    QVERIFY(titulos.contains(QStringLiteral("Queda")) && titulos.contains(QStringLiteral("Situação")));
}

// Titles in the accountant's words, not the names of components.
void TesteUso::titulosENomes()
{
    TfrmEDInfantil edInfantil(dm());
    QCOMPARE(edInfantil.windowTitle(), QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)"));

    const ds::Table vazia;
    const auto nome = [] { return QString(); };
    const QStringList titulos = relatorios::titulosRelLog(QStringLiteral("2017"));
    const QStringList anos = relatorios::anosDespesa(QStringLiteral("2017"));
    const QList<std::pair<report::Report, QString>> relatorios{
        {relatorios::RelLog(vazia, titulos, nome), QStringLiteral("Lista das Receitas Não Importadas")},
        {relatorios::RelLogDesp(vazia, anos, nome), QStringLiteral("Lista das Despesas Não Importadas")},
        {relatorios::RelRec(vazia, relatorios::titulosRelRec(QStringLiteral("2017"))),
         QStringLiteral("Relatório de Receita")},
        {relatorios::RelDesp(vazia, anos), QStringLiteral("Relatório de Despesa")}};
    for (const auto &[relatorio, titulo] : relatorios) {
        desktop::TfrmPreviaRelatorio previa(relatorio, {});
        QCOMPARE(previa.windowTitle(), QStringLiteral("Visualização de Impressão - ") + titulo);
    }

    // A preview opens within the screen, less its frame.
    const QSize previa = desktop::TfrmPreviaRelatorio::tamanhoInicial(QRect(QPoint(0, 0), Tela - QSize(0, 40)));
    QVERIFY(previa.width() < Tela.width() && previa.height() < Tela.height() - 40);
}

// The next year's tab prints the next year; saving it names that year.
void TesteUso::anoDaAbaImpressa()
{
    TFRelacionar janela(dm(), relacionamento::Tipo::Despesa);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTabWidget *despesa = janela.pcDespesa;
    QVERIFY(despesa->isTabVisible(1));
    despesa->setCurrentIndex(1);

    QString exercicio;
    quandoModal<desktop::TfrmPreviaRelatorio>([&](desktop::TfrmPreviaRelatorio *previa) {
        for (const report::Element &e : previa->relatorio().pageHeader.elements)
            if (e.text.startsWith(QStringLiteral("Exercício: ")))
                exercicio = e.text;
        previa->reject();
    });
    janela.BitImprimir->click();
    QCOMPARE(exercicio, QStringLiteral("Exercício: ") + QString::number(dm().ANO.toInt() + 1));
    janela.hide();
}

// A dialog opens where the last file of its kind was chosen.
void TesteUso::dialogoComecaNaUltimaPasta()
{
    desktop::QtFiles arquivos;
    const QString filtro = QStringLiteral("Arquivo XML|*.xml");
    QCOMPARE(arquivos.inicio(filtro), QDir::homePath());
    const QDir pasta(m_apoio->pasta.path());
    QVERIFY(pasta.mkpath(QStringLiteral("exportados")));
    const QString escolhido = pasta.filePath(QStringLiteral("exportados/receita.xml"));

    quandoModal<QFileDialog>([&](QFileDialog *dialogo) {
        dialogo->selectFile(escolhido);
        static_cast<QDialog *>(dialogo)->accept();
    });
    QCOMPARE(arquivos.saveFileName(QStringLiteral("Exportar"), filtro), escolhido);

    QString comecou;
    quandoModal<QFileDialog>([&](QFileDialog *dialogo) {
        comecou = dialogo->directory().absolutePath();
        dialogo->reject();
    });
    arquivos.openFileName(QStringLiteral("Importar"), filtro);
    QCOMPARE(comecou, pasta.filePath(QStringLiteral("exportados")));
    QCOMPARE(arquivos.inicio(filtro, QStringLiteral("outro.xml")), pasta.filePath(QStringLiteral("exportados/outro.xml")));
    // Another kind of file keeps its own folder.
    QCOMPARE(arquivos.inicio(QStringLiteral("Arquivo PDF|*.pdf")), QDir::homePath());
}

QTEST_MAIN(TesteUso)
#include "tst_desktop_uso.moc"
