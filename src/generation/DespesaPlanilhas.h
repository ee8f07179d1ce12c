#pragma once

#include "generation/DespesaFontes.h"
#include "generation/DespesaVerificacoes.h"
#include "generation/Pendencia.h"
#include "platform/dataset/Table.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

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

// The kinds of ficha (DESDIS.TIPO) that the statements of a fill procedure
// select.
QStringList tiposDa(Procedimento p);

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
// The sub-functions that the calls of a fill procedure's groups select.
QStringList subfuncoesDa(Procedimento proc);

// How the sheets get their rows: one statement per database and period
// (what runs use), or one statement per call as the sheet procedures run
// them (the reference for tests and measurements).
enum class Calculo { UmaPassagem, PorChamada };

// The expense sheets of one run. The import dataset stays in memory for
// the whole part; every call that changes it saves it to
// IMPORTAR_DESPESA_SIOPE.XML, so the file always holds what the last call
// left, as if each call loaded and saved it.
class PlanilhasDespesa
{
public:
    // The import dataset file must exist empty (CRIA_XML_DESPESA).
    explicit PlanilhasDespesa(ContextoGeracao &ctx, Calculo calculo = Calculo::UmaPassagem);
    // Only to find the rows the sheets would leave out (foraDoArquivo, which
    // antecipar may start reading): no import dataset is read or written.
    struct SemArquivo {};
    PlanilhasDespesa(ContextoGeracao &ctx, SemArquivo);
    ~PlanilhasDespesa();

    // Reads both education-salary conditions and announces every selection
    // of the four groups to the source (once), which may start reading them
    // in the background while the run does something else; called again,
    // the source starts what waited for its database. gerar calls it too.
    void antecipar();
    // The four groups, each with its status row and gauges.
    void gerar();
    void gerarGrupo(const GrupoDespesa &grupo);
    void preencher(Procedimento procedimento, const ChamadaPlanilha &chamada);

    const ds::Table &importar() const { return m_importar; }

    // The rows the sheets select and put on no line: a ficha without SIOPE
    // field in a call whose line only a field gives (the sub-functions 366 to
    // 368 and the list L), one warning each, with its amounts. After gerar,
    // those the run met; otherwise the calls are read without filling
    // anything (a check-only run).
    QList<Pendencia> foraDoArquivo();

private:
    struct Pecas;
    Pecas pecas(Procedimento proc, const ChamadaPlanilha &chamada, const QString &salario) const;
    static SelecaoDespesa selecaoExercicio(Procedimento proc, const Pecas &p);
    static SelecaoDespesa selecaoFundeb(const QString &tipo, const Pecas &p);
    QString salarioDo(Procedimento proc) const;
    void prever();
    void VERIFICA_FUNDEB(const ChamadaPlanilha &chamada, const Pecas &pecas);
    void GERA_ANO_SEGUINTE(const SelecaoDespesa &s, const QString &CAMPO_PLANILHA,
                           const ChamadaPlanilha &chamada, const QString &tipoDaLinha);
    void salvar();
    void anotarForaDoArquivo(const ChamadaPlanilha &chamada, const LinhaDespesa &linha);

    ContextoGeracao &m_ctx;
    QString m_arquivo;
    ds::Table m_importar;
    bool m_alterada = false;
    bool m_semArquivo = false; // only foraDoArquivo
    bool m_previstas = false;  // prever done
    bool m_gerada = false;    // gerar done
    QList<Pendencia> m_foraDoArquivo;
    std::unique_ptr<FonteDespesa> m_fonte;
    // FILTRO_SALARIO_EDUCACAO of the linked-resource and education-salary
    // groups, read once by antecipar().
    CondicoesSalario m_salario;
};

} // namespace despesa
} // namespace geracao
