#include "platform/firebird/ReadReservation.h"

#include "platform/firebird/EngineError.h"

#include <ibase.h>

namespace fb {

namespace {

// The tables of `wanted` that the database has.
QStringList existing(Connection &connection, const QStringList &wanted)
{
    QStringList found;
    const ResultSet tables = connection.query(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
        "WHERE RDB$VIEW_BLR IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (const QList<QVariant> &row : tables.rows) {
        const QString name = row.value(0).toString();
        if (wanted.contains(name, Qt::CaseInsensitive))
            found << name;
    }
    return found;
}

} // namespace

ReadReservation::ReadReservation(const ConnectionParams &params, const QStringList &tables)
{
    m_connection.open(params);
    m_tables = tables;
    try {
        // Usually every table is there: no statement before the reservation.
        m_connection.startProtectedRead(m_tables);
        return;
    } catch (const EngineError &e) {
        if (e.has(isc_lock_timeout) || isCancelled(e))
            throw;
    }
    m_tables = existing(m_connection, tables);
    if (!m_tables.isEmpty())
        m_connection.startProtectedRead(m_tables);
}

ReadReservation::~ReadReservation()
{
    m_connection.close(); // rolls the reservation back: nothing was written
}

} // namespace fb
