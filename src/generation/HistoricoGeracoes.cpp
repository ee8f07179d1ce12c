/*
 * Keeps copies of each run's import file and packets in a HISTORICO_SIOPE folder inside the data
 * folder, and reads them back. During a run, `registrarGeracao` hashes what it would keep and
 * skips when the latest kept run of the same bimester has the same hash. Otherwise it writes the
 * copies and an identification INI through the pending files, under a prefix of execution and
 * bimester. `geracoesGuardadas` lists those INIs and keeps only runs whose listed files all exist,
 * sorted by execution. `resumo` then totals one kept packet of a run.
 */
#include "generation/HistoricoGeracoes.h"

#include "generation/ContextoGeracao.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "platform/os/FileWrite.h"
#include "platform/os/PendingFiles.h"
#include "reports/ArquivosGeracao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace geracao
{

namespace
{

const QString PASTA = QStringLiteral("HISTORICO_SIOPE");
const QString SUFIXO_IDENTIFICACAO = QStringLiteral("GERACAO.INI");

// Each part keeps two packets, and only these are copied besides the import file.
QStringList pacotesDaParte(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? QStringList{ARQ_IMPORTAR_RECEITA, ARQ_REC_NAO_CSV}
                                          : QStringList{ARQ_IMPORTAR_DESPESA, ARQ_DEP_NAO_CSV};
}

// A file that cannot be opened throws os::WriteError, which ends the registration.
QByteArray lerTudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw os::WriteError(caminho,
                             QStringLiteral("não foi possível ler o arquivo para o histórico: ") +
                                 f.errorString());
    return f.readAll();
}

// A kept file's name without the run's prefix, with its bytes.
struct Copia {
    QString nome;
    QByteArray bytes;
};

// What makes two runs the same for the history: entity, parts and the bytes
// of every kept file (not the date nor the program's version).
QString resumoDoConteudo(const IdentificacaoGeracao &id, const QList<Copia> &copias)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray(id.empresa.toUtf8() + '\n' + id.partes().toUtf8() + '\n'));
    for (const Copia &c : copias) {
        // The size after each name keeps the hash apart for differently split contents, so the
        // order of `copias` matters.
        h.addData(QByteArray(c.nome.toUtf8() + '\n' + QByteArray::number(c.bytes.size()) + '\n'));
        h.addData(c.bytes);
    }
    // SHA-256 as 64 hex characters, compared as text with the kept CONTEUDO.
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

QString pastaHistorico(const QString &pastaDados)
{
    return QDir(pastaDados).filePath(PASTA);
}

QString GeracaoGuardada::arquivo(const QString &nome) const
{
    return QDir(pasta).filePath(prefixo + nome);
}

ResumoParte GeracaoGuardada::resumo(ParteGeracao parte) const
{
    ResumoParte r;
    // Revenue packets have VALOR1 to VALOR3, and expense packets have VALOR1 to VALOR5.
    const int valores = parte == ParteGeracao::Receita ? 3 : 5;
    r.totais = QList<qint64>(valores, 0);
    const QString nome =
        parte == ParteGeracao::Receita ? ARQ_IMPORTAR_RECEITA : ARQ_IMPORTAR_DESPESA;
    // When the part was not exported or its packet was not kept, the totals stay zero with zero
    // lines.
    if (!id.exportou(parte) || !arquivos.contains(nome))
        return r;
    ds::Table t;
    ds::packet::load(t, arquivo(nome));
    r.linhas = t.rowCount();
    for (int i = 0; i < t.rowCount(); ++i)
        for (int v = 0; v < valores; ++v)
            r.totais[v] +=
                std::abs(centavos(t.value(i, QStringLiteral("VALOR") + QString::number(v + 1))));
    return r;
}

QList<GeracaoGuardada> geracoesGuardadas(const QString &pastaDados)
{
    QList<GeracaoGuardada> lista;
    const QDir pasta(pastaHistorico(pastaDados));
    const QStringList identificacoes =
        pasta.entryList({QLatin1Char('*') + SUFIXO_IDENTIFICACAO}, QDir::Files, QDir::Name);
    for (const QString &nome : identificacoes) {
        QMap<QString, QString> extras;
        const std::optional<IdentificacaoGeracao> id =
            lerIdentificacao(pasta.filePath(nome), &extras);
        if (!id)
            continue;
        GeracaoGuardada g;
        g.id = *id;
        g.pasta = pasta.path();
        // The prefix is the name without "GERACAO.INI", so "<execucao>_B3_GERACAO.INI" gives
        // "<execucao>_B3_".
        g.prefixo = nome.chopped(SUFIXO_IDENTIFICACAO.size());
        g.conteudo = extras.value(QStringLiteral("CONTEUDO"));
        g.destino = extras.value(QStringLiteral("DESTINO"));
        // An empty ARQUIVOS gives an empty list, which all_of counts as complete.
        g.arquivos =
            extras.value(QStringLiteral("ARQUIVOS")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A run whose files did not all reach the folder is not one.
        const bool completa =
            std::all_of(g.arquivos.cbegin(), g.arquivos.cend(),
                        [&g](const QString &a) { return QFileInfo(g.arquivo(a)).isFile(); });
        if (completa)
            lista.append(g);
    }
    // Orders by execucao compared as text.
    std::sort(lista.begin(), lista.end(), [](const GeracaoGuardada &a, const GeracaoGuardada &b) {
        return a.id.execucao < b.id.execucao;
    });
    return lista;
}

QStringList geracoesExistentes(const QList<GeracaoGuardada> &guardadas)
{
    if (guardadas.isEmpty())
        return {QStringLiteral("Nenhuma geração guardada no histórico.")};
    QStringList linhas{QStringLiteral("Gerações guardadas:")};
    for (const GeracaoGuardada &g : guardadas)
        linhas << QStringLiteral("  ") + g.id.descricao();
    return linhas;
}

QStringList arquivosDoRegistro(const QString &pastaDados)
{
    // Returns the two identification files of the data folder and every file of the history
    // folder, hidden ones included.
    const QDir dados(pastaDados), historico(pastaHistorico(pastaDados));
    QStringList arquivos{dados.filePath(arquivoIdentificacao(ParteGeracao::Receita)),
                         dados.filePath(arquivoIdentificacao(ParteGeracao::Despesa))};
    for (const QString &nome : historico.entryList(QDir::Files | QDir::Hidden))
        arquivos << historico.filePath(nome);
    return arquivos;
}

void registrarGeracao(os::PendingFiles &pendentes, const ContextoGeracao &ctx,
                      const QString &pastaDados)
{
    const IdentificacaoGeracao id = identificacaoDaExecucao(ctx);
    // Returns before anything is written.
    if (!id.receitas && !id.despesas)
        return; // nothing of this run to keep or to identify
    gravarIdentificacaoDasPartes(ctx.pastaDados, id);

    // The import file is read under its pending name, because it is not yet in place. It is copied
    // first, so its place in the hash is fixed.
    QList<Copia> copias{{ARQ_COPIA_IMPORTACAO, lerTudo(pendentes.file(ctx.escolhas.caminho))}};
    for (ParteGeracao parte : {ParteGeracao::Receita, ParteGeracao::Despesa}) {
        if (!id.exportou(parte))
            continue;
        for (const QString &pacote : pacotesDaParte(parte)) {
            const QString caminho = QDir(ctx.pastaDados).filePath(pacote);
            // A packet the run did not write is left out rather than failing.
            if (QFileInfo(caminho).isFile())
                copias.append({pacote, lerTudo(caminho)});
        }
    }
    const QString conteudo = resumoDoConteudo(id, copias);

    const QList<GeracaoGuardada> guardadas = geracoesGuardadas(pastaDados);
    // Walks back from the latest run. Only the newest run of this bimester is compared, so an
    // equal older run behind a different newer one does not stop the copy.
    for (auto g = guardadas.crbegin(); g != guardadas.crend(); ++g) {
        if (g->id.bimestre != id.bimestre)
            continue;
        if (g->conteudo == conteudo)
            return; // the same as the latest kept run of this bimester
        break;
    }

    const QString pendente = pendentes.folder(pastaHistorico(pastaDados));
    const QString prefixo =
        id.execucao + QStringLiteral("_B") + QString::number(id.bimestre) + QLatin1Char('_');
    QStringList nomes;
    for (const Copia &c : std::as_const(copias)) {
        os::writeFile(pendente + prefixo + c.nome, c.bytes);
        nomes << c.nome;
    }
    const QMap<QString, QString> extras{{QStringLiteral("ARQUIVOS"), nomes.join(QLatin1Char(','))},
                                        {QStringLiteral("CONTEUDO"), conteudo},
                                        {QStringLiteral("DESTINO"), ctx.escolhas.caminho}};
    // The identification is written after every copy it lists.
    os::writeFile(pendente + prefixo + SUFIXO_IDENTIFICACAO, paraIni(id, extras));
}

} // namespace geracao
