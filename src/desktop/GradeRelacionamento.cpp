/*
 * Shows an in-memory ds::Table read-only in a grid. The table is held by reference, so it must
 * outlive the model. Each cell's text comes from the table field named by its column, or from the
 * Calculado function when the table lacks that field. Colours and boldness come from the Pintura
 * function, which is asked once per role. The model does not watch the table, so recarregar must
 * be called after the table changes. prepararGrade makes the view follow the current row into
 * setLinhaAtual, both on navigation and after each reset.
 */
#include "desktop/GradeRelacionamento.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace desktop
{

ModeloGrade::ModeloGrade(const ds::Table &tabela, QList<relacionamento::Coluna> colunas,
                         Pintura pintura, QObject *parent, Calculado calculado)
    : QAbstractTableModel(parent), m_tabela(tabela), m_colunas(std::move(colunas)),
      m_pintura(std::move(pintura)), m_calculado(std::move(calculado))
{
}

int ModeloGrade::rowCount(const QModelIndex &parent) const
{
    // A table that is not open shows no rows at all.
    return parent.isValid() || !m_tabela.isOpen() ? 0 : m_tabela.rowCount();
}

int ModeloGrade::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloGrade::data(const QModelIndex &index, int role) const
{
    // Indexes outside the current rows or columns get an empty variant.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: // a cut text, whole on hover
        // The tooltip repeats the display text so a cut-off cell can be read whole. A column with
        // no matching field asks m_calculado, or shows an empty string when none was given.
        if (m_tabela.fieldIndex(campo(index.column())) >= 0)
            return m_tabela.text(index.row(), campo(index.column()));
        return m_calculado ? m_calculado(index.row(), campo(index.column())) : QString();
    case Qt::BackgroundRole:
        // Pintura is called again for each of the three roles, so it should be cheap and give the
        // same Celula for the same arguments.
        return QBrush(
            QColor::fromRgb(m_pintura(index.row(), index.column(), index.row() == m_atual).fundo));
    case Qt::ForegroundRole:
        return QBrush(
            QColor::fromRgb(m_pintura(index.row(), index.column(), index.row() == m_atual).texto));
    case Qt::FontRole: {
        QFont f;
        f.setBold(m_pintura(index.row(), index.column(), index.row() == m_atual).negrito);
        return f;
    }
    default:
        return {};
    }
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? m_colunas.at(section).titulo : QVariant();
    if (section < 0 || section >= rowCount())
        return {};
    // Row headers show "*" for any row whose state is not Original, and nothing for unchanged
    // rows.
    return m_tabela.rowState(section) == ds::RowState::Original ? QString() : QStringLiteral("*");
}

void ModeloGrade::setLinhaAtual(int linha)
{
    if (linha == m_atual)
        return;
    const int anterior = m_atual;
    m_atual = linha;
    // The old and new current rows are both repainted. For example, going from -1 to 2 emits only
    // for row 2.
    for (int l : {anterior, linha})
        if (l >= 0 && l < rowCount())
            Q_EMIT dataChanged(index(l, 0), index(l, columnCount() - 1));
}

void ModeloGrade::recarregar()
{
    // The reset carries no data of its own. Views simply re-read counts and cells from the table.
    beginResetModel();
    endResetModel();
}

void prepararGrade(QTableView *grade, ModeloGrade *modelo)
{
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons; the arrows move within it.
    grade->setTabKeyNavigation(false);
    // No selection colours: the current row is painted by the model.
    grade->setSelectionMode(QAbstractItemView::NoSelection);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->verticalHeader()->setMinimumWidth(16);
    grade->horizontalHeader()->setSectionsClickable(true);
    grade->horizontalHeader()->setStretchLastSection(true);
    // An invalid current index becomes -1, so no row is painted as current.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo,
                     [modelo](const QModelIndex &atual) {
                         modelo->setLinhaAtual(atual.isValid() ? atual.row() : -1);
                     });
    // After each reset, the view's current index is read back so m_atual follows it, even when the
    // reset changed it without a currentRowChanged signal.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, grade, [grade, modelo] {
        modelo->setLinhaAtual(grade->currentIndex().isValid() ? grade->currentIndex().row() : -1);
    });
}

} // namespace desktop
