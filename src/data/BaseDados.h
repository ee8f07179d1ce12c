#pragma once

#include "accounting_service/uIPCASP.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/Table.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/ReadReservation.h"

#include <QString>
#include <memory>

namespace config {
class TravaInstalacao;
}

// The main data module ("dm"): the one owner of the three connections, the
// datasets that several windows share and the chart-of-accounts service.
// Created first at start-up and kept for the whole run.
//
// A provider stands for the suite's statement dataset + provider pair: the
// caller sets its command text and parameters and opens it into the table
// of the same name (for example dspRECEITAS_ATU.open(cdsRECEITAS_ATU)).
// Opening a provider connects its connection first when it is closed,
// running the connection's before-connect handler.
class Tdm
{
public:
    // Connects Conexao (a missing database ends the program), reads the
    // entity's state and fiscal year from CADCLI and creates the service;
    // a failing service statement propagates out of here.
    Tdm();
    // Disconnects Conexao, then ConexaoSeg; the service goes with the module.
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // The module alive now, or nullptr.
    static Tdm *instancia();

    QString RETORNA_FILTROCONTAS_RE(const QString &ESTADO) const;
    QString RETORNA_FILTROCONTAS_REF(const QString &ESTADO) const;

    // Local mode with an engine that holds the databases for one process:
    // the installation's lock, held while the module lives.
    std::unique_ptr<config::TravaInstalacao> travaLocal;

    fb::Connection Conexao;      // current fiscal year's database
    fb::Connection ConexaoSeg;   // next fiscal year's, on first use; may refuse (ui::Abort)
    fb::Connection ConexaoPCASP; // TCE_PCASP.FDB, only around each service statement

    QString est; // entity's state code, as in CADCLI.EST
    QString ANO; // fiscal year, as in CADCLI.MEXER
    std::shared_ptr<IPCASP> PCASP_OBJ;

    // Entity record: "SELECT * FROM CADCLI" (read only).
    ds::Table qrCliente;
    ds::Provider DSPCliente;

    // Statement queries whose text the caller sets.
    ds::Provider qrAux_Atu; // Conexao
    ds::Provider qrAux_Seg; // ConexaoSeg

    ds::Table QrAux1;
    ds::Provider dspqraux1; // Conexao

    // Revenue sheet: parameters DATAINI, DATAFIM; statement replaced by the caller.
    ds::Table cdsRECEITAS_ATU;
    ds::Provider dspRECEITAS_ATU; // Conexao
    ds::Table cdsRECEITAS_SEG;
    ds::Provider dspRECEITAS_SEG; // ConexaoSeg

    ds::Table cdsDESPESA_ATU;
    ds::Provider dspDESPESA_ATU; // Conexao
    ds::Table cdsDESPESA_SEG;
    ds::Provider dspDESPESA_SEG; // ConexaoSeg

    // Items SIOPE will not import; the caller defines the fields.
    ds::Table cdsREC_NAO_RELACIONADA;
    ds::Table cdsDEP_NAO_RELACIONADA;

    // Used by the service's data access only.
    ds::Table CdsPCasp;
    ds::Provider DspPcasp; // ConexaoPCASP

    // Entity logo: "select * from LOGO".
    ds::Table cdsLogo;
    ds::Provider dspLogo; // Conexao
};

namespace dados {

// What a generation (and the check-only run) reads from the suite's
// database of `conexao` stays as it was while the result lives: the tables
// are reserved for protected read, so that every statement of the run, on
// whatever connection, sees one state, and a save from any workstation
// waits for the run. Nothing when the connection is closed.
std::unique_ptr<fb::ReadReservation> reservarLeitura(const fb::Connection &conexao);

} // namespace dados

