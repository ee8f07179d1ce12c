/*
 * Builds and runs the window that ties each expense ficha to a SIOPE field: a grid over the
 * relationship table of m_dados, a panel with the current row's SIOPE data, and buttons to export,
 * import, save and close. The first show reads the data through FormShow. Each change (F2 field
 * choice, clearing, sorting, import, export, save) goes to m_dados, and recarregar then rebuilds
 * the model and puts the cursor back on a row. Any way of closing asks m_dados first. Opened
 * through abrirErro366, the window runs its own event loop until fechada is emitted.
 */
#include "desktop/RelacionaSIOPEJanela.h"

#include "desktop/CamposJanela.h"
#include "desktop/FocoDeVolta.h"
#include "desktop/Eventos.h"
#include "desktop/GradeRelacao.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtWindows.h"
#include "relationships/Intercambio.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// SIOPE_ID is both the grid's first column and the value whose absence marks a row as having no
// relationship.
const QString SIOPE_ID = QStringLiteral("SIOPE_ID");

// The grid's columns, in order; the first is the field chosen with F2.
QList<geracao::ColunaRelatorio> colunasDaGrade()
{
    // The order here is the column order. It has 17 entries, and the larguras array in montar
    // holds one width for each, in the same order.
    return {
        {SIOPE_ID, QStringLiteral("CAMPO SIOPE [F2]")},
        {QStringLiteral("FICHA"), QStringLiteral("FICHA")},
        {QStringLiteral("CFPRO"), QStringLiteral("FUNCIONAL")},
        {QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")},
        {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNÇÃO")},
        {QStringLiteral("CATEC"), QStringLiteral("CÓDIGO")},
        {QStringLiteral("NOME"), QStringLiteral("DESCRIÇÃO")},
        {QStringLiteral("FONINDUSO"), QStringLiteral("IDUSO")},
        {QStringLiteral("FONCODIGO"), QStringLiteral("FONTE CÓDIGO")},
        {QStringLiteral("FONGRUPO"), QStringLiteral("FONTE GRUPO")},
        {QStringLiteral("FONCODIGODESC"), QStringLiteral("FONTE DE RECURSO(CÓD)")},
        {QStringLiteral("FONGRUPODESC"), QStringLiteral("FONTE DE RECURSO(GRUPO)")},
        {QStringLiteral("CODIGO_APLICACAO"), QStringLiteral("CODIGO APLICAÇÂO")},
        {QStringLiteral("VINCODIGONOME"), QStringLiteral("DESCRIÇÃO VINCULO")},
        {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
        {QStringLiteral("DOTAC"), QStringLiteral("DOTAÇÃO")},
        {QStringLiteral("CODLO"), QStringLiteral("CODLO")},
    };
}

QPushButton *botao(const QString &texto, const char *nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // The minimum size leaves room for the two-line captions such as "&Exportar\nRelacionamento".
    b->setMinimumHeight(40);
    b->setMinimumWidth(110);
    return b;
}

QLabel *valorInformacao(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setStyleSheet(QStringLiteral("color: #1f4e79; font-weight: bold;"));
    // The text can be selected and copied with the mouse but not edited.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

TFRelacionaSIOPE::TFRelacionaSIOPE(Tdm &dm, QWidget *parent) : QWidget(parent), m_dm(dm), m_dados(dm)
{
    setObjectName(QStringLiteral("FRelacionaSIOPE"));
    setWindowTitle(QStringLiteral("(TAVU - SIOPE)"));
    montar();
}

TFRelacionaSIOPE::~TFRelacionaSIOPE()
{
    // Hidden while the data its grids read still exists: the base class
    // would hide it after they are gone.
    hide();
}

void TFRelacionaSIOPE::montar()
{
    lblTitulo = desktop::faixaDeTitulo(QStringLiteral("Relacionamento dos Campos do SIOPE [DESPESA]"),
                                       QStringLiteral("lblTitulo"), 38, 16, this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model is a child of DBGrid1 and is destroyed with the grid.
    m_modelo = new desktop::ModeloGradeRelacao(m_dados.cdsRelaciona(), colunasDaGrade(), DBGrid1);
    m_modelo->definirPrimeiraColunaForaDaAtual(true);
    // Only column 0 of a row whose SIOPE_ID is not valid gets the SemRelacao colour; every other
    // cell returns nullopt and keeps the grid's own colours.
    m_modelo->definirRealce([this](int linha, int coluna) -> std::optional<QColor> {
        const ds::Table &t = m_dados.cdsRelaciona();
        if (coluna == 0 && !t.value(linha, SIOPE_ID).isValid())
            return desktop::coresGrade::SemRelacao;
        return std::nullopt;
    });
    desktop::prepararGrade(DBGrid1, m_modelo);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // The filter sees F2 before the grid does; eventFilter turns it into the field choice.
    DBGrid1->installEventFilter(this);
    // One width for each column of colunasDaGrade, in the same order; column 6, the description,
    // is the widest.
    const int larguras[] = {120, 60, 140, 75, 85, 110, 280, 55, 100, 95, 220, 200, 130, 200, 45, 100, 70};
    for (int i = 0; i < int(std::size(larguras)); ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);
    // Moving the cursor by keyboard or mouse refreshes the information panel.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostrarInformacoes(); });
    // A header click sorts by that column's field and moves the cursor back to the first row.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        desktop::tratarEvento(DBGrid1, [this, coluna] { DBGrid1TitleClick(coluna); });
    });

    LimparCampo1 = new QAction(QStringLiteral("Limpar Campo [SIOPE]"), DBGrid1);
    LimparCampo1->setObjectName(QStringLiteral("LimparCampo1"));
    LimparTodos1 = new QAction(QStringLiteral("Limpar Todos [SIOPE]"), DBGrid1);
    LimparTodos1->setObjectName(QStringLiteral("LimparTodos1"));
    DBGrid1->addAction(LimparCampo1);
    DBGrid1->addAction(LimparTodos1);
    // ActionsContextMenu makes the two actions added above the grid's right-click menu.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(LimparCampo1, &QAction::triggered, this,
            [this] { desktop::tratarEvento(LimparCampo1, [this] { LimparCampo1Click(); }); });
    connect(LimparTodos1, &QAction::triggered, this,
            [this] { desktop::tratarEvento(LimparTodos1, [this] { LimparTodos1Click(); }); });

    // The SIOPE information of the current ficha.
    auto *informacoes = new QGroupBox(QStringLiteral("Informações SIOPE"), this);
    informacoes->setObjectName(QStringLiteral("gbInformacoes"));
    lblNomeGrupo = valorInformacao(informacoes, "lblNomeGrupo");
    lblDescricaoSiope = valorInformacao(informacoes, "lblDescricaoSiope");
    lblSubfuncaoSiope = valorInformacao(informacoes, "lblSubfuncaoSiope");
    auto *formulario = new QFormLayout(informacoes);
    formulario->addRow(QStringLiteral("Grupo:"), lblNomeGrupo);
    formulario->addRow(QStringLiteral("Descrição:"), lblDescricaoSiope);
    formulario->addRow(QStringLiteral("SubFunção:"), lblSubfuncaoSiope);

    lblDica = new QLabel(QStringLiteral("F2 - Parametrizar com o SIOPE"), this);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    lblDica->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    BntExportar = botao(QStringLiteral("&Exportar\nRelacionamento"), "BntExportar", this);
    BntImportar = botao(QStringLiteral("&Importar\nRelacionamento"), "BntImportar", this);
    BitSalvar = botao(QStringLiteral("&Salvar"), "BitSalvar", this);
    BitFechar = botao(QStringLiteral("&Fechar"), "BitFechar", this);
    // Esc closes the window as "&Fechar" does.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With WidgetWithChildrenShortcut, Esc fires while focus is on this window or any widget
    // inside it, and not from other children of the frame.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this,
            [this] { desktop::tratarEvento(BitFechar, [this] { BitFecharClick(); }); });
    connect(BntExportar, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(BntExportar, [this] { BntExportarClick(); }); });
    connect(BntImportar, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(BntImportar, [this] { BntImportarClick(); }); });
    connect(BitSalvar, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(BitSalvar, [this] { BitSalvarClick(); }); });
    connect(BitFechar, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(BitFechar, [this] { BitFecharClick(); }); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_painelStatus = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_painelStatus, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblDica);
    rodape->addStretch();
    rodape->addWidget(BntExportar);
    rodape->addWidget(BntImportar);
    rodape->addSpacing(20);
    rodape->addWidget(BitSalvar);
    rodape->addWidget(BitFechar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(lblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(informacoes);
    layout->addLayout(rodape);
    layout->addWidget(StatusBar1);
}

// Opens the window on its own instead of inside the main frame. FormShow passes erro_366 to
// m_dados.abrir, and the cursor starts on the given ficha. The window object lives on the stack
// here, so this call returns only after the window closes.
void TFRelacionaSIOPE::abrirErro366(Tdm &dm, const QString &ficha)
{
    TFRelacionaSIOPE janela(dm);
    janela.erro_366 = true;
    janela.m_fichaInicial = ficha;
    janela.ShowModal();
}

void TFRelacionaSIOPE::ShowModal()
{
    // Qt::Window makes the widget a top-level window. WA_DeleteOnClose is off because the caller,
    // abrirErro366, owns the object on its stack.
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QEventLoop laco;
    // closeEvent emits fechada only when a close goes ahead, and that ends the loop. If
    // showMaximized leaves the window hidden, the loop is never entered.
    connect(this, &TFRelacionaSIOPE::fechada, &laco, &QEventLoop::quit);
    showMaximized();
    if (isVisible())
        laco.exec();
}

void TFRelacionaSIOPE::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only, so showing the window again does not reread the data.
    if (!m_mostrada) {
        m_mostrada = true;
        // The user stopped the first read: the window, which has no rows
        // to show, closes.
        if (desktop::foiCancelado(this, [this] { FormShow(); }))
            QTimer::singleShot(0, this, [this] { desktop::tratarEvento(BitFechar, [this] { BitFecharClick(); }); });
    }
}

void TFRelacionaSIOPE::FormShow()
{
    // erro_366 is cleared as it is read, so any later FormShow opens the data with false.
    const bool somente366 = erro_366;
    erro_366 = false;
    m_dados.abrir(somente366);
    const ds::Table &t = m_dados.cdsRelaciona();
    // With no starting ficha the cursor goes to row 0. A negative result from find, for a ficha
    // that is not listed, is also clamped to row 0.
    recarregar(m_fichaInicial.isEmpty() ? 0 : std::max(0, t.find(QStringLiteral("FICHA"), m_fichaInicial)));
    m_painelStatus->setText(m_dados.status());
    // The keyboard starts on the grid's current row.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

int TFRelacionaSIOPE::linhaAtual() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

QString TFRelacionaSIOPE::status() const
{
    return m_painelStatus->text();
}

void TFRelacionaSIOPE::recarregar(int linha)
{
    // No row is marked current in the model while it reloads; irParaLinha places the grid's cursor
    // afterwards.
    m_modelo->definirLinhaAtual(-1);
    m_modelo->recarregar();
    irParaLinha(linha);
}

void TFRelacionaSIOPE::irParaLinha(int linha)
{
    // A row out of range, such as -1 or any row of an empty table, leaves the cursor where the
    // view has it. The panel is refreshed in either case.
    if (linha >= 0 && linha < m_modelo->rowCount()) {
        // The column the user was in is kept. With no current index, column() is -1, and max turns
        // it into 0.
        const int coluna = std::max(0, DBGrid1->currentIndex().column());
        DBGrid1->setCurrentIndex(m_modelo->index(linha, coluna));
        DBGrid1->scrollTo(DBGrid1->currentIndex());
    }
    mostrarInformacoes();
}

void TFRelacionaSIOPE::mostrarInformacoes()
{
    const int linha = linhaAtual();
    const ds::Table &t = m_dados.cdsRelaciona();
    // With no current row, a closed table, or a view row past the table's end, all three labels
    // are cleared.
    const bool ha = linha >= 0 && t.isOpen() && linha < t.rowCount();
    lblNomeGrupo->setText(ha ? t.text(linha, QStringLiteral("NOMEGRUPO")) : QString());
    lblDescricaoSiope->setText(ha ? t.text(linha, QStringLiteral("DESCRICAOSIOPE")) : QString());
    lblSubfuncaoSiope->setText(ha ? t.text(linha, QStringLiteral("SUBFUNCAOSIOPE")) : QString());
}

bool TFRelacionaSIOPE::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        desktop::tratarEvento(DBGrid1, [this] { DBGrid1F2(); });
        // Returning true stops F2 from reaching the grid itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFRelacionaSIOPE::DBGrid1F2()
{
    const ds::Table &t = m_dados.cdsRelaciona();
    const int linha = linhaAtual();
    const bool ha = linha >= 0 && t.isOpen() && linha < t.rowCount();
    const desktop::FocoDeVolta foco;
    // TFCampos is a modal dialog on the stack. It receives the row's SUBFUNCAO, EDCRECHE and TIPO
    // texts only when there is a current row.
    TFCampos campos(m_dm, this);
    if (ha) {
        campos.subFuncao = t.text(linha, QStringLiteral("SUBFUNCAO"));
        campos.creche_preescola = t.text(linha, QStringLiteral("EDCRECHE"));
        campos.TIPO = t.text(linha, QStringLiteral("TIPO"));
    }
    // With no current row the dialog still opens, but whatever is chosen is discarded.
    if (campos.exec() != QDialog::Accepted || !ha)
        return;
    const qint64 id = campos.campoEscolhido();
    // A chosen id of 0 leaves the row as it was.
    if (id == 0)
        return;
    // The ficha keeps the cursor even if its row moves in the order.
    const int ficha = t.rowId(linha);
    m_dados.definirCampo(linha, id);
    // position maps the row id back to the row's index after definirCampo, which may differ if the
    // sort order moved it.
    recarregar(t.position(ficha));
}

void TFRelacionaSIOPE::DBGrid1TitleClick(int coluna)
{
    // The sort is applied to the data, not to the view, and the cursor goes back to the first row.
    m_dados.ordenarPor(m_modelo->campo(coluna));
    recarregar(0);
}

void TFRelacionaSIOPE::LimparCampo1Click()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    // The row id is taken before the change so that position can find the same ficha afterwards.
    const int ficha = m_dados.cdsRelaciona().rowId(linha);
    m_dados.limparCampo(linha);
    recarregar(m_dados.cdsRelaciona().position(ficha));
}

void TFRelacionaSIOPE::LimparTodos1Click()
{
    // Grid updates suspended meanwhile.
    DBGrid1->setUpdatesEnabled(false);
    m_modelo->definirLinhaAtual(-1);
    m_modelo->recarregar();
    // Painting stays off while every row is cleared. If limparTodos throws, painting is turned
    // back on and the grid reloaded before the exception goes on, so the grid is never left
    // frozen.
    try {
        m_dados.limparTodos();
    } catch (...) {
        DBGrid1->setUpdatesEnabled(true);
        recarregar(0);
        throw;
    }
    DBGrid1->setUpdatesEnabled(true);
    recarregar(0);
}

void TFRelacionaSIOPE::BntExportarClick()
{
    // The export takes its fields from the table as it is now, and the cursor then goes back to
    // the first row.
    relacionamento::exportar(relacionamento::destinoCampos(m_dados.cdsRelaciona()));
    recarregar(0);
}

// Only SIOPE_ID changes: the information panel keeps the old field until
// the ficha's field is chosen again or the window is reopened.
void TFRelacionaSIOPE::BntImportarClick()
{
    relacionamento::importar(m_dados.destinoImportacao());
    recarregar(0);
}

void TFRelacionaSIOPE::BitSalvarClick()
{
    // After saving, the grid is rebuilt from the data and the cursor goes back to the first row.
    m_dados.salvar();
    recarregar(0);
}

void TFRelacionaSIOPE::BitFecharClick()
{
    // The guard reveals whether closing destroyed this object, for instance when the frame deletes
    // its child, so m_perguntou is reset only on a living window.
    const QPointer<TFRelacionaSIOPE> esta(this);
    // If the user does not agree to close, the window stays open and its rows are reloaded.
    if (!m_dados.perguntarAntesDeFechar()) {
        recarregar(0);
        return;
    }
    // The flag tells closeEvent that the question has already been answered, so it is not asked a
    // second time.
    m_perguntou = true;
    // Inside the main frame, the frame closes it as its exit button would. Shown on its own, as by
    // ShowModal, the window closes itself.
    if (auto *principal = qobject_cast<TfrmPrincipalSIOPE2017 *>(window()))
        principal->FECHA_FORM(this);
    else
        close();
    if (esta)
        m_perguntou = false;
}

void TFRelacionaSIOPE::closeEvent(QCloseEvent *event)
{
    // Any other way out (the main window's "Sair", another child opening,
    // the window's frame) asks the same question as "&Fechar".
    if (!m_perguntou) {
        // fechar starts false, so the close is refused unless the question sets it to true.
        bool fechar = false;
        desktop::tratarEvento(this, [this, &fechar] { fechar = m_dados.perguntarAntesDeFechar(); });
        if (!fechar) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
    // fechada is emitted only after the close is accepted, and it ends the event loop of
    // ShowModal.
    Q_EMIT fechada();
}
