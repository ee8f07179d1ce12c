/*
 * Builds a read-only preview dialog for a table. It has a bold italic title, the entity name in
 * bold, a row-selecting grid and a single Fechar button. The grid shows the table the dialog holds
 * through a ModeloTabela, using the given columns, and Fechar rejects the dialog.
 */
#include "desktop/PreviaLista.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace desktop {

PreviaLista::PreviaLista(const QString &titulo, const QString &entidade, ds::Table tabela,
                         QList<ModeloTabela::Coluna> colunas, QWidget *parent)
    : QDialog(parent), m_tabela(std::move(tabela))
{
    // Finds the position of the DESCRICAO column before colunas is moved into the model. It stays
    // -1 when no column has that field, and with duplicates the last match wins.
    int descricao = -1;
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas.at(i).campo == QLatin1String("DESCRICAO"))
            descricao = i;

    setObjectName(QStringLiteral("PreviaLista"));
    setWindowTitle(titulo);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    lblTitulo = new QLabel(titulo, this);
    QFont f = lblTitulo->font();
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    lblTitulo->setFont(f);
    lblEntidade = new QLabel(entidade, this);
    QFont fe = lblEntidade->font();
    fe.setBold(true);
    lblEntidade->setFont(fe);

    grade = new QTableView(this);
    grade->setModel(new ModeloTabela(m_tabela, std::move(colunas), grade));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setAlternatingRowColors(true);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->horizontalHeader()->setStretchLastSection(false);
    // Columns are first sized to their contents. Since the last section does not stretch, only the
    // DESCRICAO column, when present, takes up the remaining width.
    grade->resizeColumnsToContents();
    if (descricao >= 0)
        grade->horizontalHeader()->setSectionResizeMode(descricao, QHeaderView::Stretch);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblEntidade);
    layout->addWidget(grade);
    layout->addWidget(botoes);
    resize(900, 500);
}

} // namespace desktop
