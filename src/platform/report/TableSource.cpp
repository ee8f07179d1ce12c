/*
 * Serves report rows from the ds::Table it holds; a table that is not open counts as having no
 * rows.
 */
#include "platform/report/TableSource.h"

namespace report {

TableSource::TableSource(ds::Table table) : m_table(std::move(table))
{
}

int TableSource::rowCount() const
{
    return m_table.isOpen() ? m_table.rowCount() : 0;
}

QVariant TableSource::value(int row, const QString &field) const
{
    return m_table.value(row, field);
}

} // namespace report
