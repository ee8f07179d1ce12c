/*
 * A read-only grid model that reads a table it does not own. The model keeps a reference to that
 * table, and recarregar only resets the model so the views ask again. Each column's field is
 * looked up by name on every call. A column whose field the table lacks stays blank. A Float or
 * Money field is shown through formatarValor and right-aligned.
 */
#include "desktop/ModeloTabela.h"

#include "generation/Valores.h"

#include <QLocale>

namespace desktop {

QString formatarValor(const QVariant &valor, const QLocale &locale)
{
    // An invalid or null value shows as an empty cell, not as zero.
    if (!valor.isValid() || valor.isNull())
        return {};
    return geracao::formatarValorImpresso(geracao::centavos(valor), locale);
}

ModeloTabela::ModeloTabela(const ds::Table &tabela, QList<Coluna> colunas, QObject *parent)
    : QAbstractTableModel(parent), m_tabela(tabela), m_colunas(std::move(colunas))
{
}

int ModeloTabela::rowCount(const QModelIndex &parent) const
{
    // A closed table has no rows, so views over a table not yet loaded stay empty.
    return parent.isValid() || !m_tabela.isOpen() ? 0 : m_tabela.rowCount();
}

int ModeloTabela::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

bool ModeloTabela::ehValor(int coluna) const
{
    const int i = m_tabela.fieldIndex(m_colunas.at(coluna).campo);
    if (i < 0)
        return false;
    const ds::FieldType tipo = m_tabela.fields().at(i).type;
    return tipo == ds::FieldType::Float || tipo == ds::FieldType::Money;
}

QVariant ModeloTabela::data(const QModelIndex &index, int role) const
{
    // Guards against indexes left over from before a reset, when the table may have fewer rows.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QString &campo = m_colunas.at(index.column()).campo;
    if (m_tabela.fieldIndex(campo) < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ehValor(index.column()) ? formatarValor(m_tabela.value(index.row(), campo))
                                       : m_tabela.text(index.row(), campo);
    case Qt::TextAlignmentRole:
        return ehValor(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloTabela::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_colunas.at(section).titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ModeloTabela::recarregar()
{
    // No data is held here: the reset only tells the views to read the table again.
    beginResetModel();
    endResetModel();
}

} // namespace desktop
