/*
 * Lists the problems of the check-only run in a tree. There is one top-level group per kind that
 * has any problems. Its first child is the line telling how to fix it, followed by one child per
 * problem. Each row stores its kind in an item data role, and problem rows also store the year and
 * row of the place to fix. corrigir reads these to open the fixing window through the window port;
 * atualizar then checks again and rebuilds the tree. The label under the tree follows the current
 * item.
 */
#include "desktop/Pendencias.h"

#include "desktop/Eventos.h"
#include "desktop/TamanhoJanela.h"
#include "platform/ui/WaitScope.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Roles on column 0 of each item. The kind is set on every row, group and fix line included.
constexpr int PapelTipo = Qt::UserRole + 1;
constexpr int PapelSeguinte = Qt::UserRole + 2; // a problem row: its year
constexpr int PapelLinha = Qt::UserRole + 3;    // and its row (ficha or code)

} // namespace

TfrmPendencias::TfrmPendencias(Verificar verificar, QWidget *parent)
    : QDialog(parent), m_verificar(std::move(verificar))
{
    setObjectName(QStringLiteral("frmPendencias"));
    setWindowTitle(QStringLiteral("Pendências da Geração"));
    desktop::ajustarATela(this, QSize(980, 560));

    lblResumo = new QLabel(this);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);

    lstPendencias = new QTreeWidget(this);
    lstPendencias->setObjectName(QStringLiteral("lstPendencias"));
    lstPendencias->setHeaderLabels({QStringLiteral("Pendência"), QStringLiteral("Exercício"),
                                    QStringLiteral("Ficha"), QStringLiteral("Código"),
                                    QStringLiteral("Detalhe")});
    lstPendencias->setRootIsDecorated(true);
    lstPendencias->setUniformRowHeights(true);
    // Group titles and the line that says how to fix span the whole row.
    lstPendencias->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first column keeps the width set below and can be dragged. The other columns fit their
    // contents, and the last one takes the rest of the row.
    lstPendencias->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    lstPendencias->header()->setStretchLastSection(true);
    lstPendencias->setColumnWidth(0, 380);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *verificarDeNovo =
        botoes->addButton(QStringLiteral("&Verificar de Novo"), QDialogButtonBox::ActionRole);
    verificarDeNovo->setAutoDefault(false);
    verificarDeNovo->setObjectName(QStringLiteral("btnVerificar"));
    QPushButton *fechar =
        botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));

    lblDetalhe = new QLabel(this);
    lblDetalhe->setObjectName(QStringLiteral("lblDetalhe"));
    lblDetalhe->setWordWrap(true);
    lblDetalhe->setTextFormat(Qt::PlainText);
    lblDetalhe->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblDetalhe->setFrameShape(QFrame::StyledPanel);
    // Leaves room for three lines plus padding, so the detail box keeps its height when it is
    // empty or short.
    lblDetalhe->setMinimumHeight(lblDetalhe->fontMetrics().lineSpacing() * 3 + 8);
    lblDetalhe->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblResumo);
    layout->addWidget(lstPendencias, 1);
    layout->addWidget(lblDetalhe);
    layout->addWidget(new QLabel(
        QStringLiteral("Clique duas vezes numa pendência (ou tecle Enter) para abrir a janela que a corrige."),
        this));
    layout->addWidget(botoes);

    // The constructor does not run the check: the list stays empty until the caller or this button
    // calls atualizar.
    connect(verificarDeNovo, &QPushButton::clicked, this, [this, verificarDeNovo] {
        desktop::tratarEvento(verificarDeNovo, [this] { atualizar(); });
    });
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-click and Enter both reach corrigir inside tratarEvento.
    connect(lstPendencias, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        desktop::tratarEvento(lstPendencias, [this, item] { corrigir(item); });
    });
    connect(lstPendencias, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual) { mostrarDetalhe(atual); });
    lstPendencias->installEventFilter(this);
}

void TfrmPendencias::mostrarDetalhe(const QTreeWidgetItem *item)
{
    if (!item) {
        lblDetalhe->clear();
        return;
    }
    // A problem: each column with its title; a group or its fix line: the text.
    if (item->columnCount() <= 1 || !item->parent() || item->parent()->child(0) == item) {
        lblDetalhe->setText(item->text(0));
        return;
    }
    QStringList linhas;
    for (int coluna = 0; coluna < item->columnCount(); ++coluna)
        if (!item->text(coluna).isEmpty())
            linhas << lstPendencias->headerItem()->text(coluna) + QStringLiteral(": ") + item->text(coluna);
    lblDetalhe->setText(linhas.join(QLatin1Char('\n')));
}

void TfrmPendencias::atualizar()
{
    QList<geracao::Pendencia> pendencias;
    {
        // The check reads for seconds on a large installation: the windows
        // keep painting meanwhile.
        const ui::WaitScope espera;
        pendencias = espera.runCancellable(m_verificar, QStringLiteral("Verificação de pendências cancelada."));
    }

    lstPendencias->clear();
    // Groups follow the order of tiposPendencia, not the order in which the problems were found. A
    // kind with no problems gets no group.
    for (const geracao::TipoPendencia tipo : geracao::tiposPendencia()) {
        QList<const geracao::Pendencia *> doTipo;
        // The pointers stay valid because pendencias is not changed while the tree is built.
        for (const geracao::Pendencia &p : pendencias)
            if (p.tipo == tipo)
                doTipo.append(&p);
        if (doTipo.isEmpty())
            continue;
        const geracao::Correcao c = geracao::correcaoDe(tipo);
        // Example: three problems of one kind give the title "grupo (3)".
        auto *grupo =
            new QTreeWidgetItem(lstPendencias, {c.grupo + QStringLiteral(" (") +
                                                QString::number(doTipo.size()) + QLatin1Char(')')});
        // A kind that does not block generation is marked only by this tooltip.
        if (!geracao::impedeGeracao(tipo))
            grupo->setToolTip(0, QStringLiteral("Aviso: não impede a geração."));
        grupo->setData(0, PapelTipo, int(tipo));
        grupo->setFirstColumnSpanned(true);
        QFont negrito = grupo->font(0);
        negrito.setBold(true);
        grupo->setFont(0, negrito);
        // In the window, the menu entry only: the command line is the terminal's.
        const QString comoCorrigir = c.textoNoMenu();
        auto *como = new QTreeWidgetItem(grupo, {comoCorrigir});
        como->setToolTip(0, comoCorrigir);
        // The fix line carries the kind so corrigir works on it too. It has no year or row, so it
        // opens the window without a place.
        como->setData(0, PapelTipo, int(tipo));
        como->setFirstColumnSpanned(true);
        como->setForeground(0, QColor(0x24, 0x60, 0x3a));
        for (const geracao::Pendencia *p : doTipo) {
            // Falls back to the code when the problem has no description.
            const QString texto = p->descricao.isEmpty() ? p->codigo : p->descricao;
            auto *item =
                new QTreeWidgetItem(grupo, {texto, p->exercicio, p->ficha, p->codigo, p->detalhe});
            item->setData(0, PapelTipo, int(tipo));
            const ui::FixPlace lugar = geracao::lugarDe(*p);
            item->setData(0, PapelSeguinte, lugar.nextYear);
            item->setData(0, PapelLinha, lugar.row);
            // A narrow column cuts its text: the whole text on hover.
            for (int coluna = 0; coluna < item->columnCount(); ++coluna)
                item->setToolTip(coluna, item->text(coluna));
        }
        grupo->setExpanded(true);
    }
    lblResumo->setText(geracao::resumoPendencias(pendencias));
    // The keyboard starts on the first problem, its detail shown.
    if (QTreeWidgetItem *grupo = lstPendencias->topLevelItem(0))
        lstPendencias->setCurrentItem(grupo->childCount() > 1 ? grupo->child(1) : grupo);
    lstPendencias->setFocus(Qt::OtherFocusReason);
}

void TfrmPendencias::corrigir(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Every row, whether group, fix line or problem, has the kind in PapelTipo.
    const auto tipo = geracao::TipoPendencia(item->data(0, PapelTipo).toInt());
    const geracao::Correcao c = geracao::correcaoDe(tipo);
    ui::WindowPort *janelas = ui::ports().windows;
    // With no fixing window for the kind, or no window port, the user is shown the menu entry
    // instead, and the list is not checked again.
    if (!c.janela || !janelas) {
        ui::ports().messages->inform(c.textoNoMenu());
        return;
    }
    // Only problem rows set PapelLinha. Groups and fix lines leave it invalid and open the window
    // without a place.
    if (item->data(0, PapelLinha).isValid())
        janelas->openModalAt(*c.janela, {item->data(0, PapelSeguinte).toBool(),
                                         item->data(0, PapelLinha).toString()});
    else
        janelas->openModal(*c.janela);
    // Checks again once the modal window has closed, so fixed problems drop off the list.
    atualizar();
}

bool TfrmPendencias::eventFilter(QObject *watched, QEvent *event)
{
    // Enter acts on the current item, which may also be a group or a fix line. Other keys pass
    // through.
    if (watched == lstPendencias && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            QTreeWidgetItem *item = lstPendencias->currentItem();
            desktop::tratarEvento(lstPendencias, [this, item] { corrigir(item); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
