// Times a full 6th-bimester generation (revenue and expenses) on an
// installation against one scan of the four expense posting tables, and
// counts the statements the run sends and how many of them evaluate
// DESPESA_NIVEL. Usage: bench_geracao DIR [--por-chamada] [--sem-despesas]
// (DIR made by `siope-gerador amostra DIR --escala N`; see bench/README.md).
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "generation/Acompanhamento.h"
#include "generation/DespesaParte.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Pendencias.h"
#include "generation/Referencias.h"
#include "platform/firebird/Connection.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <sys/resource.h>

namespace {

// One read of every expense posting of the year: what any computation of
// the expense sheets has to read at least once.
const QString LEITURA_LANCAMENTOS = QStringLiteral(
    "SELECT (SELECT SUM(VALOR) FROM DESALT), (SELECT SUM(VALOR) FROM DESPES), "
    "(SELECT SUM(VALOR) FROM DESLIQ), (SELECT SUM(VALOR) FROM DESPAG) FROM RDB$DATABASE");

// An evaluation of a period procedure of the accounting database that the
// run asked for: on which connection and for which period.
struct Avaliacao
{
    QString base;
    QString procedimento;
    fb::Params periodo;
};

// User and system time of the whole process, every thread.
qint64 tempoCpuNs()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (qint64(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000000000
           + (qint64(uso.ru_utime.tv_usec) + uso.ru_stime.tv_usec) * 1000;
}

long picoMemoriaKiB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "uso: bench_geracao DIR [--por-chamada] [--sem-despesas]" << Qt::endl;
        return 1;
    }
    const bool porChamada = args.contains(QStringLiteral("--por-chamada"));
    const bool despesas = !args.contains(QStringLiteral("--sem-despesas"));
    config::definirPastaPrograma(args.at(1));
    ui::ConsoleMessages mensagens(false);
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTemporaryDir saida;

    Tdm dm;
    // The first read brings the postings into the page cache; the best of
    // the next five is the one measured (a shared machine slows single
    // reads down by half now and then).
    dm.Conexao.query(LEITURA_LANCAMENTOS);
    QElapsedTimer t;
    qint64 leitura = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        t.restart();
        dm.Conexao.query(LEITURA_LANCAMENTOS);
        leitura = std::min(leitura, t.nsecsElapsed());
    }

    geracao::SemAcompanhamento acompanhamento;
    geracao::GeracaoBimestral geracao(dm, acompanhamento);
    geracao.definirParteDespesa(std::make_unique<geracao::ParteDespesaSiope>(
        porChamada ? geracao::despesa::Calculo::PorChamada : geracao::despesa::Calculo::UmaPassagem));
    geracao::Escolhas escolhas;
    escolhas.referencia = geracao::itensReferencia().at(5);
    escolhas.caminho = saida.filePath(QStringLiteral("siope.csv"));
    escolhas.receitas = true;
    escolhas.despesas = despesas;

    int comandos = 0, avaliacoesNivel = 0;
    qint64 tempoNivel = 0, tempoComandos = 0;
    QList<Avaliacao> avaliacoes;
    fb::setStatementTrace([&](const fb::TracedStatement &c) {
        ++comandos;
        tempoComandos += c.nsecs;
        if (c.sql.contains(QLatin1String("DESPESA_NIVEL"))) {
            ++avaliacoesNivel;
            tempoNivel += c.nsecs;
        }
        for (const char *procedimento : {"DESPESA_NIVEL", "RECEITA_NIVEL"})
            if (c.sql.contains(QLatin1String(procedimento)))
                avaliacoes.append({c.database, QString::fromLatin1(procedimento), c.params});
    });
    const qint64 cpuAntes = tempoCpuNs();
    t.restart();
    const auto resultado = geracao.btnGeraArqClick(escolhas);
    const qint64 execucao = t.nsecsElapsed();
    fb::setStatementTrace({});

    out << "geração do 6º bimestre (" << (despesas ? "receitas e despesas" : "receitas") << ", "
        << (porChamada ? "um comando por chamada" : "uma passagem") << "): " << execucao / 1e6
        << " ms; resultado " << int(resultado) << Qt::endl;
    out << "uma leitura dos lançamentos da despesa (SUM nas quatro tabelas, a melhor de cinco): " << leitura / 1e6 << " ms"
        << Qt::endl;
    out << "razão geração / leitura: " << double(execucao) / double(leitura) << " (meta <= 6)" << Qt::endl;
    out << "comandos executados: " << comandos << " (meta <= 15)" << Qt::endl;
    out << "avaliações de DESPESA_NIVEL: " << avaliacoesNivel << " (" << tempoNivel / 1e6 << " ms)"
        << Qt::endl;
    // The expense statements run on connections of their own while the run
    // goes on: their times overlap the others'.
    out << "tempo nos comandos, somado entre as conexões: " << tempoComandos / 1e6
        << " ms; CPU do processo: " << (tempoCpuNs() - cpuAntes) / 1e6 << " ms" << Qt::endl;
    out << "pico de memória: " << picoMemoriaKiB() / 1024.0 << " MiB (meta < 150)" << Qt::endl;

    // The check-only run of the same choices reads what the run reads and
    // writes nothing: it must take less time than the run.
    t.restart();
    const qsizetype pendencias = geracao::verificarPendencias(dm, escolhas).size();
    const qint64 verificacao = t.nsecsElapsed();
    out << "verificação de pendências: " << verificacao / 1e6 << " ms, " << pendencias << " pendência(s)"
        << Qt::endl;
    out << "razão verificação / geração: " << double(verificacao) / double(execucao) << " (meta < 1)" << Qt::endl;

    // What the accounting database's own procedures cost, evaluated alone as
    // the run asked for them: a floor no way of asking goes below.
    qint64 procedimentos = 0;
    for (const Avaliacao &a : avaliacoes) {
        fb::Connection &c = a.base == dm.ConexaoSeg.params().database ? dm.ConexaoSeg : dm.Conexao;
        t.restart();
        c.query(QStringLiteral("SELECT COUNT(*) FROM ") + a.procedimento + QStringLiteral("(:DATAINI, :DATAFIM)"),
                a.periodo);
        procedimentos += t.nsecsElapsed();
    }
    out << "os procedimentos da contabilidade sozinhos (" << avaliacoes.size()
        << " avaliações de DESPESA_NIVEL e RECEITA_NIVEL, como a geração os pede): " << procedimentos / 1e6
        << " ms = " << double(procedimentos) / double(leitura) << " leituras" << Qt::endl;
    out << "a geração além deles: " << (execucao - procedimentos) / 1e6
        << " ms = " << double(execucao - procedimentos) / double(leitura) << " leituras" << Qt::endl;
    return 0;
}
