#pragma once

#include "platform/firebird/Connection.h"

// Every transaction that the program starts on a test's database while the
// object lives begins with a busy loop of some twenty seconds (a trigger on
// transaction start; the engine has no sleep), so that a read or a save of
// a window is still running when the test cancels it, whatever statement
// it runs. The test's own connection, opened here, is spared: a context
// variable of its attachment. The trigger goes when the object ends.
class TransacoesLentas
{
public:
    // On the database of the program's connection `programa`, which is
    // closed here and at the end: an attachment keeps the database's
    // triggers it read when it began, so the program's next statement,
    // which connects it again, is slowed, and the first one after the end
    // no more.
    explicit TransacoesLentas(fb::Connection &programa) : m_programa(programa)
    {
        programa.ensureOpen();
        m_teste.open(programa.params());
        m_teste.query(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'TESTE_SEM_ESPERA', '1') "
                                     "FROM RDB$DATABASE"));
        m_teste.executeImmediate(QStringLiteral(
            "CREATE TRIGGER TESTE_TRANSACAO_LENTA ACTIVE ON TRANSACTION START POSITION 0 AS\n"
            "DECLARE VARIABLE VOLTA_DE_ESPERA BIGINT = 0;\n"
            "BEGIN\n"
            "  IF (RDB$GET_CONTEXT('USER_SESSION', 'TESTE_SEM_ESPERA') IS NULL) THEN\n"
            "    WHILE (VOLTA_DE_ESPERA < 200000000) DO VOLTA_DE_ESPERA = VOLTA_DE_ESPERA + 1;\n"
            "END"));
        programa.close();
    }
    ~TransacoesLentas()
    {
        m_teste.executeImmediate(QStringLiteral("DROP TRIGGER TESTE_TRANSACAO_LENTA"));
        m_programa.close();
    }
    TransacoesLentas(const TransacoesLentas &) = delete;
    TransacoesLentas &operator=(const TransacoesLentas &) = delete;

    // A connection of the test to the same database, never slowed.
    fb::Connection &conexao() { return m_teste; }

private:
    fb::Connection &m_programa;
    fb::Connection m_teste;
};
