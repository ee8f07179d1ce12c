#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace geracao
{

struct ContextoGeracao;

// The two parts a run may export; each leaves packets of its own in the
// data folder, replaced only by a run that exports that part.
enum class ParteGeracao { Receita, Despesa };

// Which run produced a set of packets. It travels beside the packets (one
// file per part, so that a later run of only the other part cannot take it
// over) and with each run kept in the history.
struct IdentificacaoGeracao {
    QString execucao; // unique per run: its date and time to the millisecond
    int bimestre = 0;
    QString empresa;     // the company's number; empty: all companies
    QString nomeEmpresa; // the caption of the window's name label at the run
    QDateTime dataHora;  // local time of the run
    bool receitas = false;
    bool despesas = false;
    QString versao; // of the program that generated

    bool exportou(ParteGeracao parte) const;
    // "todas as entidades", or "4 - FUNDO MUNICIPAL DE EDUCAÇÃO".
    QString entidade() const;
    // "receitas e despesas", "receitas", "despesas" or "nenhuma".
    QString partes() const;
    // "3º bimestre, gerado em 13/12/2026 12:45:01, entidade ..., partes: ..."
    QString descricao() const;
};

// The identification of the run of `ctx`, dated now.
IdentificacaoGeracao identificacaoDaExecucao(const ContextoGeracao &ctx);

// As an INI file (section "GERACAO", CR LF, Windows-1252), with `extras`
// as further keys of the same section.
QByteArray paraIni(const IdentificacaoGeracao &id, const QMap<QString, QString> &extras = {});
// Nothing when the file is missing or holds no run; `extras` receives
// every key of the section.
std::optional<IdentificacaoGeracao> lerIdentificacao(const QString &arquivo,
                                                     QMap<QString, QString> *extras = nullptr);

// "IDENTIFICACAO_RECEITA_SIOPE.INI" and "IDENTIFICACAO_DESPESA_SIOPE.INI".
QString arquivoIdentificacao(ParteGeracao parte);
QString nomeDaParte(ParteGeracao parte); // "receitas", "despesas"

// Writes the identification beside the packets of each part the run
// exported (in the run's pending data folder, so that they are put in place
// together with the packets).
void gravarIdentificacaoDasPartes(const QString &pastaDados, const IdentificacaoGeracao &id);
std::optional<IdentificacaoGeracao> identificacaoDaParte(const QString &pastaDados,
                                                         ParteGeracao parte);

// What a report of `parte`'s packets says before it prints: the run that
// produced them and, when the other part's packets come from another run,
// a warning naming both. `nome` receives the entity line of that run (the
// name label's caption); it is left alone when the packets carry no
// identification (written before runs were identified).
QStringList origemDosDados(const QString &pastaDados, ParteGeracao parte, QString *nome = nullptr);

} // namespace geracao
