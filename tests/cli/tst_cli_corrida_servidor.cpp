// Several workstations share one installation in server mode: two runs at
// once must not mix their files. One takes the installation, the other is
// told who has it; whatever succeeds wrote exactly what a lone run writes.
#include "amostra/InstalacaoAmostra.h"
#include "support/Amostra.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>


namespace {

using testsupport::conteudo;

// The refusal text a run prints when another run holds the installation; the checks below look for
// it inside the merged output.
const QString EM_USO = QStringLiteral("A instalação está em uso por outra execução do Gerador de Arquivos - SIOPE");

// Starts one generation for bimester 6 of the installation at instalacao, writing its file to
// saida, and returns at once without waiting; the process is parented to dono, so Qt deletes it
// with the test object.
QProcess *iniciar(const QString &instalacao, const QString &saida, QObject *dono)
{
    auto *p = new QProcess(dono);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pins the numeric locale so every run formats amounts the same way, which lets outputs be
    // compared byte for byte with the reference.
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pt_BR.UTF-8"));
    p->setProcessEnvironment(env);
    // Merges stderr into stdout, so one readAll gets both the refusal message and any error.
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral(SIOPE_PROGRAMA),
             {QStringLiteral("--pasta"), instalacao, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
              QStringLiteral("6"), QStringLiteral("--saida"), saida, QStringLiteral("--nao")});
    return p;
}

// The packets and lists a run leaves in the data folder.
QStringList pacotes()
{
    return {QStringLiteral("IMPORTAR_RECEITA_SIOPE.XML"), QStringLiteral("REC_NAO_CSV_SIOPE.XML"),
            QStringLiteral("IMPORTAR_DESPESA_SIOPE.XML"), QStringLiteral("DEP_NAO_CSV_SIOPE.XML")};
}

} // namespace

// Each slot uses the installation built in initTestCase and compares against the reference file
// and packets captured there, so initTestCase must run first.
class TstCorridaServidor : public QObject
{
    Q_OBJECT

    testsupport::TempFolder m_pasta;
    // The installation folder built in the temporary folder; ARQ2017 under it holds the database,
    // lock and packets.
    QString m_dir;
    QByteArray m_referencia;
    // The packet contents after the lone run, keyed by file name; later runs must leave them
    // unchanged.
    QHash<QString, QByteArray> m_pacotes;

private Q_SLOTS:
    void initTestCase()
    {
        // With no server configured, every case is skipped.
        if (testsupport::testServer().isEmpty())
            QSKIP("no Firebird server on loopback (SIOPE_TEST_SERVER)");
        amostra::Opcoes opcoes;
        opcoes.servidor = true;
        opcoes.host = testsupport::testServer();
        opcoes.escala = 10;
        m_dir = testsupport::criarAmostra(m_pasta, opcoes);
        // What a lone run writes.
        QProcess *sozinha = iniciar(m_dir, m_pasta.file(QStringLiteral("referencia.csv")), this);
        QVERIFY(sozinha->waitForFinished(180000));
        QVERIFY2(sozinha->exitCode() == 0, sozinha->readAll().constData());
        m_referencia = conteudo(m_pasta.file(QStringLiteral("referencia.csv")));
        // Guards against an empty or truncated reference: it must hold at least this revenue line.
        QVERIFY(m_referencia.contains("V;1;1;4.11.12.01.00.00;"));
        for (const QString &p : pacotes())
            m_pacotes.insert(p, conteudo(m_dir + QStringLiteral("/ARQ2017/") + p));
    }

    // Two runs started together, three times over.
    void duasExecucoesAoMesmoTempo()
    {
        for (int rodada = 0; rodada < 3; ++rodada) {
            QList<QProcess *> execucoes;
            QStringList saidas;
            // Both processes are started before either is waited on, so they really overlap.
            for (int i = 0; i < 2; ++i) {
                saidas << m_pasta.file(QStringLiteral("r%1-%2.csv").arg(rodada).arg(i));
                execucoes << iniciar(m_dir, saidas.last(), this);
            }
            int gerados = 0;
            for (int i = 0; i < 2; ++i) {
                QProcess *p = execucoes.at(i);
                QVERIFY(p->waitForFinished(180000));
                const QString texto = QString::fromUtf8(p->readAll());
                // A run that succeeded must match the lone run exactly; one that lost the race
                // must exit with 1, print the refusal and leave no output file.
                if (p->exitCode() == 0) {
                    ++gerados;
                    QVERIFY2(conteudo(saidas.at(i)) == m_referencia, qPrintable(saidas.at(i)));
                } else {
                    QCOMPARE(p->exitCode(), 1);
                    QVERIFY2(texto.contains(EM_USO), qPrintable(texto));
                    QVERIFY(!QFile::exists(saidas.at(i)));
                }
            }
            // At least one run of the pair must succeed, so a refusal that leaves both out fails
            // the case.
            QVERIFY(gerados >= 1);
            // Whichever run won, the packets it rewrote must equal those of the lone run.
            for (const QString &p : pacotes())
                QVERIFY2(conteudo(m_dir + QStringLiteral("/ARQ2017/") + p) == m_pacotes.value(p), qPrintable(p));
        }
    }

    // Held by a process of another workstation: refused, naming it.
    void instalacaoEmUsoNomeiaQuem()
    {
        const QString trava = m_dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK");
        {
            // The scope closes the file before the lock is taken, so the run reads the holder
            // written here: computer, process and start time.
            QFile f(trava);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("estacao-03\n777\n2017-12-28T08:09:10\n");
        }
        const QString saida = m_pasta.file(QStringLiteral("recusada.csv"));
        QProcess *p = nullptr;
        bool terminou = false;
        {
            // The lock is held only inside this block, and the wait also happens inside it, so the
            // run is refused for its whole life.
            const testsupport::TravaDeOutroProcesso outro(trava);
            QVERIFY(outro.travou());
            p = iniciar(m_dir, saida, this);
            terminou = p->waitForFinished(180000);
        }
        QVERIFY(terminou);
        const QString texto = QString::fromUtf8(p->readAll());
        QCOMPARE(p->exitCode(), 1);
        // The start time written as 2017-12-28T08:09:10 must appear as 28/12/2017 08:09:10.
        QVERIFY2(texto.contains(EM_USO + QStringLiteral(" (computador estacao-03, processo 777, iniciada em "
                                                        "28/12/2017 08:09:10)")),
                 qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
        QVERIFY(!QFile::exists(saida));
    }

    // What only reads runs beside a generation: a listing started with it
    // and a check-only run both end normally, and so does the generation;
    // a reader that holds the installation does not keep a run out.
    void leituraAoLadoDaGeracao()
    {
        const QString saida = m_pasta.file(QStringLiteral("ao-lado.csv"));
        // The lock is taken before any process starts, so the generation and both readers all
        // start while it is held.
        const testsupport::TravaDeOutroProcesso leitor(m_dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK"), true);
        QVERIFY(leitor.travou());
        QProcess *geracao = iniciar(m_dir, saida, this);
        QList<QProcess *> leituras;
        for (const QStringList &args : {QStringList{QStringLiteral("relacionar"), QStringLiteral("--tipo"), QStringLiteral("despesa")},
                                        QStringList{QStringLiteral("pendencias"), QStringLiteral("--bimestre"), QStringLiteral("6")}}) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            // These processes take the inherited environment unchanged, since their output is only
            // scanned, never compared.
            p->start(QStringLiteral(SIOPE_PROGRAMA), QStringList{QStringLiteral("--pasta"), m_dir} + args);
            leituras << p;
        }
        // The readers are checked first; the generation may still be running and is waited on
        // afterwards.
        for (QProcess *p : leituras) {
            QVERIFY(p->waitForFinished(180000));
            const QString texto = QString::fromUtf8(p->readAll());
            // pendencias ends with 1 when it lists something.
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() <= 1 && !texto.contains(EM_USO)
                         && !texto.contains(QStringLiteral("Erro")),
                     qPrintable(texto));
        }
        QVERIFY(geracao->waitForFinished(180000));
        QVERIFY2(geracao->exitCode() == 0, geracao->readAll().constData());
        // A generation beside readers must still write exactly what a lone run writes.
        QCOMPARE(conteudo(saida), m_referencia);
    }
};

QTEST_GUILESS_MAIN(TstCorridaServidor)
#include "tst_cli_corrida_servidor.moc"
