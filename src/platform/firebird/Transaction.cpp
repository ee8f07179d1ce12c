/*
 * Scopes a transaction on a connection: one is started when none is open, commit passes an
 * optional process-wide gate first, and the destructor rolls back whatever was not ended.
 */
#include "platform/firebird/Transaction.h"

#include "platform/firebird/Connection.h"

namespace fb {

namespace {

std::function<void()> &beforeCommit()
{
    static std::function<void()> gate;
    return gate;
}

} // namespace

void setBeforeCommit(std::function<void()> gate)
{
    beforeCommit() = std::move(gate);
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.ensureOpen();
    if (!m_connection.inTransaction())
        m_connection.startTransaction();
}

Transaction::~Transaction()
{
    if (m_ended)
        return;
    try {
        rollback();
    } catch (...) {
        // Already failing: the first error is the one the user sees.
    }
}

void Transaction::commit()
{
    // A gate that throws leaves m_ended false, so the destructor rolls back.
    if (beforeCommit())
        beforeCommit()();
    // Set before the engine commit, so a commit that throws is not followed by a rollback from the
    // destructor.
    m_ended = true;
    m_connection.commit();
}

void Transaction::rollback()
{
    m_ended = true;
    if (m_connection.inTransaction())
        m_connection.rollback();
}

} // namespace fb
