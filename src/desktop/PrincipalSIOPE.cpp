/*
 * Main window of the SIOPE file generator. It has a black top band with the banner and the exit
 * button, a left group bar holding GERAR SIOPE, a centre panel that an MDI area replaces once a
 * child opens, a status bar and two menus. ABRE opens child windows: it closes the active child
 * first, then shows the new one frameless and maximised. Closing the main window asks every child
 * to close first. On the first show, FormShow fills the status panels from the client query and
 * decides whether the manual link entries are visible. Button and menu handlers run through
 * desktop::tratarEvento.
 */
#include "desktop/PrincipalSIOPE.h"

#include "desktop/EstadosParametros.h"
#include "desktop/Eventos.h"
#include "desktop/FocoDeVolta.h"
#include "desktop/GerarBimestral.h"
#include "desktop/Imagens.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionarJanela.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "platform/ui/Ports.h"
#include "platform/ui/WaitScope.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Height of the top band in pixels. The banner image is requested at the same height, so it fills
// the band.
const int AlturaTopo = 71;

// The confirmation este1Click asks before opening the field relationship window, with paragraphs
// separated by "\r\r".
const QString ConfirmaCamposDespesa =
    QStringLiteral("O Relacionamento das Fichas nas áreas dentro do programa SIOPE é de sua responsabilidade!!")
    + QStringLiteral("\r\r")
    + QStringLiteral("Caso não queira prosseguir, as Fichas serão unificadas no campo principal de cada área")
    + QStringLiteral("\r\r") + QStringLiteral("Deseja Continuar?");

// Painting of a window frozen for the life of the object.
class PinturaCongelada
{
public:
    // Disables updates on construction and always re-enables them on destruction, even if they
    // were off before. Copying is deleted, so only one object turns updates back on.
    explicit PinturaCongelada(QWidget *janela) : m_janela(janela) { m_janela->setUpdatesEnabled(false); }
    ~PinturaCongelada() { m_janela->setUpdatesEnabled(true); }
    PinturaCongelada(const PinturaCongelada &) = delete;
    PinturaCongelada &operator=(const PinturaCongelada &) = delete;

private:
    QWidget *m_janela;
};

// Each panel gets a minimum width and a stretch factor. Only a panel with a nonzero stretch takes
// the status bar's spare width.
QLabel *painelDeStatus(QStatusBar *barra, int largura, int esticar)
{
    auto *painel = new QLabel(barra);
    painel->setAlignment(Qt::AlignCenter);
    painel->setFrameShape(QFrame::StyledPanel);
    painel->setFrameShadow(QFrame::Sunken);
    painel->setMinimumWidth(largura);
    barra->addWidget(painel, esticar);
    return painel;
}

} // namespace

const QString TfrmPrincipalSIOPE2017::CAPTION = QStringLiteral(
    "Gerador de Arquivos - SIOPE - Sistema de Informações sobre Orçamentos Públicos em Educação");

// Holds a reference to dm, so the data module must outlive the window. Handlers and FormShow use
// it to read data and open children.
TfrmPrincipalSIOPE2017::TfrmPrincipalSIOPE2017(Tdm &dm, const QString &usuario, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_usuario(usuario)
{
    setObjectName(QStringLiteral("frmPrincipalSIOPE2017"));
    setWindowTitle(CAPTION);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    setFont(fonte);
    montar();
    montarMenus();
}

TfrmPrincipalSIOPE2017::~TfrmPrincipalSIOPE2017() = default;

void TfrmPrincipalSIOPE2017::montar()
{
    auto *central = new QWidget(this);
    auto *vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);

    // Top band: banner and the exit button.
    auto *topo = new QFrame(central);
    topo->setObjectName(QStringLiteral("pTopo"));
    topo->setFixedHeight(AlturaTopo);
    topo->setStyleSheet(QStringLiteral("#pTopo { background: black; }"));
    auto *banner = new QLabel(topo);
    banner->setPixmap(desktop::imagens::banner(AlturaTopo));
    // StrongFocus lets the exit button take focus by click as well as by Tab.
    SpeedButton1 = new QToolButton(topo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Sai&r"));
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    SpeedButton1->setIcon(desktop::imagens::sair());
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setMinimumWidth(60);
    SpeedButton1->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; font-weight: bold; border: none; background: transparent; }"
        "QToolButton:hover { background: #303030; }"));
    auto *linhaTopo = new QHBoxLayout(topo);
    linhaTopo->setContentsMargins(0, 0, 6, 0);
    linhaTopo->addWidget(banner);
    linhaTopo->addStretch();
    linhaTopo->addWidget(SpeedButton1);
    vertical->addWidget(topo);

    // Left column: the group bar with "GERAR SIOPE".
    auto *corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    RzGroupBar1 = new QToolBox(central);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    RzGroupBar1->setFixedWidth(128);
    RzGroupBar1->setStyleSheet(QStringLiteral(
        "QToolBox { background: #e4eee4; }"
        "QToolBox::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f8f5f, stop:1 #24603a);"
        " color: white; font-weight: bold; }"));
    auto *grupo = new QWidget(RzGroupBar1);
    auto *botoes = new QVBoxLayout(grupo);
    spGera = new QToolButton(grupo);
    spGera->setObjectName(QStringLiteral("spGera"));
    spGera->setText(QStringLiteral("&GERAR SIOPE"));
    spGera->setFocusPolicy(Qt::StrongFocus);
    spGera->setToolTip(QStringLiteral("Impressão dos Anexos"));
    spGera->setIcon(desktop::imagens::gerar());
    spGera->setIconSize(QSize(48, 48));
    spGera->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spGera->setAutoRaise(true);
    spGera->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    botoes->addWidget(spGera);
    botoes->addStretch();
    RzGroupBar1->addItem(grupo, QStringLiteral("ARQUIVO CSV"));
    corpo->addWidget(RzGroupBar1);

    // Centre panel, until the first child opens; then the MDI area.
    pcenter = new QFrame(central);
    pcenter->setObjectName(QStringLiteral("pcenter"));
    pcenter->setStyleSheet(QStringLiteral(
        "#pcenter { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8f4, stop:1 #c0dcc0); }"));
    auto *marca = new QLabel(QStringLiteral("SIOPE\nSistema de Informações sobre Orçamentos Públicos em Educação"),
                             pcenter);
    marca->setAlignment(Qt::AlignCenter);
    marca->setWordWrap(true); // a narrow screen wraps it rather than widen the window
    marca->setStyleSheet(QStringLiteral("color: #24603a; font-size: 18px; font-weight: bold;"));
    auto *centro = new QVBoxLayout(pcenter);
    centro->addWidget(marca);
    corpo->addWidget(pcenter, 1);

    // Hidden until ABRE shows it and hides pcenter. The two widgets share the same stretch slot in
    // the body row.
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(192, 220, 192));
    mdiArea->hide();
    corpo->addWidget(mdiArea, 1);
    vertical->addLayout(corpo, 1);
    setCentralWidget(central);

    // Status bar: fiscal year, entity, version, user.
    QStatusBar *StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 shows MEXER and panel 1 shows CLNT1 from the client query, panel 2 the version and
    // panel 3 the user. Panel 3 alone stretches, and painel() reads them by these indexes.
    m_paineis[0] = painelDeStatus(StatusBar1, 139, 0);
    m_paineis[1] = painelDeStatus(StatusBar1, 260, 0);
    m_paineis[2] = painelDeStatus(StatusBar1, 110, 0);
    m_paineis[3] = painelDeStatus(StatusBar1, 20, 1);

    // Clicks go through tratarEvento with the button as the source, rather than calling the
    // handlers directly.
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { desktop::tratarEvento(SpeedButton1, [this] { SpeedButton1Click(); }); });
    connect(spGera, &QToolButton::clicked, this, [this] { desktop::tratarEvento(spGera, [this] { spGeraClick(); }); });
}

void TfrmPrincipalSIOPE2017::montarMenus()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Creates the menu action with its object name and connects it to the given member function. A
    // FocoDeVolta object lives for the duration of each handler call.
    auto item = [this](QMenu *menu, const char *nome, const QString &caption, void (TfrmPrincipalSIOPE2017::*manipulador)()) {
        QAction *acao = menu->addAction(caption);
        acao->setObjectName(QString::fromLatin1(nome));
        connect(acao, &QAction::triggered, this, [this, acao, manipulador] {
            // The entry's dialog gives the keyboard back to the main window.
            const desktop::FocoDeVolta foco;
            desktop::tratarEvento(acao, [this, manipulador] { (this->*manipulador)(); });
        });
        return acao;
    };

    QMenu *parametros = MainMenu1->addMenu(QStringLiteral("&Parâmetros"));
    SelecioneosVinculosqueDesejaUtilizar1 =
        item(parametros, "SelecioneosVinculosqueDesejaUtilizar1", QStringLiteral("Selecione os &Vinculos que Deseja Utilizar"),
             &TfrmPrincipalSIOPE2017::SelecioneosVinculosqueDesejaUtilizar1Click);
    N2 = item(parametros, "N2", QStringLiteral("Selecione os Recursos &Próprios que Deseja utilizar"),
              &TfrmPrincipalSIOPE2017::N2Click);
    parametros->addSeparator();
    ConfiguraodaFuno365CrechePrEscola1 =
        item(parametros, "ConfiguraodaFuno365CrechePrEscola1", QStringLiteral("Configuração da &Função 365 (Creche/Pré-Escola)"),
             &TfrmPrincipalSIOPE2017::ConfiguraodaFuno365CrechePrEscola1Click);

    QMenu *relacionamento = MainMenu1->addMenu(QStringLiteral("Relacionamento das &Tabelas"));
    RelacionamentodaReceitaAdmDireta1 =
        item(relacionamento, "RelacionamentodaReceitaAdmDireta1", QStringLiteral("Relacionamento da &Receita Adm Direta"),
             &TfrmPrincipalSIOPE2017::RelacionamentodaReceitaAdmDireta1Click);
    RelacionamentodaReceitadeDeduoAdmDireta1 = item(
        relacionamento, "RelacionamentodaReceitadeDeduoAdmDireta1", QStringLiteral("Relacionamento da Receita de &Dedução Adm Direta"),
        &TfrmPrincipalSIOPE2017::RelacionamentodaReceitadeDeduoAdmDireta1Click);
    relacionamento->addSeparator();
    RelacionamentodaDespesaAdmDireta1 =
        item(relacionamento, "RelacionamentodaDespesaAdmDireta1", QStringLiteral("Relacionamento da D&espesa Adm Direta"),
             &TfrmPrincipalSIOPE2017::RelacionamentodaDespesaAdmDireta1Click);
    este1 = item(relacionamento, "este1", QStringLiteral("Relacionamento dos &Campos da Despesa no SIOPE"),
                 &TfrmPrincipalSIOPE2017::este1Click);

    // F10 opens the first menu, as on the workstations the accountant knows.
    auto *f10 = new QAction(this);
    f10->setObjectName(QStringLiteral("acMenuF10"));
    f10->setShortcut(Qt::Key_F10);
    f10->setShortcutContext(Qt::WindowShortcut);
    addAction(f10);
    connect(f10, &QAction::triggered, this, [MainMenu1, parametros] {
        MainMenu1->setFocus(Qt::ShortcutFocusReason);
        MainMenu1->setActiveAction(parametros->menuAction());
    });
}

void TfrmPrincipalSIOPE2017::mostrarMaximizada()
{
    // The geometry is set to the available area before maximising, so the normal size also fills
    // the screen. With no screen known, the geometry is left unchanged.
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    show();
}

void TfrmPrincipalSIOPE2017::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_mostrada makes FormShow run only on the first show event. Later show events only pass
    // through to QMainWindow.
    if (!m_mostrada) {
        m_mostrada = true;
        desktop::tratarEvento(this, [this] { FormShow(); });
    }
}

// The date uses the locale's short format. The time is added only when it is not midnight. Each
// 't' is removed from the long time format before trimming, so a format like "HH:mm:ss t" becomes
// "HH:mm:ss". The result is CAPTION, " - Atualizado dia ", the date and time, three spaces, then
// "Versão : " and the version.
QString TfrmPrincipalSIOPE2017::captionAtualizado(const QDateTime &atualizado, const QString &versao)
{
    const QLocale local;
    QString quando = local.toString(atualizado.date(), QLocale::ShortFormat);
    if (atualizado.time() != QTime(0, 0)) {
        // The regional long time, without a time zone.
        const QString formato = local.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        quando += QLatin1Char(' ') + local.toString(atualizado.time(), formato);
    }
    return CAPTION + QStringLiteral(" - Atualizado dia ") + quando + QStringLiteral("   ") + QStringLiteral("Versão : ")
           + versao;
}

void TfrmPrincipalSIOPE2017::ajustarCaption()
{
    const QString pasta = config::pastaPrograma();
    // The title stays as CAPTION unless SIOPE_TAVU8.EXE is found in the program folder.
    if (!QFileInfo::exists(config::localizarArquivo(pasta, QStringLiteral("SIOPE_TAVU8.EXE"))))
        return;
    // The module's program file; where it has another name, the running program.
    QFileInfo programa(config::localizarArquivo(pasta, QStringLiteral("SIOPE_TAVU8_2017.EXE")));
    // When that file is absent, the running program's file provides the date. The title changes
    // only if the chosen file exists.
    if (!programa.exists())
        programa = QFileInfo(QCoreApplication::applicationFilePath());
    if (programa.exists())
        setWindowTitle(captionAtualizado(programa.lastModified(), QCoreApplication::applicationVersion()));
}

void TfrmPrincipalSIOPE2017::FormShow()
{
    RzGroupBar1->setFixedWidth(129);
    ajustarCaption();
    m_paineis[2]->setText(QStringLiteral("Versão : ") + QCoreApplication::applicationVersion());
    m_paineis[3]->setText(QStringLiteral("Usuário: ") + m_usuario);

    // Opening the provider fills qrCliente, and only row 0 is read. An empty result clears both
    // panels. The query is closed before leaving.
    m_dm.DSPCliente.open(m_dm.qrCliente);
    const bool temCliente = m_dm.qrCliente.rowCount() > 0;
    m_paineis[1]->setText(temCliente ? m_dm.qrCliente.text(0, QStringLiteral("CLNT1")) : QString());
    m_paineis[0]->setText(temCliente ? m_dm.qrCliente.text(0, QStringLiteral("MEXER")) : QString());
    m_dm.qrCliente.close();

    // The vinculos and recursos entries in Parâmetros are shown only when
    // escolheVinculosManualmente(m_dm.est) is true.
    const bool manual = desktop::escolheVinculosManualmente(m_dm.est);
    SelecioneosVinculosqueDesejaUtilizar1->setVisible(manual);
    N2->setVisible(manual);
}

QString TfrmPrincipalSIOPE2017::painel(int indice) const
{
    // Any index outside 0..3 returns an empty string instead of touching the array.
    return indice >= 0 && indice < 4 ? m_paineis[indice]->text() : QString();
}

// Child windows.

QMdiSubWindow *TfrmPrincipalSIOPE2017::subjanelaAtiva() const
{
    // currentSubWindow can be null, for example when the MDI area does not have focus. In that
    // case the last visible child in list order is taken. A chosen window that is not visible
    // yields null.
    QMdiSubWindow *janela = mdiArea->currentSubWindow();
    if (!janela) {
        const QList<QMdiSubWindow *> janelas = mdiArea->subWindowList();
        for (QMdiSubWindow *j : janelas)
            if (j->isVisible())
                janela = j;
    }
    return janela && janela->isVisible() ? janela : nullptr;
}

QWidget *TfrmPrincipalSIOPE2017::filhoAtivo() const
{
    QMdiSubWindow *janela = subjanelaAtiva();
    return janela ? janela->widget() : nullptr;
}

int TfrmPrincipalSIOPE2017::quantidadeDeFilhos() const
{
    return int(mdiArea->subWindowList().size());
}

bool TfrmPrincipalSIOPE2017::fecharFilho(QMdiSubWindow *janela)
{
    // A child may refuse to close, and then it stays. An accepted child is deleted at once instead
    // of waiting for the deferred deletion that WA_DeleteOnClose schedules.
    if (!janela->close())
        return false;
    delete janela;
    return true;
}

QWidget *TfrmPrincipalSIOPE2017::ABRE(const std::function<QWidget *()> &criar)
{
    const ui::WaitScope espera;
    // If the active child refuses to close, nothing is created and ABRE returns nullptr, which
    // callers must handle.
    if (QMdiSubWindow *atual = subjanelaAtiva(); atual && !fecharFilho(atual))
        return nullptr;

    // Painting stays frozen while the child is created, added and maximised. It resumes when
    // congelada goes out of scope on return.
    const PinturaCongelada congelada(this);
    QWidget *filho = criar();
    // No border icons: a frameless, maximised child.
    QMdiSubWindow *janela = mdiArea->addSubWindow(filho, Qt::FramelessWindowHint);
    // Closing the subwindow destroys it together with its child widget.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    pcenter->hide();
    mdiArea->show();
    janela->showMaximized();
    return filho;
}

void TfrmPrincipalSIOPE2017::FECHA_FORM(QWidget *janela)
{
    if (!janela)
        return;
    // Only a visible child that is the active window goes through its subwindow. Any other widget
    // is just closed.
    QMdiSubWindow *ativa = subjanelaAtiva();
    if (ativa && ativa->widget() == janela && janela->isVisible()) {
        // The child may be running its own handler: destroyed later.
        ativa->close();
        return;
    }
    janela->close();
}

// Closes the active child if there is one. Otherwise it closes the main window, which goes through
// closeEvent.
void TfrmPrincipalSIOPE2017::SpeedButton1Click()
{
    if (QMdiSubWindow *janela = subjanelaAtiva())
        fecharFilho(janela);
    else
        close();
}

void TfrmPrincipalSIOPE2017::closeEvent(QCloseEvent *event)
{
    // A child that refuses to close (a running generation) keeps the program.
    const QList<QMdiSubWindow *> janelas = mdiArea->subWindowList();
    // Children are asked to close in list order. The first refusal cancels closing the program,
    // and children closed before it stay closed.
    for (QMdiSubWindow *janela : janelas) {
        if (!janela->close()) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void TfrmPrincipalSIOPE2017::spGeraClick()
{
    // Opens the generation window as the MDI child, created with the shared data module.
    ABRE<TfrmGerarBimestral>(frmGerarBimestral, [this] { return new TfrmGerarBimestral(m_dm); });
}

// Menus.

void TfrmPrincipalSIOPE2017::SelecioneosVinculosqueDesejaUtilizar1Click()
{
    // Each parameter entry opens a modal window through the window port, selected by its FixWindow
    // value.
    ui::ports().windows->openModal(ui::FixWindow::Vinculo);
}

void TfrmPrincipalSIOPE2017::N2Click()
{
    ui::ports().windows->openModal(ui::FixWindow::Recursos);
}

void TfrmPrincipalSIOPE2017::ConfiguraodaFuno365CrechePrEscola1Click()
{
    ui::ports().windows->openModal(ui::FixWindow::EdInfantil);
}

void TfrmPrincipalSIOPE2017::RelacionamentodaReceitaAdmDireta1Click()
{
    // The relationship dialogs are modal and built on the stack. They differ only by their
    // relacionamento::Tipo.
    TFRelacionar(m_dm, relacionamento::Tipo::Receita, this).exec();
}

void TfrmPrincipalSIOPE2017::RelacionamentodaReceitadeDeduoAdmDireta1Click()
{
    TFRelacionar(m_dm, relacionamento::Tipo::Deducao, this).exec();
}

void TfrmPrincipalSIOPE2017::RelacionamentodaDespesaAdmDireta1Click()
{
    TFRelacionar(m_dm, relacionamento::Tipo::Despesa, this).exec();
}

void TfrmPrincipalSIOPE2017::este1Click()
{
    // No is the default answer. Answering No opens nothing.
    if (!ui::ports().messages->askYesNo(ConfirmaCamposDespesa, QStringLiteral("Atenção"), ui::Button::No))
        return;
    ABRE<TFRelacionaSIOPE>(FRelacionaSIOPE, [this] { return new TFRelacionaSIOPE(m_dm); });
}
