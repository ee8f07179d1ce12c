// Times the reading of the expense-field relationship window's fichas on an
// installation against the same statement run alone through the client, and
// against the statement joined to the codes of the budget procedure, as the
// window once read it. Usage: bench_campos DIR
// (DIR made by `siope-gerador amostra DIR --escala 20`; see bench/README.md).
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"
#include "relationships/RelacionaSiope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <sys/resource.h>

namespace {

// The best of `vezes` runs, in milliseconds.
template <class F>
double melhor(int vezes, F &&f)
{
    double menor = 1e300;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        menor = std::min(menor, t.nsecsElapsed() / 1e6);
    }
    return menor;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2) {
        out << "Uso: bench_campos DIR" << Qt::endl;
        return 2;
    }
    config::definirPastaPrograma(QString::fromLocal8Bit(argv[1]));
    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});

    Tdm dm;
    relacionamentos::RelacionaSiope janela(dm);
    int fichas = janela.abrir(false); // warms the cache and the connection
    const double programa = melhor(5, [&] { fichas = janela.abrir(false); });

    const fb::Params datas{{QStringLiteral("DATAINI"), janela.DATAINI()},
                           {QStringLiteral("DATAFIM"), janela.DATAFIM()}};
    const QString sql = relacionamentos::RelacionaSiope::sqlFichas();
    const double cliente = melhor(5, [&] { dm.Conexao.query(sql, datas); });

    QString porFicha = sql;
    porFicha.replace(QStringLiteral("FROM DESDIS D "),
                     QStringLiteral("FROM DESDIS D INNER JOIN (SELECT DISTINCT CATEC FROM "
                                    "DESPESA_NIVEL(:DATAINI,:DATAFIM)) AS A ON A.CATEC = D.CATEC "));
    const double todasAsLinhas = melhor(1, [&] { dm.Conexao.query(porFicha, datas); });

    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    out << "fichas: " << fichas << Qt::endl
        << "janela: " << programa << " ms; comando sozinho: " << cliente << " ms; razão "
        << programa / cliente << " (meta: até 1,3)" << Qt::endl
        << "com a junção aos códigos do procedimento: " << todasAsLinhas << " ms ("
        << todasAsLinhas / cliente << " vezes o comando usado)" << Qt::endl
        << "pico de memória: " << uso.ru_maxrss / 1024 << " MiB" << Qt::endl;
    return 0;
}
