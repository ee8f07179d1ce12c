/*
 * Builds the relationship editor: a dialog with one page per kind (revenue, expense, deduction),
 * where only the page of the window's own kind gets working grids for the current and the
 * following year. Every user action is passed to the relacionamento::Relacionar logic inside
 * desktop::tratarEvento or desktop::foiCancelado, and then atualizar repaints the visible grid,
 * sizes its columns, restores the current row and refreshes the pending count. An event filter on
 * the grids turns F2 or a typed digit into the TFLista picker through EscolhaNaJanela. abrirEm
 * must be called before the first show, because FormShow reads its values once, on that first
 * show. done asks the logic to close first and keeps the window open when that fails.
 */
#include "desktop/RelacionarJanela.h"

#include "desktop/Eventos.h"
#include "desktop/FocoDeVolta.h"
#include "desktop/GradeRelacionamento.h"
#include "desktop/ListaJanela.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/QtWindows.h"
#include "desktop/Teclado.h"
#include "relationships/CoresGrade.h"
#include "relationships/Intercambio.h"
#include "reports/RelRelacionamento.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using relacionamento::Exercicio;
using relacionamento::Tipo;

namespace
{

// The grid's column of the SIOPE entry's description (not a field of the dataset).
const QString DESCRICAO_SIOPE = QStringLiteral("DESCRICAO_SIOPE");

// The picker that F2 opens: TFLista, modal over the editor.
class EscolhaNaJanela : public relacionamento::EscolhaLista
{
  public:
    // `digitado`: what the user typed on the grid, the picker's code filter.
    EscolhaNaJanela(QWidget *dono, QString digitado) : m_dono(dono), m_digitado(std::move(digitado)) {}

    // Fills the picker from the logic's request and runs it modally; a cancelled dialog yields
    // nullopt, and an accepted one yields the entry that was current in the list.
    std::optional<relacionamento::EntradaLista>
    escolher(const relacionamento::PedidoLista &pedido) override
    {
        // Held for the whole call, including the modal exec below.
        const desktop::FocoDeVolta foco;
        TFLista lista(m_dono);
        lista.Arquivo = pedido.arquivo;
        lista.pNome->setText(pedido.titulo);
        // A typed digit replaces the request's own code as the filter: typing "3" opens the list
        // on "3", while F2 alone (empty text) opens it on pedido.codigo.
        lista.edCodigo->setText(m_digitado.isEmpty() ? pedido.codigo : m_digitado);
        lista.lblStatus->setText(pedido.status);
        if (lista.exec() != QDialog::Accepted)
            return std::nullopt;
        return lista.entradaAtual();
    }

  private:
    QWidget *m_dono;
    QString m_digitado;
};

// Every button of the window is made here with autoDefault off, so none of them becomes the
// dialog's default button, and Enter pressed in the dialog does not click one.
QPushButton *botao(const QString &texto, const char *nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds all widgets, then selects the page of `tipo`; the automatic button, export and import are
// shown only when the logic reports automaticoDisponivel.
TFRelacionar::TFRelacionar(Tdm &dm, Tipo tipo, QWidget *parent)
    : QDialog(parent), m_logica(std::make_unique<relacionamento::Relacionar>(dm, tipo))
{
    setObjectName(QStringLiteral("FRelacionar"));
    setWindowTitle(QStringLiteral("(TAVU - SIOPE)"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    // Title bar: the title and the automatic relationship.
    auto *barraTitulo = new QWidget(this);
    barraTitulo->setStyleSheet(QStringLiteral("background:#4A6D8C"));
    lblTitulo = new QLabel(barraTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("color:white;font-weight:bold;font-size:15px"));
    BitRelacionar =
        botao(QStringLiteral("Executar o Relacionamento &Automático"), "BitRelacionar", barraTitulo);
    BitRelacionar->setStyleSheet(QStringLiteral("background:#F0F0F0"));
    auto *lt = new QHBoxLayout(barraTitulo);
    lt->addWidget(lblTitulo, 1);
    lt->addWidget(BitRelacionar);

    // One page per kind, reached only through the kind the window was made for.
    RzPageControlTipo = new QTabWidget(this);
    RzPageControlTipo->setObjectName(QStringLiteral("RzPageControlTipo"));
    TabSheetReceita = montarPagina(Tipo::Receita, pcReceita);
    TabSheetDespesa = montarPagina(Tipo::Despesa, pcDespesa);
    TabSheetDeduz = montarPagina(Tipo::Deducao, pcDeduz);
    RzPageControlTipo->addTab(TabSheetReceita, QStringLiteral("Receita"));
    RzPageControlTipo->addTab(TabSheetDespesa, QStringLiteral("Despesa"));
    RzPageControlTipo->addTab(TabSheetDeduz, QStringLiteral("Deduções"));
    // With the tab bar hidden, the only way to change the page is setCurrentIndex, which is called
    // once below for the window's kind.
    RzPageControlTipo->tabBar()->hide();
    // Its tabs are hidden: Tab would stop on them for good.
    RzPageControlTipo->setFocusPolicy(Qt::NoFocus);

    // Bottom bar.
    BntExportar = botao(QStringLiteral("&Exportar\nRelacionamento"), "BntExportar", this);
    BntImportar = botao(QStringLiteral("&Importar\nRelacionamento"), "BntImportar", this);
    BitImprimir = botao(QStringLiteral("Im&primir\nRelacionamento"), "BitImprimir", this);
    lblDica = new QLabel(QStringLiteral("F2 - Localizar a Conta do SIOPE"), this);
    lblDica->setStyleSheet(QStringLiteral("font-weight:bold;color:#8B0000"));
    BitSalvar = botao(QStringLiteral("&Salvar"), "BitSalvar", this);
    BitFechar = botao(QStringLiteral("&Fechar"), "BitFechar", this);
    auto *rodape = new QHBoxLayout;
    for (QWidget *w : {BntExportar, BntImportar, BitImprimir})
        rodape->addWidget(w);
    rodape->addStretch(1);
    rodape->addWidget(lblDica);
    rodape->addStretch(1);
    rodape->addWidget(BitSalvar);
    rodape->addWidget(BitFechar);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    lblRegistros = new QLabel(status);
    lblPendentes = new QLabel(status);
    status->addWidget(lblRegistros, 1);
    status->addPermanentWidget(lblPendentes);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barraTitulo);
    layout->addWidget(RzPageControlTipo, 1);
    auto *margem = new QWidget(this);
    margem->setLayout(rodape);
    layout->addWidget(margem);
    layout->addWidget(status);
    resize(980, 620);

    // As the main window's menu prepares it for the kind.
    lblTitulo->setText(m_logica->titulo());
    // The indices follow the addTab order above: Receita 0, Despesa 1, Deducao 2.
    RzPageControlTipo->setCurrentIndex(tipo == Tipo::Receita ? 0 : tipo == Tipo::Despesa ? 1 : 2);
    const bool trocaArquivos = m_logica->automaticoDisponivel();
    BitRelacionar->setVisible(trocaArquivos);
    BntExportar->setVisible(trocaArquivos);
    BntImportar->setVisible(trocaArquivos);

    connect(BitRelacionar, &QPushButton::clicked, this, [this] { BitRelacionarClick(); });
    connect(BitSalvar, &QPushButton::clicked, this, [this] { BitSalvarClick(); });
    // Closing goes through reject, and so through done, which runs the logic's fechar before the
    // dialog actually closes.
    connect(BitFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BntExportar, &QPushButton::clicked, this, [this] { BntExportarClick(); });
    connect(BntImportar, &QPushButton::clicked, this, [this] { BntImportarClick(); });
    connect(BitImprimir, &QPushButton::clicked, this, [this] { BitImprimirClick(); });
}

TFRelacionar::~TFRelacionar()
{
    // Hidden while the data its grids read still exists: the base class
    // would hide it after they are gone.
    hide();
}

// Every page gets two sub-tabs with empty grids, but only the page of the logic's kind gets
// models, names, filters and connections. int(ex) indexes m_grades and m_modelos, and the rest of
// this file uses the same number as the sub-tab index.
QWidget *TFRelacionar::montarPagina(Tipo tipo, QTabWidget *&abas)
{
    auto *pagina = new QWidget(this);
    abas = new QTabWidget(pagina);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(abas);
    for (Exercicio ex : {Exercicio::Atual, Exercicio::Seguinte}) {
        auto *grade = new QTableView(abas);
        abas->addTab(grade, m_logica->legendaAba(ex));
        if (tipo != m_logica->tipo())
            continue;
        const int i = int(ex);
        relacionamento::Conjunto &conjunto = m_logica->conjunto(ex);
        // The grid is named after its table, with "cds" replaced by "DBGrid"; a table named
        // "cdsDespesa" would give "DBGridDespesa".
        grade->setObjectName(
            conjunto.tabela().name().replace(QStringLiteral("cds"), QStringLiteral("DBGrid")));
        m_grades[i] = grade;
        // Beside the row's own description, the SIOPE entry's: a far-fetched
        // choice shows itself.
        m_modelos[i] = new desktop::ModeloGrade(
            conjunto.tabela(),
            conjunto.colunas() + QList<relacionamento::Coluna>{{DESCRICAO_SIOPE, QStringLiteral("DESCRIÇÃO SIOPE")}},
            [this, ex](int posicao, int coluna, bool atual) {
                // The missing-code and shortened-automatic marks are computed only for column 0;
                // every other column passes false for both.
                return relacionamento::celulaRelacionamento(
                    posicao, coluna, atual, coluna == 0 && m_logica->codigoEmFalta(ex, posicao),
                    coluna == 0 && m_logica->automaticaEncurtada(ex, posicao));
            },
            grade, [this, ex](int posicao, const QString &) { return m_logica->descricaoSiope(ex, posicao); });
        desktop::prepararGrade(grade, m_modelos[i]);
        grade->setColumnWidth(0, 150);
        grade->setContextMenuPolicy(Qt::CustomContextMenu);
        // Lets eventFilter catch F2 and digit keys before the grid handles them.
        grade->installEventFilter(this);
        connect(grade, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { mostrarMenu(p); });
        connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int c) { tituloClick(c); });
    }
    // Sub-tab switching and the tab keys are wired only on the page that has models, since the
    // other pages are never shown.
    if (tipo == m_logica->tipo()) {
        connect(abas, &QTabWidget::currentChanged, this,
                [this](int indice) { subAbaChange(indice); });
        desktop::teclasDeAbas(abas);
    }
    return pagina;
}

// Despesa and any other value fall through to pcDespesa.
QTabWidget *TFRelacionar::abasVisiveis() const
{
    switch (m_logica->tipo()) {
    case Tipo::Receita:
        return pcReceita;
    case Tipo::Deducao:
        return pcDeduz;
    case Tipo::Despesa:
        break;
    }
    return pcDespesa;
}

// Any sub-tab index other than 1 counts as the current year.
Exercicio TFRelacionar::exercicioVisivel() const
{
    return abasVisiveis()->currentIndex() == 1 ? Exercicio::Seguinte : Exercicio::Atual;
}

QTableView *TFRelacionar::gradeVisivel() const
{
    return m_grades[int(exercicioVisivel())];
}

desktop::ModeloGrade *TFRelacionar::modeloVisivel() const
{
    return m_modelos[int(exercicioVisivel())];
}

// The base handler runs on every show, but FormShow runs only on the first one.
void TFRelacionar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    FormShow();
}

// Only stores the values; FormShow reads them on the first show, so a call made after that has no
// effect.
void TFRelacionar::abrirEm(Exercicio exercicio, const QString &linha)
{
    m_exercicioInicial = exercicio;
    m_linhaInicial = linha;
}

void TFRelacionar::FormShow()
{
    // The first read, the visibility of the following year's sub-tab and the first repaint all run
    // inside foiCancelado; a true result is treated as the user stopping it.
    const bool cancelada = desktop::foiCancelado(this, [this] {
        const QString status = m_logica->FormShow();
        for (QTabWidget *abas : {pcReceita, pcDespesa, pcDeduz})
            abas->setTabVisible(1, m_logica->temExercicioSeguinte());
        atualizar(0);
        lblRegistros->setText(status);
    });
    // The user stopped the first read: the window, which has no rows to
    // show, closes.
    if (cancelada) {
        // The reject is posted to the event loop instead of being called inside the show event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // A request for the following year is ignored when the logic has no following year; the window
    // then stays on the current year.
    if (m_exercicioInicial == Exercicio::Seguinte && m_logica->temExercicioSeguinte())
        abasVisiveis()->setCurrentIndex(1);
    // The keyboard starts on the grid's current row: arrows, F2 and Tab act at once.
    gradeVisivel()->setFocus(Qt::OtherFocusReason);
    if (m_linhaInicial.isEmpty())
        return;
    // The set is taken after the possible switch of sub-tab above, so the search runs in the year
    // that is shown. The first row wins whose FICHA (when the table has that field) equals the
    // text, or whose trimmed code equals it, so a code stored with trailing spaces still matches.
    const relacionamento::Conjunto &c = m_logica->conjunto(exercicioVisivel());
    const ds::Table &t = c.tabela();
    for (int i = 0; i < t.rowCount(); ++i)
        if ((t.fieldIndex(QStringLiteral("FICHA")) >= 0 &&
             t.text(i, QStringLiteral("FICHA")) == m_linhaInicial) ||
            t.text(i, c.campoCodigo()).trimmed() == m_linhaInicial) {
            atualizar(i);
            gradeVisivel()->scrollTo(gradeVisivel()->currentIndex());
            break;
        }
}

// Reloads the visible model and widens every column except the last. The row is clamped to the
// table: asking for row 7 of 5 rows selects row 4, and -1 selects row 0. With no rows at all, no
// current index is set.
void TFRelacionar::atualizar(int linha)
{
    desktop::ModeloGrade *modelo = modeloVisivel();
    QTableView *grade = gradeVisivel();
    modelo->recarregar();
    // Codes shown whole (a deduction's "9510.21.01.00.00") on every row,
    // also when it is the current one, drawn bold; the description takes
    // the rest.
    QFont negrito = grade->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    const int margem = 2 * grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 8;
    for (int coluna = 0; coluna + 1 < modelo->columnCount(); ++coluna) {
        // Measured: the texts of the most characters (a few, not every row).
        QStringList textos;
        qsizetype maior = 0;
        // Keeps at most 20 of the texts with the most characters, clearing the list whenever a
        // longer one appears. For lengths 3, 5, 5, 2 it ends with the two 5-character texts, and
        // only those are measured.
        for (int l = 0; l < modelo->rowCount(); ++l) {
            const QString texto = modelo->index(l, coluna).data().toString();
            if (texto.size() > maior)
                textos.clear();
            if (texto.size() >= maior) {
                maior = texto.size();
                if (textos.size() < 20)
                    textos.append(texto);
            }
        }
        // Each width is at least 150 for the code column and 60 for the others, or the header's
        // own size hint when that is larger, and then grows to the widest measured text plus the
        // focus margins.
        int largura = std::max(coluna == 0 ? 150 : 60, grade->horizontalHeader()->sectionSizeHint(coluna));
        for (const QString &texto : std::as_const(textos))
            largura = std::max(largura, medida.horizontalAdvance(texto) + margem);
        grade->setColumnWidth(coluna, largura);
    }
    if (modelo->rowCount() > 0)
        grade->setCurrentIndex(modelo->index(std::clamp(linha, 0, modelo->rowCount() - 1), 0));
    atualizarStatus();
}

// For example, 0 shows "Nenhuma alteração pendente", 1 the singular text, and 3 shows "3
// alterações pendentes (*)".
void TFRelacionar::atualizarStatus()
{
    const int pendentes = m_logica->conjunto(exercicioVisivel()).pendentes();
    lblPendentes->setText(pendentes == 0
                              ? QStringLiteral("Nenhuma alteração pendente")
                              : QString::number(pendentes) +
                                    (pendentes == 1 ? QStringLiteral(" alteração pendente (*)")
                                                    : QStringLiteral(" alterações pendentes (*)")));
}

// currentChanged gives only the new index, so m_abaAnterior remembers the sub-tab being left,
// which trocarAba needs as `sai`.
void TFRelacionar::subAbaChange(int indice)
{
    const Exercicio sai = m_abaAnterior == 1 ? Exercicio::Seguinte : Exercicio::Atual;
    const Exercicio entra = indice == 1 ? Exercicio::Seguinte : Exercicio::Atual;
    m_abaAnterior = indice;
    // The automatic relationship of the revenue works on the current year only.
    if (m_logica->tipo() == Tipo::Receita)
        BitRelacionar->setVisible(entra == Exercicio::Atual);
    const bool cancelada = desktop::foiCancelado(this, [&] {
        const QString status = m_logica->trocarAba(sai, entra);
        // atualizar reloads only the model of the newly visible sub-tab, so the model of the
        // sub-tab left is reloaded here.
        m_modelos[int(sai)]->recarregar();
        atualizar(0);
        lblRegistros->setText(status);
    });
    // The user stopped the tab's read: back on the tab that was shown.
    if (cancelada) {
        QTabWidget *abas = abasVisiveis();
        // Blocks currentChanged while the old sub-tab is restored, so subAbaChange does not run
        // again for this switch back.
        const QSignalBlocker bloqueio(abas);
        abas->setCurrentIndex(int(sai));
        m_abaAnterior = int(sai);
        if (m_logica->tipo() == Tipo::Receita)
            BitRelacionar->setVisible(sai == Exercicio::Atual);
        m_modelos[int(sai)]->recarregar();
        atualizar(0);
    }
}

// The current row's id is taken before the picker runs, and after F2 the row is found again by
// that id, not by its position. With no current index, row 0 is used; when the table is closed or
// the row is past its end, the id is -1 and the grid returns to row 0.
void TFRelacionar::gradeKeyF2(const QString &digitado)
{
    desktop::tratarEvento(this, [this, digitado] {
        const QModelIndex atual = gradeVisivel()->currentIndex();
        const int linha = atual.isValid() ? atual.row() : 0;
        const ds::Table &t = m_logica->conjunto(exercicioVisivel()).tabela();
        const int id = t.isOpen() && linha < t.rowCount() ? t.rowId(linha) : -1;
        EscolhaNaJanela picker(this, digitado);
        m_logica->F2(exercicioVisivel(), linha, picker);
        atualizar(id >= 0 ? t.position(id) : 0);
    });
}

// With no current index the row is -1; it is passed to limparCampo unchanged, and the grid then
// returns to row 0.
void TFRelacionar::LimparCampo1Click()
{
    desktop::tratarEvento(this, [this] {
        const int linha = gradeVisivel()->currentIndex().row();
        const ds::Table &t = m_logica->conjunto(exercicioVisivel()).tabela();
        const int id = linha >= 0 && linha < t.rowCount() ? t.rowId(linha) : -1;
        m_logica->limparCampo(exercicioVisivel(), linha);
        atualizar(id >= 0 ? t.position(id) : 0);
    });
}

void TFRelacionar::LimparTodos1Click()
{
    desktop::tratarEvento(this, [this] {
        m_logica->limparTodos(exercicioVisivel());
        atualizar(0);
    });
}

// Pending events are processed first; the sort then uses the dataset field behind the clicked
// column and returns the grid to row 0.
void TFRelacionar::tituloClick(int coluna)
{
    QCoreApplication::processEvents();
    desktop::tratarEvento(this, [this, coluna] {
        m_logica->ordenar(exercicioVisivel(), modeloVisivel()->campo(coluna));
        atualizar(0);
    });
}

void TFRelacionar::BitRelacionarClick()
{
    desktop::tratarEvento(this, [this] {
        m_logica->relacionarAutomatico(exercicioVisivel());
        atualizar(0);
    });
}

void TFRelacionar::BitSalvarClick()
{
    desktop::tratarEvento(this, [this] {
        m_logica->gravar(exercicioVisivel());
        atualizar(0);
    });
}

// Export and import both target the set of the visible year together with the logic's list; the
// grid is repainted afterwards in both cases.
void TFRelacionar::BntExportarClick()
{
    desktop::tratarEvento(this, [this] {
        relacionamento::exportar(relacionamento::destino(m_logica->conjunto(exercicioVisivel()), m_logica->lista()));
        atualizar(0);
    });
}

void TFRelacionar::BntImportarClick()
{
    desktop::tratarEvento(this, [this] {
        relacionamento::importar(relacionamento::destino(m_logica->conjunto(exercicioVisivel()), m_logica->lista()));
        atualizar(0);
    });
}

void TFRelacionar::BitImprimirClick()
{
    desktop::tratarEvento(this, [this] {
        using relatorios::PaginaRelacionamento;
        const relacionamento::Tipo tipo = m_logica->tipo();
        const PaginaRelacionamento pagina = tipo == relacionamento::Tipo::Receita ? PaginaRelacionamento::Receita
                                            : tipo == relacionamento::Tipo::Despesa ? PaginaRelacionamento::Despesa
                                                                                    : PaginaRelacionamento::Deducao;
        const ds::Table &linhas = m_logica->conjunto(exercicioVisivel()).tabela();
        // The year of the tab printed: the next year's tab prints the next year.
        relatorios::Entidade entidade = relatorios::entidadeDoModulo(m_logica->dm());
        // The printed year is the module's year plus one on the following year's sub-tab, so "10"
        // would print as "11".
        if (exercicioVisivel() == Exercicio::Seguinte)
            entidade.exercicio = QString::number(entidade.exercicio.toInt() + 1);
        desktop::TfrmPreviaRelatorio previa(relatorios::RelRelacionamento(pagina, linhas, entidade), {}, this);
        previa.exec();
    });
}

// m_fechando makes fechar run only once per close; once it has succeeded, later calls go straight
// to QDialog::done. fecha starts false, so an error that tratarEvento catches counts as a failed
// close.
void TFRelacionar::done(int resultado)
{
    if (!m_fechando) {
        m_fechando = true;
        // An error escaping the save keeps the window open too.
        bool fecha = false;
        desktop::tratarEvento(this, [this, &fecha] { fecha = m_logica->fechar(exercicioVisivel()); });
        if (!fecha) {
            // The save failed: its changes stay pending in the open window.
            m_fechando = false;
            atualizarStatus();
            return;
        }
    }
    QDialog::done(resultado);
}

// The position comes from customContextMenuRequested in viewport coordinates, so it is mapped from
// the viewport to place the menu under the cursor.
void TFRelacionar::mostrarMenu(const QPoint &onde)
{
    QMenu menu(this);
    QAction *campo = menu.addAction(QStringLiteral("Limpar Campo [SIOPE]"));
    menu.addSeparator();
    QAction *todos = menu.addAction(QStringLiteral("Limpar Todos [SIOPE]"));
    QAction *escolhida = menu.exec(gradeVisivel()->viewport()->mapToGlobal(onde));
    if (escolhida == campo)
        LimparCampo1Click();
    else if (escolhida == todos)
        LimparTodos1Click();
}

// Only key presses on the visible grid are taken: F2, or a single digit typed without Ctrl or Alt,
// opens the picker and consumes the key. Every other event goes on to QDialog.
bool TFRelacionar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == gradeVisivel()) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_F2) {
            gradeKeyF2();
            return true;
        }
        // A code typed on the grid opens the picker on that code (instead
        // of the grid jumping to a row that starts with it).
        const QString texto = tecla->text();
        const bool semModificador = !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (semModificador && texto.size() == 1 && texto.at(0).isDigit()) {
            gradeKeyF2(texto);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
