// Times a 6th-bimester generation on an installation against the time its
// statements take when run alone through the client, and reports the peak
// memory. Usage: bench_geracao DIR [--com-despesas]
// (DIR made by `siope-gerador amostra DIR --escala 100`; see bench/README.md).
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "generation/Acompanhamento.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Pendencias.h"
#include "generation/Referencias.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <sys/resource.h>

namespace {

class Silencioso : public geracao::Acompanhamento
{
public:
    int linhas = 0;
    void linhaIniciada(const QString &) override { ++linhas; }
    void linhaSemInformacao() override {}
    void linhaConcluida(int, const QDate &, int) override {}
    void limparStatus() override {}
    void etapa(const QString &) override {}
    void gaugeParte(int, int) override {}
    void gaugeTodos(int, int) override {}
    void mostrarNaoImportadas(const ds::Table &, const QStringList &) override {}
    void imprimirRelatorios(const ds::Table &, const ds::Table &, const QString &) override {}
};

struct Comando
{
    const void *conexao;
    QString sql;
    fb::Params params;
};

// The run's statements again, alone: each text prepared once per
// connection and executed with the recorded values, results fetched whole.
qint64 somenteConsultas(Tdm &dm, const QList<Comando> &comandos)
{
    QHash<const void *, fb::Connection *> conexoes{{dm.Conexao.impl(), &dm.Conexao},
                                                  {dm.ConexaoSeg.impl(), &dm.ConexaoSeg},
                                                  {dm.ConexaoPCASP.impl(), &dm.ConexaoPCASP}};
    std::map<std::pair<const void *, QString>, std::unique_ptr<fb::Statement>> preparados;
    QElapsedTimer t;
    t.start();
    for (const Comando &c : comandos) {
        auto &s = preparados[{c.conexao, c.sql}];
        if (!s)
            s = conexoes.value(c.conexao)->prepare(c.sql);
        s->setParams(c.params);
        s->open();
    }
    return t.nsecsElapsed();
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
        out << "uso: bench_geracao DIR [--com-despesas]" << Qt::endl;
        return 1;
    }
    const bool despesas = args.contains(QStringLiteral("--com-despesas"));
    config::definirPastaPrograma(args.at(1));
    ui::ConsoleMessages mensagens(false);
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTemporaryDir saida;

    Tdm dm;
    Silencioso acompanhamento;
    geracao::GeracaoBimestral geracao(dm, acompanhamento);
    geracao.definirParteDespesa(geracao::criarParteDespesa());
    geracao::Escolhas escolhas;
    escolhas.referencia = geracao::itensReferencia().at(5);
    escolhas.caminho = saida.filePath(QStringLiteral("siope.csv"));
    escolhas.receitas = true;
    escolhas.despesas = despesas;
    geracao.btnGeraArqClick(escolhas); // warms the page cache and the connections

    QList<Comando> comandos;
    fb::setStatementTrace([&](const void *conexao, const QString &sql, const fb::Params &params) {
        comandos.append({conexao, sql, params});
    });
    QElapsedTimer t;
    t.start();
    const auto resultado = geracao.btnGeraArqClick(escolhas);
    const qint64 execucao = t.nsecsElapsed();
    fb::setStatementTrace({});
    const qint64 consultas = somenteConsultas(dm, comandos);

    out << "geração (" << (despesas ? "receitas e despesas" : "receitas") << ", 6º bimestre): "
        << execucao / 1e6 << " ms; resultado " << int(resultado) << Qt::endl;
    out << "comandos executados: " << comandos.size() << Qt::endl;
    out << "os mesmos comandos sozinhos: " << consultas / 1e6 << " ms" << Qt::endl;
    out << "razão geração / consultas: " << double(execucao) / double(consultas) << " (meta <= 1.3)"
        << Qt::endl;
    out << "pico de memória: " << picoMemoriaKiB() / 1024.0 << " MiB (meta < 150)" << Qt::endl;

    // The check-only run of the same choices reads what the run reads and
    // writes nothing: it must take less time than the run.
    t.restart();
    const qsizetype pendencias = geracao::verificarPendencias(dm, escolhas).size();
    const qint64 verificacao = t.nsecsElapsed();
    out << "verificação de pendências: " << verificacao / 1e6 << " ms, " << pendencias << " pendência(s)"
        << Qt::endl;
    out << "razão verificação / geração: " << double(verificacao) / double(execucao) << " (meta < 1)" << Qt::endl;
    return 0;
}
