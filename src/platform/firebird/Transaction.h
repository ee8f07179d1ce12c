#pragma once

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

} // namespace fb
