// Times, on one or more sample installations, every operation a user starts
// by hand (each relationship editor tab in both years, the field listing,
// the parameters, the check-only run, each exchange export and import, the
// generation and each report) as the program runs it, a command of its own,
// against one read of the four expense posting tables on the same
// installation, measured just before each run of the operation, so that
// both see the machine as it is at that moment (the best of three runs of
// each operation, by ratio). Usage: bench_operacoes DIR...
// (each DIR made by `siope-gerador amostra DIR --escala N`; see
// bench/README.md).
#include "platform/firebird/Connection.h"
#include "reports/Relatorios.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

const QString LEITURA = QStringLiteral(
    "SELECT (SELECT SUM(VALOR) FROM DESALT), (SELECT SUM(VALOR) FROM DESPES), "
    "(SELECT SUM(VALOR) FROM DESLIQ), (SELECT SUM(VALOR) FROM DESPAG) FROM RDB$DATABASE");

struct Operacao
{
    QString nome;
    QStringList argumentos;
    double meta = 0; // in reads; 0: no target
};

// The best of `vezes` reads, after one that brings the tables to the cache;
// the connection is closed again (the embedded engine holds the file for
// one process at a time).
double leitura(const QString &pasta, int vezes)
{
    fb::ConnectionParams p;
    p.database = pasta + QStringLiteral("/ARQ2017/TAVU2017.FDB");
    p.user = QStringLiteral("PKXLEXW5");
    p.charset = QStringLiteral("WIN1252");
    fb::Connection c;
    c.open(p);
    c.query(LEITURA);
    double melhor = 1e300;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        c.query(LEITURA);
        melhor = std::min(melhor, t.nsecsElapsed() / 1e9);
    }
    c.close();
    return melhor;
}

// Wall time of one command, in seconds; negative when it did not end with
// the status `esperado` (pendencias ends with 1 when something is missing).
double rodar(const QString &programa, const QString &pasta, const QStringList &argumentos, QString &erro)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(programa, QStringList{QStringLiteral("--pasta"), pasta} + argumentos);
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) {
        erro = QString::fromUtf8(p.readAll()).left(400);
        return -1;
    }
    return s;
}

QList<Operacao> operacoes(const QString &saida)
{
    QList<Operacao> l;
    const QStringList tipos{QStringLiteral("receita"), QStringLiteral("deducao"), QStringLiteral("despesa")};
    for (const QString &exercicio : {QStringLiteral("atual"), QStringLiteral("seguinte")})
        for (const QString &tipo : tipos)
            l.append({QStringLiteral("aba %1, %2").arg(tipo, exercicio),
                      {QStringLiteral("relacionar"), QStringLiteral("--tipo"), tipo, QStringLiteral("--exercicio"),
                       exercicio},
                      3});
    l.append({QStringLiteral("campos (janela dos campos)"), {QStringLiteral("campos")}, 5});
    l.append({QStringLiteral("parametros"), {QStringLiteral("parametros")}, 0});
    for (const QString &tipo : tipos + QStringList{QStringLiteral("campos")}) {
        const QString arquivo = saida + QStringLiteral("/rel_") + tipo + QStringLiteral(".xml");
        l.append({QStringLiteral("exportar ") + tipo,
                  {QStringLiteral("relacionamentos"), QStringLiteral("exportar"), QStringLiteral("--tipo"), tipo,
                   arquivo},
                  3});
        l.append({QStringLiteral("importar ") + tipo,
                  {QStringLiteral("relacionamentos"), QStringLiteral("importar"), QStringLiteral("--tipo"), tipo,
                   arquivo},
                  0});
    }
    l.append({QStringLiteral("pendencias"), {QStringLiteral("pendencias"), QStringLiteral("--bimestre"),
                                             QStringLiteral("6")},
              8});
    l.append({QStringLiteral("gerar"),
              {QStringLiteral("gerar"), QStringLiteral("--bimestre"), QStringLiteral("6"), QStringLiteral("--saida"),
               saida + QStringLiteral("/siope.csv"), QStringLiteral("--nao")},
              10});
    for (relatorios::Relatorio r : relatorios::todos()) {
        const QString nome = relatorios::nomeComando(r);
        l.append({QStringLiteral("relatorio ") + nome,
                  {QStringLiteral("relatorio"), nome, QStringLiteral("--pdf"),
                   saida + QStringLiteral("/") + nome + QStringLiteral(".pdf")},
                  0});
    }
    return l;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 2) {
        out << "Uso: bench_operacoes DIR..." << Qt::endl;
        return 2;
    }
    const QString programa = QStringLiteral(SIOPE_GERADOR);
    QTemporaryDir saida;
    bool cumpridas = true;
    for (int i = 1; i < argc; ++i) {
        const QString pasta = QDir(QString::fromLocal8Bit(argv[i])).absolutePath();
        const double l = leitura(pasta, 5);
        QString erro;
        const double inicio = rodar(programa, pasta, {QStringLiteral("verificar")}, erro);
        // The targets are ratios to one read: they hold where a read takes
        // longer than starting the program (escala 1000), not where the
        // start is nearly all of every operation.
        const bool comMetas = l >= inicio;
        out << Qt::endl << pasta << ": uma leitura dos lançamentos da despesa " << QString::number(l * 1000, 'f', 0)
            << " ms; abrir o programa e as bases (verificar) " << QString::number(inicio, 'f', 2) << " s"
            << (comMetas ? QString() : QStringLiteral("; sem metas: abrir o programa leva mais que uma leitura"))
            << Qt::endl;
        out << QStringLiteral("| operação | tempo | leitura | leituras | meta |") << Qt::endl
            << QStringLiteral("|---|---:|---:|---:|---:|") << Qt::endl;
        for (const Operacao &o : operacoes(saida.path())) {
            // Three runs, each after a read of its own; the best ratio
            // counts: on a shared machine one run sometimes takes twice as
            // long, and the read taken at another moment would not show it.
            double s = -1, lida = 0, razao = 1e300;
            for (int vez = 0; vez < 3; ++vez) {
                const double antes = leitura(pasta, 3);
                const double t = rodar(programa, pasta, o.argumentos, erro);
                if (t < 0) {
                    s = -1;
                    break;
                }
                if (t / antes < razao) {
                    razao = t / antes;
                    s = t;
                    lida = antes;
                }
            }
            if (s < 0) {
                out << "| " << o.nome << " | falhou | | | |" << Qt::endl << erro << Qt::endl;
                cumpridas = false;
                continue;
            }
            const double meta = comMetas ? o.meta : 0;
            const bool ok = meta <= 0 || razao <= meta;
            cumpridas = cumpridas && ok;
            out << "| " << o.nome << " | " << QString::number(s, 'f', 2) << " s | "
                << QString::number(lida * 1000, 'f', 0) << " ms | " << QString::number(razao, 'f', 1) << " | "
                << (meta > 0 ? QStringLiteral("até %1%2").arg(meta).arg(ok ? QString() : QStringLiteral(" (não cumprida)"))
                             : QStringLiteral("—"))
                << " |" << Qt::endl;
        }
    }
    out << Qt::endl << (cumpridas ? "todas as metas cumpridas" : "alguma meta não foi cumprida") << Qt::endl;
    return 0;
}
