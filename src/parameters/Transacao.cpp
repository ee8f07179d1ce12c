#include "parameters/Transacao.h"

#include "platform/firebird/Connection.h"

namespace parametros {

Transacao::Transacao(fb::Connection &conexao) : m_conexao(conexao)
{
    m_conexao.ensureOpen();
    if (!m_conexao.inTransaction())
        m_conexao.startTransaction();
}

Transacao::~Transacao()
{
    if (m_terminada)
        return;
    try {
        rollback();
    } catch (...) {
        // Already failing: the first error is the one the user sees.
    }
}

void Transacao::commit()
{
    m_terminada = true;
    m_conexao.commit();
}

void Transacao::rollback()
{
    m_terminada = true;
    if (m_conexao.inTransaction())
        m_conexao.rollback();
}

} // namespace parametros
