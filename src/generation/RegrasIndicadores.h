#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// The rules of SIOPE's legal indicators, per span of fiscal years: which
// lines of the import file make each term, how the terms make each
// indicator, and the minimum or maximum in force. They come from a data file
// the program carries (INDICADORES_SIOPE.JSON); an installation may replace
// it with a file of the same name in its TABDEF folder.
namespace geracao
{

inline const QString ARQ_REGRAS_INDICADORES = QStringLiteral("INDICADORES_SIOPE.JSON");

// A sum of lines of the file. Revenue: the lines whose SIOPE code starts with
// one of `prefixos`. Expense: the lines whose sheet line is in `linhas` ("*":
// any) and whose kind is in `tipos` ("*": any; "": a line without kind).
struct TermoRegra {
    QString id;
    QString nome;
    bool receita = true;
    QStringList prefixos;
    QStringList linhas;
    QStringList tipos;

    bool entra(const QString &planilha, const QString &codigo, const QString &tipo) const;
};

// One parcel of a numerator or denominator: a term, or the positive part of
// (sum of `de`) - (sum of `menos`) - `percentual`% of (sum of `de`).
struct ParcelaRegra {
    bool negativa = false;
    QString nome; // empty: the term's name
    QString termo;
    QStringList de;
    QStringList menos;
    int percentualBp = 0; // hundredths of a percent

    bool excedente() const { return termo.isEmpty(); }
};

struct IndicadorRegra {
    QString codigo;
    QString nome;
    QString baseLegal;
    QList<ParcelaRegra> numerador;
    QList<ParcelaRegra> denominador;
    std::optional<int> minimoBp; // hundredths of a percent
    std::optional<int> maximoBp;
    QString naoCalculado; // why the file cannot give it; empty: computed
};

struct PeriodoRegras {
    QString nome;
    int de = 0;
    int ate = 0;
    QStringList fontes;
    QList<TermoRegra> termos;
    QList<IndicadorRegra> indicadores;

    const TermoRegra *termo(const QString &id) const;
};

struct RegrasIndicadores {
    QString arquivo; // where they were read
    QStringList fontes;
    QList<PeriodoRegras> periodos;

    // The rules in force in `ano`; nothing when the file has none for it.
    const PeriodoRegras *doAno(int ano) const;
};

class ErroRegras : public std::runtime_error
{
  public:
    explicit ErroRegras(const QString &mensagem);
    QString mensagem() const { return QString::fromStdString(what()); }
};

// The rule file in force: the installation's, in `pastaTabdef`, when there is
// one; the program's own otherwise.
QString arquivoRegrasIndicadores(const QString &pastaTabdef);
// Reads and checks a rule file (every term an indicator names exists, every
// limit a number); throws ErroRegras naming the file and what is wrong.
RegrasIndicadores lerRegrasIndicadores(const QString &arquivo);

} // namespace geracao
