#pragma once

#include "platform/dataset/Table.h"
#include "platform/firebird/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace geracao {

struct ContextoGeracao;

namespace despesa {

// Which fill procedure a sheet call runs.
enum class Procedimento {
    Proprio,   // PREENCHE_DESPESA, kinds 'EI','EF','NV'
    Fundeb,    // PREENCHE_DESPESA, kinds 'FM','FO', with VERIFICA_FUNDEB
    Vinculada, // PREENCHE_DESPESA_VICULADA
    Salario,   // PREENCHE_DESPESA_QSE_OP
};

// One sheet call: a statement on the year's database whose rows are added
// into the lines of the expense import dataset.
struct ChamadaPlanilha
{
    QString PLANILHA;      // empty: only fichas related to a SIOPE field give lines
    QString SUBFUNCAO;     // one sub-function, or the list L
    QString FILTRO_365;    // "EDCRECHE", "EDPREESCOLA" or empty
    QString NOME_PLANILHA;
    bool SUBFUNCAO_IN = false; // SUBFUNCAO is a list
};

struct GrupoDespesa
{
    Procedimento procedimento;
    QString titulo; // status row caption
    QList<ChamadaPlanilha> chamadas;
};

// The four groups of a run, in order, with their captions for `ano`.
QList<GrupoDespesa> gruposDespesa(const QString &ano);

// The expense sheets of one run. The import dataset stays in memory for
// the whole part; every call that changes it saves it to
// IMPORTAR_DESPESA_SIOPE.XML, so the file always holds what the last call
// left, as if each call loaded and saved it.
class PlanilhasDespesa
{
public:
    // The import dataset file must exist empty (CRIA_XML_DESPESA).
    explicit PlanilhasDespesa(ContextoGeracao &ctx);
    ~PlanilhasDespesa();

    // The four groups, each with its status row and gauges.
    void gerar();
    void gerarGrupo(const GrupoDespesa &grupo);
    void preencher(Procedimento procedimento, const ChamadaPlanilha &chamada);

    const ds::Table &importar() const { return m_importar; }

private:
    struct Pecas;
    struct AnoSeguinte;
    void VERIFICA_FUNDEB(const ChamadaPlanilha &chamada, const Pecas &pecas);
    void GERA_ANO_SEGUINTE(const AnoSeguinte &a);
    void salvar();

    ContextoGeracao &m_ctx;
    QString m_arquivo;
    ds::Table m_importar;
    bool m_alterada = false;
    // The next-year statement of each shape, prepared once; only the code
    // changes from one execution to the next.
    QHash<QString, std::shared_ptr<fb::Statement>> m_anoSeguinte;
};

} // namespace despesa
} // namespace geracao
