#pragma once

#include "generation/HistoricoGeracoes.h"
#include "platform/dataset/Table.h"
#include "reports/RelComparacao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// What changed between two kept runs: the latest of a bimester against the
// latest of the bimester before it (the amounts are cumulative from
// 1 January, so realised revenue and committed, liquidated and paid expense
// never fall unless something was reversed or backdated), or the two latest
// runs of one bimester (what a re-sent file changes). Amounts are compared in
// cents as the import file writes them (absolute value, two decimals).
namespace geracao
{

// The value columns of a part's lines, as the reports title them, and which
// of them are cumulative (a fall is marked): revenue realised; expense
// committed, liquidated and paid. The forecast and the appropriation may
// move either way, and the next year's budget too: shown, not marked.
QStringList colunasDaParte(ParteGeracao parte);
bool colunaCumulativa(ParteGeracao parte, int coluna);

struct LinhaComparada {
    ParteGeracao parte = ParteGeracao::Receita;
    QString planilha;
    QString codigo; // as the dataset keeps it
    QString tipo;   // expense lines: FUNDEB keeps FM and FO of one code apart
    QString descricao;
    bool noAnterior = false;
    bool noAtual = false;
    QList<qint64> anterior; // cents, one per value column; 0 when absent
    QList<qint64> atual;

    bool caiu(int coluna) const;
    bool marcada() const;  // some cumulative column fell
    bool alterada() const; // some value differs, or it is in only one run
};

struct TotalComparado {
    ParteGeracao parte = ParteGeracao::Receita;
    QString agrupamento; // "Planilha 32", "Grupo 1 - RECEITAS CORRENTES"
    QList<qint64> anterior;
    QList<qint64> atual;

    bool caiu(int coluna) const;
};

struct Comparacao {
    GeracaoGuardada anterior;
    GeracaoGuardada atual;
    bool reenvio = false;
    QList<LinhaComparada> linhas;
    QList<TotalComparado> totais; // per sheet, then per revenue group
    QStringList avisos;           // parts not compared, different entities

    bool algumaQueda() const;
    QString titulo() const;
};

// Why a comparison cannot be made (no such runs kept), in Portuguese.
class ErroComparacao : public std::runtime_error
{
  public:
    explicit ErroComparacao(const QString &mensagem);
    QString mensagem() const { return QString::fromStdString(what()); }
};

// Compares the parts both runs exported.
Comparacao compararGeracoes(const GeracaoGuardada &anterior, const GeracaoGuardada &atual,
                            bool reenvio);
// The latest run of `bimestre` (of `empresa` when given: its number, empty
// for all entities) against the latest run of the same entity of the
// bimester before, or (reenvio) of the same bimester before it, that
// exported a part the current run exported. Throws ErroComparacao, whose
// message lists the runs kept, when there is no such pair.
Comparacao compararBimestre(const QString &pastaDados, int bimestre, bool reenvio,
                            const std::optional<QString> &empresa = std::nullopt);

// One row per value of a line (the fields of relatorios::comparacao); a value
// zero in both runs is left out (a line in only one run, all zero, keeps its
// first).
// `somenteAlteradas`: only values that differ; `somenteMarcadas`: only the
// values that fell.
ds::Table tabelaLinhas(const Comparacao &c, bool somenteAlteradas = false,
                       bool somenteMarcadas = false);
// `somenteAlteradas`: only totals whose values differ.
ds::Table tabelaTotais(const Comparacao &c, bool somenteAlteradas = false);
relatorios::CabecalhoComparacao cabecalhoComparacao(const Comparacao &c);

} // namespace geracao
