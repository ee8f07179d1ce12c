/*
 * Builds the main data module and makes it reachable through Tdm::instancia(). The constructor
 * installs the three before-connect handlers, names the tables, and takes the local session lock.
 * Only then does it run the first query, which connects Conexao, and it reads the state and fiscal
 * year from CADCLI to build the PCASP service. A failure anywhere unregisters the module and
 * rethrows. reservarLeitura reserves the listed tables of an open connection for protected reads.
 */
#include "data/BaseDados.h"

#include "accounting_service/uTPCASP.h"
#include "config/Locais.h"
#include "config/TravaInstalacao.h"
#include "data/FiltrosReceita.h"
#include "data/PCASPDataTavu.h"

namespace {
// One slot: the module constructed last replaces the pointer, and a destructor clears it only when
// it still points at itself.
Tdm *g_dm = nullptr;
}

Tdm *Tdm::instancia()
{
    return g_dm;
}

Tdm::Tdm()
    : DSPCliente(Conexao),
      qrAux_Atu(Conexao),
      qrAux_Seg(ConexaoSeg),
      dspqraux1(Conexao),
      dspRECEITAS_ATU(Conexao),
      dspRECEITAS_SEG(ConexaoSeg),
      dspDESPESA_ATU(Conexao),
      dspDESPESA_SEG(ConexaoSeg),
      DspPcasp(ConexaoPCASP),
      dspLogo(Conexao)
{
    // Registered first, so instancia() already returns this module while the constructor runs,
    // inside the handlers it installs included.
    g_dm = this;
    try {
        // The handlers must be in place before the first query, because that query is what
        // connects.
        Conexao.setBeforeConnect(config::ConexaoBeforeConnect);
        ConexaoSeg.setBeforeConnect(config::ConexaoSegBeforeConnect);
        ConexaoPCASP.setBeforeConnect(config::ConexaoPCASPBeforeConnect);

        qrCliente.setName(QStringLiteral("qrCliente"));
        QrAux1.setName(QStringLiteral("QrAux1"));
        cdsRECEITAS_ATU.setName(QStringLiteral("cdsRECEITAS_ATU"));
        cdsRECEITAS_SEG.setName(QStringLiteral("cdsRECEITAS_SEG"));
        cdsDESPESA_ATU.setName(QStringLiteral("cdsDESPESA_ATU"));
        cdsDESPESA_SEG.setName(QStringLiteral("cdsDESPESA_SEG"));
        cdsREC_NAO_RELACIONADA.setName(QStringLiteral("cdsREC_NAO_RELACIONADA"));
        cdsDEP_NAO_RELACIONADA.setName(QStringLiteral("cdsDEP_NAO_RELACIONADA"));
        CdsPCasp.setName(QStringLiteral("CdsPCasp"));
        cdsLogo.setName(QStringLiteral("cdsLogo"));
        DSPCliente.setCommandText(QStringLiteral("SELECT * FROM CADCLI"));
        dspLogo.setCommandText(QStringLiteral("select * from LOGO"));

        // Before the database: where the engine holds it for one process,
        // a second process would be told it does not exist.
        travaLocal = config::travarSessaoLocal();
        // Connects Conexao through its before-connect handler.
        const fb::ResultSet cadcli = Conexao.query(QStringLiteral("select est,mexer from cadcli"));
        QString estado;
        QString exercicio;
        // An empty CADCLI leaves state and year empty, and the service is built with those.
        if (!cadcli.isEmpty()) {
            estado = cadcli.value(0, QStringLiteral("EST")).toString();
            exercicio = cadcli.value(0, QStringLiteral("MEXER")).toString();
        }

        // The data access holds a reference to this module, not a copy.
        auto dataAccess = std::make_shared<TPCASPDataTavu>(*this);
        PCASP_OBJ = std::make_shared<TPCASP>(estado, exercicio, dataAccess);

        // Assigned only once the service exists, so a failure leaves both empty.
        est = estado;
        ANO = exercicio;
    } catch (...) {
        // Cleared before rethrowing, so instancia() never hands out a module that failed to build;
        // the language destroys the built members.
        g_dm = nullptr;
        throw;
    }
}

Tdm::~Tdm()
{
    // Closes Conexao, then ConexaoSeg; the lock and the service go afterwards, with the members.
    Conexao.close();
    ConexaoSeg.close();
    if (g_dm == this)
        g_dm = nullptr;
}

QString Tdm::RETORNA_FILTROCONTAS_RE(const QString &ESTADO) const
{
    return ::RETORNA_FILTROCONTAS_RE(ESTADO);
}

QString Tdm::RETORNA_FILTROCONTAS_REF(const QString &ESTADO) const
{
    return ::RETORNA_FILTROCONTAS_REF(ESTADO);
}

namespace dados {

std::unique_ptr<fb::ReadReservation> reservarLeitura(const fb::Connection &conexao)
{
    // The suite's tables the module reads (the run, its checks and the
    // procedures it calls).
    static const QStringList tabelas{
        QStringLiteral("CADCLI"),      QStringLiteral("DESALT"),          QStringLiteral("DESDIS"),
        QStringLiteral("DESLIQ"),      QStringLiteral("DESPAG"),          QStringLiteral("DESPES"),
        QStringLiteral("FONCODIGO"),   QStringLiteral("FONGRUPO"),        QStringLiteral("LOGO"),
        QStringLiteral("RECALT"),      QStringLiteral("RECDIS"),          QStringLiteral("RECEIT"),
        QStringLiteral("RECORC_DEDUCOES"), QStringLiteral("RECTAB"),      QStringLiteral("SIOPE_TIPO"),
        QStringLiteral("TABCATEC"),    QStringLiteral("TABEMPRESA"),      QStringLiteral("TABPROGRAMA"),
        QStringLiteral("TABPROJATIV"), QStringLiteral("TCERS_PARAM"),     QStringLiteral("VINCODIGO"),
        QStringLiteral("VINGRUPO")};
    // A closed connection gets no reservation, so callers must accept nullptr. The static list is
    // built once and reused by every call.
    if (!conexao.isOpen())
        return nullptr;
    return std::make_unique<fb::ReadReservation>(conexao.params(), tabelas);
}

} // namespace dados
