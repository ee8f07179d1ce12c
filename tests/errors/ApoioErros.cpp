/*
 * Test support for message-box checks: it builds expected boxes, compares them with what a
 * scripted recorder captured, and sets up a throwaway installation folder. PortasGravadas swaps
 * the UI ports for the recorder and puts the old ones back when it is destroyed. Instalacao writes
 * TAVU.INI, points the config at its folder and, if asked, creates a database with sample tables
 * and rows; clearing the folder in its destructor means its lifetime bounds the test.
 */
#include "ApoioErros.h"

#include "config/Locais.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace testeerros {

Caixa informacao(const QString &texto, const QString &titulo)
{
    return {titulo, texto, ui::Icon::Information, true};
}

Caixa aviso(const QString &texto)
{
    return {QStringLiteral("Atenção"), texto, ui::Icon::Warning, true};
}

// Unlike informacao and aviso, error boxes are built with the final flag false.
Caixa erro(const QString &texto)
{
    return {QStringLiteral("Erro"), texto, ui::Icon::Error, false};
}

// Count and order must match exactly; each recorded box must also carry only an Ok button, which
// expected entries don't state.
void conferir(const ui::ScriptedMessages &mensagens, const QList<Caixa> &esperadas)
{
    const QList<ui::MessageBox> &caixas = mensagens.boxes();
    QCOMPARE(caixas.size(), esperadas.size());
    for (qsizetype i = 0; i < caixas.size(); ++i) {
        QCOMPARE(caixas[i].text, esperadas[i].text);
        QCOMPARE(caixas[i].caption, esperadas[i].caption);
        QCOMPARE(caixas[i].icon, esperadas[i].icon);
        QCOMPARE(caixas[i].ownedByWindow, esperadas[i].ownedByWindow);
        QCOMPARE(caixas[i].buttons, QList<ui::Button>{ui::Button::Ok});
    }
}

// The previous ports are captured first so the destructor can reinstall them.
PortasGravadas::PortasGravadas() : m_anteriores(ui::ports())
{
    // Messages go to the recorder, the second port is null and the earlier wait port is kept.
    ui::installPorts({&mensagens, nullptr, m_anteriores.wait});
}

PortasGravadas::~PortasGravadas()
{
    ui::installPorts(m_anteriores);
}

Instalacao::Instalacao(bool comBanco, const QString &servidor) : m_servidor(servidor)
{
    // The trailing slash lets readers of Caminho_Base_Dados append file names directly.
    const QString base = m_pasta.path() + QLatin1Char('/');
    QFile ini(m_pasta.file(QStringLiteral("TAVU.INI")));
    if (!ini.open(QIODevice::WriteOnly))
        qFatal("TAVU.INI não pôde ser criado");
    ini.write("[TAVU]\r\nAno=2017\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + base.toUtf8()
              + "\r\nServidor=" + servidor.toUtf8() + "\r\n");
    ini.close();
    config::definirPastaPrograma(m_pasta.path());
    if (!comBanco)
        return;

    // The embedded engine creates the file and lets it go before a server
    // opens it (the suite's user may not create databases on the server).
    QDir(m_pasta.path()).mkpath(QStringLiteral("ARQ2017"));
    fb::ConnectionParams local = parametros();
    local.database = arquivoBanco();
    fb::Connection c;
    c.createDatabase(local);
    c.executeImmediate(QStringLiteral(
        "CREATE TABLE CONFIG_TAVU (MODULO VARCHAR(20), PARAMETRO VARCHAR(40), VALOR VARCHAR(100))"));
    c.executeImmediate(QStringLiteral("CREATE TABLE CADCLI (EST CHAR(2), MEXER CHAR(4), "
                                      "BLOQBANCO CHAR(1), BLOQNOME VARCHAR(60), BLOQMSG VARCHAR(200))"));
    c.executeImmediate(QStringLiteral("CREATE TABLE PAI (ID INTEGER NOT NULL, NOME VARCHAR(20), "
                                      "CONSTRAINT PK_PAI PRIMARY KEY (ID))"));
    c.executeImmediate(QStringLiteral("CREATE TABLE FILHO (ID INTEGER NOT NULL, PAI INTEGER, "
                                      "CONSTRAINT PK_FILHO PRIMARY KEY (ID), "
                                      "CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID))"));
    c.close();
    // These inserts reopen through parametros(), so they reach the server when one is configured.
    executar(QStringLiteral("INSERT INTO CADCLI (EST, MEXER, BLOQBANCO) VALUES ('SP', '2017', 'N')"));
    executar(QStringLiteral("INSERT INTO PAI (ID, NOME) VALUES (1, 'UM')"));
}

Instalacao::~Instalacao()
{
    config::definirPastaPrograma({});
}

QString Instalacao::arquivoBanco() const
{
    return m_pasta.file(QStringLiteral("ARQ2017/TAVU2017.FDB"));
}

fb::ConnectionParams Instalacao::parametros() const
{
    fb::ConnectionParams p;
    // An empty server gives the bare file path; server "srv" gives "srv:" followed by that path.
    p.database = m_servidor.isEmpty() ? arquivoBanco() : m_servidor + QLatin1Char(':') + arquivoBanco();
    p.user = config::usuarioBanco();
    p.password = config::senhaBanco();
    return p;
}

void Instalacao::executar(const QString &sql)
{
    fb::Connection c;
    c.open(parametros());
    c.execute(sql);
    c.close();
}

// Builds a fixed database address with the configured credentials, independent of any Instalacao.
fb::ConnectionParams semServidor()
{
    fb::ConnectionParams p;
    p.database = QStringLiteral("localhost/3051:/tmp/siope-sem-servidor.fdb");
    p.user = config::usuarioBanco();
    p.password = config::senhaBanco();
    return p;
}

} // namespace testeerros
