#pragma once

#include "platform/firebird/Connection.h"

#include <QFile>
#include <QString>
#include <QTest>

// A procedure of the sample made slow in a test's database: it begins with
// a busy loop of some twenty seconds (the engine has no sleep), so that a
// statement reading it is still running when the test cancels it. The
// procedure is put back when the object ends.
class ProcedimentoLento
{
public:
    ProcedimentoLento(fb::Connection &conexao, const QString &nome)
        : m_conexao(conexao), m_original(textoNaAmostra(nome))
    {
        QString lento = m_original;
        const int corpo = lento.indexOf(QLatin1String("\nAS\n")) + 4;
        lento.insert(corpo, QStringLiteral("DECLARE VARIABLE VOLTA_DE_ESPERA BIGINT = 0;\n"));
        const int inicio = lento.indexOf(QLatin1String("BEGIN\n"), corpo) + 6;
        lento.insert(inicio, QStringLiteral("  WHILE (VOLTA_DE_ESPERA < 200000000) DO VOLTA_DE_ESPERA = VOLTA_DE_ESPERA + 1;\n"));
        m_conexao.executeImmediate(lento);
    }
    ~ProcedimentoLento() { m_conexao.executeImmediate(m_original); }
    ProcedimentoLento(const ProcedimentoLento &) = delete;
    ProcedimentoLento &operator=(const ProcedimentoLento &) = delete;

private:
    // "CREATE OR ALTER PROCEDURE <nome> ... END" as the sample's script has it.
    static QString textoNaAmostra(const QString &nome)
    {
        QFile script(qEnvironmentVariable("SIOPE_SAMPLE_DIR") + QStringLiteral("/procedimentos.sql"));
        if (!script.open(QIODevice::ReadOnly))
            qFatal("procedimentos.sql da amostra não encontrado");
        const QString texto = QString::fromUtf8(script.readAll());
        const int de = texto.indexOf(QStringLiteral("CREATE OR ALTER PROCEDURE ") + nome + u' ');
        const int ate = texto.indexOf(QLatin1String("\nEND^"), de);
        if (de < 0 || ate < 0)
            qFatal("procedimento %s não encontrado na amostra", qPrintable(nome));
        return texto.mid(de, ate - de + 4);
    }

    fb::Connection &m_conexao;
    QString m_original;
};
