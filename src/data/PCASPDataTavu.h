#pragma once

#include "accounting_service/uIPCASP.h"

class Tdm;

// The chart-of-accounts service's data access for this module: the
// reference chart database through the data module's ConexaoPCASP chain,
// the entity's database through its main connection Conexao.
class TPCASPDataTavu : public IPCASPDataAccess
{
public:
    explicit TPCASPDataTavu(Tdm &dm);

    // ConexaoPCASP is connected only for the statement: it is disconnected
    // afterwards, also when the statement fails.
    ds::Table ConsultaPCASP(const QString &sql, const fb::Params &params) override;
    ds::Table ConsultaPrincipal(const QString &sql, const fb::Params &params) override;

private:
    Tdm &m_dm;
};
