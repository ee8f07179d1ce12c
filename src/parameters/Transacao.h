#pragma once

namespace fb {
class Connection;
}

namespace parametros {

// A transaction on the connection for the life of the object, started
// unless one is open already: what is not committed is rolled back when
// the object goes (also after a failure).
class Transacao
{
public:
    explicit Transacao(fb::Connection &conexao);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    void commit();
    void rollback();

private:
    fb::Connection &m_conexao;
    bool m_terminada = false;
};

} // namespace parametros
