/*
 * Finds a column by name, ignoring letter case, and reads one cell of a given row through that
 * lookup.
 */
#include "platform/firebird/ResultSet.h"

#include "platform/firebird/EngineError.h"

namespace fb {

int ResultSet::columnIndex(const QString &name) const
{
    // With duplicate names, the first matching column wins.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ResultSet::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw UsageError(QStringLiteral("Unknown column: ") + column);
    // Only the column name is checked here; the row index goes to rows.at as given.
    return rows.at(row).at(c);
}

} // namespace fb
