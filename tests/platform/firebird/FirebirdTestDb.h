#pragma once

// A small schema of people and their children, created in a fresh database,
// shared by the access-layer tests.

#include "platform/firebird/Connection.h"
#include "support/TempFolder.h"

namespace fbtest {

inline fb::ConnectionParams params(const QString &database, const QString &charset = {})
{
    fb::ConnectionParams p;
    p.database = database;
    p.user = QStringLiteral("PKXLEXW5");
    p.password = QStringLiteral("mobr");
    p.role = QStringLiteral("RoleName");
    p.charset = charset;
    return p;
}

// "localhost:/tmp/.../x.fdb" when a test server runs, empty otherwise.
inline QString serverLocation(const QString &path)
{
    const QString server = testsupport::testServer();
    return server.isEmpty() ? QString() : server + u':' + path;
}

inline void createSchema(fb::Connection &c)
{
    c.executeImmediate(QStringLiteral(
        "CREATE TABLE PESSOA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), SIGLA CHAR(5), "
        "NASC DATE, CRIADO TIMESTAMP, VALOR NUMERIC(15,2), TAXA DOUBLE PRECISION, "
        "OBS BLOB SUB_TYPE TEXT, FOTO BLOB SUB_TYPE BINARY)"));
    c.executeImmediate(QStringLiteral(
        "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PESSOA INTEGER NOT NULL, "
        "CONSTRAINT FK_FILHO_PESSOA FOREIGN KEY (PESSOA) REFERENCES PESSOA (ID))"));
}

// Creates a database with the schema at `location`, leaving `c` open on it.
inline void createDatabase(fb::Connection &c, const QString &location, const QString &charset = {})
{
    c.createDatabase(params(location, charset));
    createSchema(c);
}

} // namespace fbtest
