#pragma once

#include <functional>

namespace fb {

class Connection;

// A transaction on the connection for the life of the object, started
// unless one is open already: what is not committed is rolled back when
// the object goes (also after a failure).
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Connection &m_connection;
    bool m_ended = false;
};

// Called by every Transaction::commit just before the commit is sent (a
// program's point of no return, e.g. where a stop is no longer heeded); it
// may throw to keep the commit from being sent, and the transaction then
// rolls back. None by default.
void setBeforeCommit(std::function<void()> gate);

} // namespace fb
