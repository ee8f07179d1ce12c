#pragma once

#include "platform/firebird/Connection.h"

#include <QStringList>

namespace fb {

// Keeps the tables that a long read relies on from changing while it runs,
// whatever connection the read uses (its own, one that reads ahead on
// another thread, read-committed transactions of each statement): on a
// connection of its own to the same database, a transaction reserves them
// for protected read. Others read them freely; a transaction of any
// attachment, on any workstation, that writes one of them waits until the
// reservation ends, and the reservation waits for one that was writing.
// Tables the database does not have are left out.
class ReadReservation
{
public:
    ReadReservation(const ConnectionParams &params, const QStringList &tables);
    ~ReadReservation();
    ReadReservation(const ReadReservation &) = delete;
    ReadReservation &operator=(const ReadReservation &) = delete;

    const QStringList &tables() const { return m_tables; }

private:
    Connection m_connection;
    QStringList m_tables;
};

} // namespace fb
