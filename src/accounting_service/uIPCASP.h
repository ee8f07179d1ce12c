#pragma once

#include "platform/dataset/Table.h"
#include "platform/firebird/Connection.h"

#include <QString>

// How the chart-of-accounts service reaches the databases: its creator
// decides which connections answer. Each call returns the statement's
// complete result (every row, every column with name, type and size).
// Values go in as named parameters (":UF"), never pasted into the text.
class IPCASPDataAccess
{
public:
    virtual ~IPCASPDataAccess() = default;

    // On the reference chart database (TCE_PCASP.FDB).
    virtual ds::Table ConsultaPCASP(const QString &sql, const fb::Params &params) = 0;
    // On the entity's accounting database of the current fiscal year.
    virtual ds::Table ConsultaPrincipal(const QString &sql, const fb::Params &params) = 0;
};

// The state-aware chart-of-accounts service, bound to one entity's state
// and fiscal year. Only the question this module asks is declared.
class IPCASP
{
public:
    virtual ~IPCASP() = default;

    // Condition that keeps own-resource (free) expense, for the table
    // aliased `alias` that has FONCODIGO, FONGRUPO and VINGRUPO. Empty when
    // the state has no built-in rule; otherwise it begins and ends with a
    // blank, so "AND " or "AND NOT" can go right in front of it.
    virtual QString FiltroRecursoProprio(const QString &alias) const = 0;
};
