#pragma once

#include "generation/HistoricoGeracoes.h"
#include "generation/RegrasIndicadores.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// SIOPE's legal indicators worked out from the lines of a kept run, before the
// file is sent: each term the sum of the lines the rules name, each indicator
// a ratio of sums of terms, in exact cents; the percentage is rounded only to
// be shown. Revenue counts as realised up to the bimester; expense as
// liquidated in bimesters 1 to 5 and as committed in the 6th.
namespace geracao
{

// A line of the import file as a term takes it: the amount of the column the
// bimester counts, in cents (absolute value, as the file writes it).
struct LinhaDoArquivo {
    ParteGeracao parte = ParteGeracao::Receita;
    QString planilha;
    QString codigo;
    QString tipo;
    QString descricao;
    qint64 valor = 0;
    bool importada = true; // false: its code is in the run's not-importable list
};

// The expense column a bimester counts: VALOR3 (liquidated) in 1 to 5, VALOR2
// (committed) in the 6th; revenue always VALOR2 (realised).
int colunaDoBimestre(ParteGeracao parte, int bimestre);
QString nomeDaColunaDespesa(int bimestre); // "despesa liquidada", "despesa empenhada"

// The lines of `parte` of a kept run, with the amount of the bimester's
// column, each marked when its code is in the run's list of codes SIOPE will
// not import (SIOPE leaves their amounts out); a part the run did not
// export: none.
QList<LinhaDoArquivo> linhasDaGeracao(const GeracaoGuardada &g, ParteGeracao parte, int bimestre);

struct TermoCalculado {
    QString id;
    QString nome;
    qint64 total = 0;
    QList<LinhaDoArquivo> linhas;
};

struct ParcelaCalculada {
    QString nome;
    bool negativa = false;
    qint64 valor = 0;
    QString termo; // empty: an excess worked out from terms
};

// A ratio kept exact; percent() shows it rounded half away from zero.
struct Razao {
    qint64 numerador = 0;
    qint64 denominador = 0;

    bool definida() const { return denominador > 0; }
    // Hundredths of a percent, rounded half away from zero.
    qint64 centesimosDePercentual() const;
    // "27,34 %" with `separador`.
    QString percentual(const QString &separador = QStringLiteral(",")) const;
    // The same number without the sign " %" ("27,34").
    QString numero(const QString &separador = QStringLiteral(",")) const;
    bool peloMenos(int bp) const; // ratio >= bp hundredths of a percent
    bool noMaximo(int bp) const;
};

enum class Situacao { Atende, NaoAtende, Parcial, SemLimite, SemBase, NaoCalculado };

struct IndicadorCalculado {
    IndicadorRegra regra;
    QList<ParcelaCalculada> numerador;
    QList<ParcelaCalculada> denominador;
    Razao razao;
    Situacao situacao = Situacao::NaoCalculado;
    int bimestre = 0;

    // "atende", "não atende", "parcial até o 3º bimestre", "sem limite legal",
    // "sem base de cálculo (denominador zero)", "não calculado: ...".
    QString situacaoTexto() const;
    QString limiteTexto(const QString &separador = QStringLiteral(",")) const; // "mínimo 25,00 %"
    QString valorTexto(const QString &separador = QStringLiteral(",")) const;  // "27,34 %" or "-"
};

struct ResultadoIndicadores {
    int ano = 0;
    int bimestre = 0;
    QString arquivoRegras;
    QString periodo; // the rules' period name
    QStringList fontes;
    std::optional<GeracaoGuardada> geracaoReceitas;
    std::optional<GeracaoGuardada> geracaoDespesas;
    QList<TermoCalculado> termos;
    QList<IndicadorCalculado> indicadores;
    QList<LinhaDoArquivo> despesasForaDosTermos; // expense lines with an amount no term takes
    QList<LinhaDoArquivo> naoImportadas;         // lines of codes SIOPE will not import: no term takes them
    QStringList avisos;

    const TermoCalculado *termo(const QString &id) const;
    bool algumNaoAtende() const;
    QString titulo() const; // "Indicadores do SIOPE - 6º bimestre de 2017 (despesa empenhada)"
};

// The indicators of the period's rules for lines of the bimester.
ResultadoIndicadores calcularIndicadores(const PeriodoRegras &regras, int ano, int bimestre,
                                         const QList<LinhaDoArquivo> &receitas,
                                         const QList<LinhaDoArquivo> &despesas);

// Why the indicators cannot be worked out: no kept run of the bimester, or no
// rules for the year. Portuguese.
class ErroIndicadores : public std::runtime_error
{
  public:
    enum class Motivo { SemGeracao, SemRegras };
    ErroIndicadores(Motivo motivo, const QString &mensagem);
    Motivo motivo() const { return m_motivo; }
    QString mensagem() const { return QString::fromStdString(what()); }

  private:
    Motivo m_motivo;
};

// The latest kept run of `bimestre` (of entity `empresa` when given) that
// exported `parte`; nothing when none did.
std::optional<GeracaoGuardada> ultimaGeracao(const QList<GeracaoGuardada> &guardadas, int bimestre,
                                             const QString &empresa,
                                             std::optional<ParteGeracao> parte = std::nullopt);

// The indicators of the latest kept run of `bimestre` in the history of
// `pastaDados`, by the rules in force in `ano` (the file of `pastaTabdef`,
// else the program's). Throws ErroIndicadores and ErroRegras.
ResultadoIndicadores indicadoresDoBimestre(const QString &pastaDados, const QString &pastaTabdef,
                                           int ano, int bimestre, const QString &empresa = {});
// The same for the installation of "TAVU.INI": its year, its TABDEF folder and
// its data folder as the last run left it.
ResultadoIndicadores indicadoresDaInstalacao(int bimestre, const QString &empresa = {});

} // namespace geracao
