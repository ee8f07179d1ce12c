#pragma once

#include "generation/IdentificacaoGeracao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace os
{
class PendingFiles;
}

namespace geracao
{

struct ContextoGeracao;

// Every successful run keeps, in the folder HISTORICO_SIOPE of the year's
// data folder, a copy of its import file and of the packets it wrote, with
// its identification. The files of one run share a prefix (the run's id and
// bimester); the identification ("..._GERACAO.INI") names them all, and a
// run is listed only when every file it names is there.
QString pastaHistorico(const QString &pastaDados);

// What one part of a kept run holds, amounts as the import file writes them
// (absolute value, cents).
struct ResumoParte {
    int linhas = 0;
    QList<qint64> totais; // VALOR1..VALOR3 (revenue) or VALOR1..VALOR5 (expense)
};

struct GeracaoGuardada {
    IdentificacaoGeracao id;
    QString pasta;        // the history folder
    QString prefixo;      // of its files' names
    QString conteudo;     // digest of what it holds: the same for an identical run
    QString destino;      // where the run wrote its import file
    QStringList arquivos; // kept files, names without the prefix

    // The path of a kept file ("IMPORTAR_RECEITA_SIOPE.XML", ARQ_COPIA_IMPORTACAO).
    QString arquivo(const QString &nome) const;
    // Lines and totals of the kept import dataset of `parte` (none when the
    // run did not export it).
    ResumoParte resumo(ParteGeracao parte) const;
};

// The name of the import file's copy among a run's kept files.
inline const QString ARQ_COPIA_IMPORTACAO = QStringLiteral("ARQUIVO_IMPORTACAO.csv");

// The kept runs, oldest first.
QList<GeracaoGuardada> geracoesGuardadas(const QString &pastaDados);

// What a message says of the runs kept: "Gerações guardadas:" and one line
// per run (GeracaoGuardada::id.descricao()), or that there is none.
QStringList geracoesExistentes(const QList<GeracaoGuardada> &guardadas);

// The files a run never writes over: the parts' identification beside the
// packets and every file of the history.
QStringList arquivosDoRegistro(const QString &pastaDados);

// At the end of a successful run, before its files are put in place: writes
// the identification beside the packets of each exported part and stages the
// run's copy in the history, both through `pendentes`, so that they appear
// together with the packets or not at all. A run identical to the latest
// kept one of the same bimester (same entity, parts, import file and
// packets) is not kept again. `pastaDados` is the data folder itself;
// ctx.pastaDados the run's pending one.
void registrarGeracao(os::PendingFiles &pendentes, const ContextoGeracao &ctx,
                      const QString &pastaDados);

} // namespace geracao
