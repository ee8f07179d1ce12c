#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace geracao {

struct ContextoGeracao;

namespace despesa {

// One row of a sheet statement: DESPESA_NIVEL joined with the ficha, its
// classification and its SIOPE field, grouped by the eight columns of the
// statements (ficha, classification, sub-function, name, SIOPE field, its
// line, kind, code), with the amounts the statement sums. Empty columns are
// empty texts; `codigoNulo` tells an empty code from a NULL one.
struct LinhaDespesa
{
    QString subfuncao, siopeId, campoPlanilha, tipo, codigo;
    QVariant nome; // as read: it goes to DESCRICAO unchanged
    QVariant ficha;
    bool codigoNulo = false;
    // As the engine sums them (fb::Decimal for the suite's NUMERIC columns);
    // invalid for NULL.
    QVariant dotAtual, empenhado, liquidado, pago;
};

// What one statement of the expense sheets selects besides the fixed part
// (EXTRA 'N', function 12, the company of the run). `sql` is the text of the
// statement's conditions after the function, as the sheet procedures
// concatenate them; the other members say the same in parts: the kinds, the
// sub-functions, the code (next year) and the conditions that come as SQL
// text from the accounting service or the parameters (own and linked
// resources, education salary, crèche / pre-school), each beginning with AND.
struct SelecaoDespesa
{
    QStringList tipos;
    QStringList subfuncoes;
    std::optional<QString> codigo;
    QStringList condicoes;
    QString sql;
};

// Where the sheets get their rows. The rows of a selection come ordered by
// sub-function, code, then ficha, classification, name, SIOPE field, line
// and kind (the statements leave rows of one sub-function and code in no
// particular order; this fixes one).
class FonteDespesa
{
public:
    virtual ~FonteDespesa() = default;
    // The selections a run is about to ask for, so that one statement serves
    // them all (the reference ignores it).
    virtual void prever(const QList<SelecaoDespesa> &) {}
    // Starts reading, on other threads and connections of their own, what
    // the selections announced will need, for the databases already open
    // (the reference reads nothing ahead); called again, starts what waited
    // for its database. What a selection not foreseen changes is read again.
    // `anoSeguinte` false: the current year's only.
    virtual void antecipar(bool anoSeguinte = true) { (void)anoSeguinte; }
    // Current year, with the four amounts.
    virtual QList<LinhaDespesa> exercicio(const SelecaoDespesa &s) = 0;
    // Current year, no amounts (the FUNDEB completion).
    virtual QList<LinhaDespesa> fichas(const SelecaoDespesa &s) = 0;
    // Next year's database, the current period, with the initial
    // appropriation in dotAtual.
    virtual QList<LinhaDespesa> anoSeguinte(const SelecaoDespesa &s) = 0;
};

// One statement per call, as the sheet procedures run them: the reference
// the one-pass source is measured and tested against.
std::unique_ptr<FonteDespesa> fontePorChamada(ContextoGeracao &ctx);

// One statement per database and period: DESPESA_NIVEL evaluated once, its
// rows returned ungrouped with every condition of the selections as a 0/1
// column evaluated by the engine; the calls are then selected, grouped and
// summed in memory. antecipar starts both statements on connections of
// their own, on other threads. A selection that needs a condition or kind
// not foreseen (prever) runs the statement again with it added.
std::unique_ptr<FonteDespesa> fonteUmaPassagem(ContextoGeracao &ctx);

} // namespace despesa
} // namespace geracao
