#pragma once

#include "generation/Acompanhamento.h"
#include "generation/ArquivoImportacao.h"
#include "generation/Pendencia.h"

#include <QString>
#include <QVariantMap>
#include <exception>
#include <optional>

class Tdm;
namespace fb {
class Connection;
}
namespace ui {
class MessagePort;
}

namespace geracao {

// What the accountant chose in the generation window.
struct Escolhas
{
    QString referencia;  // text of the bimester selector, e.g. "6º Bimestre (Novembro - Dezembro)"
    QString caminho;     // full path of the import text file
    QString empresa;     // company number; empty means all companies
    QString nomeEmpresa; // caption of the company-name label
    QString mesReferencia = QStringLiteral("12 - Dezembro");
    bool receitas = true;
    bool despesas = true;
    bool imprimir = false;
    // File that receives the run's statement trace; empty: SIOPE_RASTRO.
    QString rastro;
};

// The chosen company as the statements take it: empty for all companies,
// else its number without leading zeros; none when the text is not a
// number of at most nine digits.
std::optional<QString> empresaEscolhida(const QString &empresa);

// Stops the run: its message has been shown; the run only does its final
// reset.
class Parada : public std::exception
{
public:
    const char *what() const noexcept override { return "generation stopped"; }
};

// The state one run shares between its steps: the choices, the run
// variables and the status list and gauges.
struct ContextoGeracao
{
    ContextoGeracao(Tdm &modulo, Acompanhamento &observador, ui::MessagePort &caixas)
        : dm(modulo), acompanhamento(observador), mensagens(caixas)
    {
    }

    Tdm &dm;
    Acompanhamento &acompanhamento;
    ui::MessagePort &mensagens;

    Escolhas escolhas;
    int bimestre = 0;
    QString pastaDados;  // the year's data folder (location "D"), usable here
    QString pastaTabdef; // the table-definitions folder (location "TD")
    ArquivoImportacao *arquivo = nullptr;
    // The company as a number; empty when all companies are reported.
    QString empresa;

    // Run variables.
    QString DATA_INICIAL;
    QString DATA_FINAL;
    QString FILTRO_PROPRIO;
    QString FILTRO_VINCULADO;
    QString FILTRO_SALARIO_EDUCACAO;
    bool MODO_SALARIO = false;
    bool GEROU_ARQUIVO = false;

    // A check-only run collects every failed check here instead of
    // stopping at the first; null in a run.
    QList<Pendencia> *pendencias = nullptr;
    // The education fichas the expense sheets left out of the file (no line
    // to go to), with their amounts: said when the run ends.
    QList<Pendencia> foraDoArquivo;
    // A check-only run found no next year's database: the next-year checks
    // are left out (a run stops when it first needs that database).
    bool semAnoSeguinte = false;

    bool sextoBimestre() const { return bimestre == 6; }
    // Whether the next-year checks and values are included.
    bool comAnoSeguinte() const { return sextoBimestre() && !semAnoSeguinte; }
    QString ano() const;
    QString anoSeguinte() const;
    // The period (DATAINI, DATAFIM, as dates) and the chosen company
    // (EMPRESA, when there is one), as the statements bind them.
    QVariantMap parametrosDoPeriodo() const;

    // A step: lblStatus, status row "Sendo Preenchido", step gauge to 0.
    void iniciarEtapa(const QString &titulo);
    void concluirEtapa(int quantasLinhas); // "Gerado com Sucesso"
    void etapaSemInformacao();             // "Nenhuma Informação Encontrada"

    void maximoParte(int maximo);
    void avancarParte();
    void maximoTodos(int maximo);
    void avancarTodos();
    void zerarGauges();

    // Parada, with no message, once SIGINT or SIGTERM asked the program to
    // stop or the user cancelled the run; run at every step and row.
    void verificarInterrupcao() const;

    // An "Atenção" box, then Parada.
    [[noreturn]] void parar(const QString &mensagem);
    [[noreturn]] void pararComAviso(const QString &mensagem);
    // A failed check. In a run: its message, then Parada; the window that
    // fixes it is kept in `correcao`. In a check-only run: its problems are
    // collected and the caller goes on with the next check. A failure with
    // no problem in it is none.
    void falhar(const Falha &falha);

    // The window that fixes what stopped the run and where it opens. It is
    // opened once the run has ended (its reading reservations, lock and
    // pending files released): a save in it would otherwise wait for the
    // very run that asked for it.
    struct Correcao {
        ui::FixWindow janela;
        ui::FixPlace lugar;
    };
    std::optional<Correcao> correcao;

private:
    int m_parte = 0, m_maximoParte = 0, m_todos = 0, m_maximoTodos = 0;
};

} // namespace geracao
