/*
 * Runs the chart-of-accounts service's statements with the caller's named parameters.
 * ConsultaPCASP goes through the data module's shared DspPcasp and CdsPCasp pair on ConexaoPCASP.
 * ConsultaPrincipal builds a provider on Conexao for each call.
 */
#include "data/PCASPDataTavu.h"

#include "data/BaseDados.h"
#include "platform/dataset/Provider.h"

namespace {

void aplicaParametros(ds::Provider &provider, const fb::Params &params)
{
    // Cleared first so that parameters of an earlier statement on the shared provider do not carry
    // over.
    provider.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        provider.setParam(it.key(), it.value());
}

} // namespace

TPCASPDataTavu::TPCASPDataTavu(Tdm &dm) : m_dm(dm) {}

ds::Table TPCASPDataTavu::ConsultaPCASP(const QString &sql, const fb::Params &params)
{
    // The service holds no connection between questions.
    struct Fechamento
    {
        Tdm &dm;
        // Runs on return and on exception; the return value is built from CdsPCasp before locals
        // are destroyed.
        ~Fechamento()
        {
            dm.CdsPCasp.close();
            dm.ConexaoPCASP.close();
        }
    } fechamento{m_dm};

    // Closed before the command text changes, in case an earlier open was left behind.
    m_dm.CdsPCasp.close();
    m_dm.DspPcasp.setCommandText(sql);
    aplicaParametros(m_dm.DspPcasp, params);
    m_dm.DspPcasp.open(m_dm.CdsPCasp);
    return m_dm.CdsPCasp;
}

ds::Table TPCASPDataTavu::ConsultaPrincipal(const QString &sql, const fb::Params &params)
{
    ds::Provider provider(m_dm.Conexao);
    provider.setCommandText(sql);
    aplicaParametros(provider, params);
    return provider.open();
}
