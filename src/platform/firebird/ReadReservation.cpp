#include "platform/firebird/ReadReservation.h"

namespace fb {

ReadReservation::ReadReservation(const ConnectionParams &params, const QStringList &tables)
{
    m_connection.open(params);
    const ResultSet existentes = m_connection.query(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
        "WHERE RDB$VIEW_BLR IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (const QList<QVariant> &row : existentes.rows) {
        const QString name = row.value(0).toString();
        if (tables.contains(name, Qt::CaseInsensitive))
            m_tables << name;
    }
    if (!m_tables.isEmpty())
        m_connection.startProtectedRead(m_tables);
}

ReadReservation::~ReadReservation()
{
    m_connection.close(); // rolls the reservation back: nothing was written
}

} // namespace fb
