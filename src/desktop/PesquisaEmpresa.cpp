/*
 * Chooses an entity from TABEMPRESA. Each showing runs the query through the provider into the
 * client table, resets the grid model over that table and selects the first row. After the dialog
 * closes, callers read the choice through empresa() and nome(), which read the table at the grid's
 * current row. A delegate paints each row's background from corDaLinha before the text is drawn.
 */
#include "desktop/PesquisaEmpresa.h"

#include "desktop/Eventos.h"
#include "desktop/ModeloTabela.h"
#include "data/BaseDados.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Zebra rows, and the selected or focused cell in amber.
class DelegadoLinhas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // row + 1 numbers the rows from 1, so the first row counts as odd.
        painter->fillRect(option.rect, TFrmPesquisaEmpresa::corDaLinha(index.row() + 1, option.state));
        QStyleOptionViewItem opcao(option);
        // Clearing the selection and focus states and forcing black text keeps the background just
        // filled, instead of letting the style draw its highlight over it.
        opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opcao.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, opcao, index);
    }
};

} // namespace

// Ordered by name, so row 0, the row selected on show, is the first name alphabetically.
const QString TFrmPesquisaEmpresa::SQL_LOC_EMPRESA =
    QStringLiteral("select EMPRESA, NOME, CODAUDESP \r\nfrom TABEMPRESA \r\norder by NOME");

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(Tdm &dm, QWidget *parent)
    : QDialog(parent), dspLocEmpresa(dm.Conexao)
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    resize(512, 297);
    cdsLocEmpresa.setName(QStringLiteral("cdsLocEmpresa"));
    dspLocEmpresa.setCommandText(SQL_LOC_EMPRESA);

    // The model reads cdsLocEmpresa in place, so it must be reset after the table is opened.
    m_modelo = new desktop::ModeloTabela(
        cdsLocEmpresa, {{QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA")}, {QStringLiteral("NOME"), QStringLiteral("NOME")}},
        this);
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setModel(m_modelo);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setItemDelegate(new DelegadoLinhas(gridpesquisa));
    gridpesquisa->verticalHeader()->hide();
    gridpesquisa->verticalHeader()->setDefaultSectionSize(20);
    gridpesquisa->setColumnWidth(1, 413);
    gridpesquisa->horizontalHeader()->setStretchLastSection(true);
    gridpesquisa->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: white; font-family: Arial; font-weight: bold; padding: 2px;"
        " border: 0px; border-right: 1px solid #1c4a2a;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a9a6a, stop:1 #24603a); }"));
    // btnOk is assigned below. The lambda reads it only when a double-click arrives, after
    // construction.
    connect(gridpesquisa, &QTableView::doubleClicked, this, [this] { btnOk->click(); });

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn1 = new QPushButton(QStringLiteral("&Cancela"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gridpesquisa);
    layout->addLayout(botoes);
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    // Closes the client table before the members are destroyed.
    cdsLocEmpresa.close();
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Opening the query on each show reloads the entity list, so changes since the last showing
    // appear.
    desktop::tratarEvento(this, [this] {
        dspLocEmpresa.open(cdsLocEmpresa);
        m_modelo->recarregar();
        if (m_modelo->rowCount() > 0)
            gridpesquisa->selectRow(0);
        gridpesquisa->setFocus();
    });
}

QString TFrmPesquisaEmpresa::coluna(const QString &campo) const
{
    const QModelIndex atual = gridpesquisa->currentIndex();
    // Returns an empty string when no row is current, when the table is closed (as before the
    // first showing) or when the grid's row is past the table's end.
    if (!atual.isValid() || !cdsLocEmpresa.isOpen() || atual.row() >= cdsLocEmpresa.rowCount())
        return {};
    return cdsLocEmpresa.text(atual.row(), campo);
}

QString TFrmPesquisaEmpresa::empresa() const
{
    return coluna(QStringLiteral("EMPRESA"));
}

QString TFrmPesquisaEmpresa::nome() const
{
    return coluna(QStringLiteral("NOME"));
}

QColor TFrmPesquisaEmpresa::corDaLinha(int numeroDaLinha, QStyle::State estado)
{
    // Example: rows 1, 2, 3 alternate between (239,239,230), (247,247,239) and (239,239,230). A
    // selected or focused cell is amber whatever its row.
    if (estado & (QStyle::State_Selected | QStyle::State_HasFocus))
        return QColor(247, 222, 156);
    return numeroDaLinha % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
}
