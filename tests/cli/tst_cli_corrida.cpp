// Several programs share one installation: workstations in server mode,
// or windows and commands on one computer in local mode. Two runs at once
// must not mix their files: one takes the installation, the other is told
// who has it; whatever succeeds wrote exactly what a lone run writes. What
// only reads runs beside a run. Every case runs in both modes.
#include "amostra/InstalacaoAmostra.h"
#include "platform/firebird/Decimal.h"
#include "support/Amostra.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <thread>


namespace {

using testsupport::conteudo;

const QString EM_USO = QStringLiteral("A instalação está em uso por outra execução do Gerador de Arquivos - SIOPE");

QProcess *iniciar(const QString &instalacao, const QString &saida, QObject *dono)
{
    auto *p = new QProcess(dono);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pt_BR.UTF-8"));
    p->setProcessEnvironment(env);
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

// The revenue lines (sheet 1) or the expense lines of an import file.
QList<QByteArray> parte(const QByteArray &arquivo, bool receita)
{
    QList<QByteArray> linhas;
    for (const QByteArray &l : arquivo.split('\n'))
        if (l.startsWith("V;1;1;") == receita)
            linhas << l;
    return linhas;
}

} // namespace

class TstCorrida : public QObject
{
    Q_OBJECT

public:
    explicit TstCorrida(bool servidor) : m_servidor(servidor) {}

private:
    const bool m_servidor;

    testsupport::TempFolder m_pasta;
    QString m_dir;
    QByteArray m_referencia;
    QHash<QString, QByteArray> m_pacotes;

private Q_SLOTS:
    void initTestCase()
    {
        if (m_servidor && testsupport::testServer().isEmpty())
            QSKIP("no Firebird server on loopback (SIOPE_TEST_SERVER)");
        amostra::Opcoes opcoes;
        opcoes.servidor = m_servidor;
        if (m_servidor)
            opcoes.host = testsupport::testServer();
        opcoes.escala = 10;
        m_dir = testsupport::criarAmostra(m_pasta, opcoes);
        // What a lone run writes.
        QProcess *sozinha = iniciar(m_dir, m_pasta.file(QStringLiteral("referencia.csv")), this);
        QVERIFY(sozinha->waitForFinished(180000));
        QVERIFY2(sozinha->exitCode() == 0, sozinha->readAll().constData());
        m_referencia = conteudo(m_pasta.file(QStringLiteral("referencia.csv")));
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
            for (int i = 0; i < 2; ++i) {
                saidas << m_pasta.file(QStringLiteral("r%1-%2.csv").arg(rodada).arg(i));
                execucoes << iniciar(m_dir, saidas.last(), this);
            }
            int gerados = 0;
            for (int i = 0; i < 2; ++i) {
                QProcess *p = execucoes.at(i);
                QVERIFY(p->waitForFinished(180000));
                const QString texto = QString::fromUtf8(p->readAll());
                if (p->exitCode() == 0) {
                    ++gerados;
                    QVERIFY2(conteudo(saidas.at(i)) == m_referencia, qPrintable(saidas.at(i)));
                } else {
                    QCOMPARE(p->exitCode(), 1);
                    QVERIFY2(texto.contains(EM_USO), qPrintable(texto));
                    QVERIFY(!QFile::exists(saidas.at(i)));
                }
            }
            QVERIFY(gerados >= 1);
            for (const QString &p : pacotes())
                QVERIFY2(conteudo(m_dir + QStringLiteral("/ARQ2017/") + p) == m_pacotes.value(p), qPrintable(p));
        }
    }

    // Another workstation keeps saving while a run reads: amounts of every
    // revenue and expense posting go up one cent and back, one transaction
    // at a time, the whole run long. The file is the one of the state before
    // or after some save, never revenue of one state with expense of another.
    void gravacoesDuranteAExecucao()
    {
        fb::ConnectionParams p = testsupport::parametrosSuite(m_dir + QStringLiteral("/ARQ2017/TAVU2017.FDB"));
        if (m_servidor)
            p.database = testsupport::testServer() + QLatin1Char(':') + p.database;
        fb::setLockWaitNotice([](fb::LockWait) { return true; }); // a save waits for the run, as the commands do
        fb::Connection outra;
        outra.open(p);
        auto mudar = [&outra](int centavos) {
            const fb::Params d{{QStringLiteral("D"), QVariant::fromValue(fb::Decimal{centavos, 2})}};
            outra.startTransaction();
            outra.execute(QStringLiteral("UPDATE RECEIT SET VAREC = VAREC + :D WHERE MOD(LANCAMENTO, 40) = 0"), d);
            outra.execute(QStringLiteral("UPDATE DESLIQ SET VALOR = VALOR + :D WHERE MOD(LIQUIDACAO, 40) = 0"), d);
            outra.execute(QStringLiteral("UPDATE DESPAG SET VALOR = VALOR + :D WHERE MOD(PAGAMENTO, 40) = 0"), d);
            outra.commit();
        };
        // The state after one save.
        mudar(1);
        QProcess *depois = iniciar(m_dir, m_pasta.file(QStringLiteral("depois.csv")), this);
        QVERIFY(depois->waitForFinished(180000));
        QCOMPARE(depois->exitCode(), 0);
        const QByteArray referenciaDepois = conteudo(m_pasta.file(QStringLiteral("depois.csv")));
        // Both parts change: a file with one part of each state is told apart.
        QVERIFY(parte(referenciaDepois, true) != parte(m_referencia, true));
        QVERIFY(parte(referenciaDepois, false) != parte(m_referencia, false));
        mudar(-1);

        for (int rodada = 0; rodada < 3; ++rodada) {
            const QString saida = m_pasta.file(QStringLiteral("durante%1.csv").arg(rodada));
            QProcess *execucao = iniciar(m_dir, saida, this);
            std::atomic<bool> parar = false;
            int gravacoes = 0;
            std::thread gravando([&] {
                while (!parar) {
                    mudar(gravacoes % 2 ? -1 : 1);
                    ++gravacoes;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
            const bool terminou = execucao->waitForFinished(180000);
            parar = true;
            gravando.join();
            if (gravacoes % 2)
                mudar(-1);
            QVERIFY(terminou);
            QVERIFY2(execucao->exitCode() == 0, execucao->readAll().constData());
            QVERIFY(gravacoes > 0);
            const QByteArray arquivo = conteudo(saida);
            QVERIFY2(arquivo == m_referencia || arquivo == referenciaDepois,
                     qPrintable(QStringLiteral("rodada %1: %2 gravações; o arquivo mistura estados")
                                    .arg(rodada)
                                    .arg(gravacoes)));
        }
        fb::setLockWaitNotice({});
    }

    // Held by a process of another workstation: refused, naming it.
    void instalacaoEmUsoNomeiaQuem()
    {
        const QString trava = m_dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK");
        {
            QFile f(trava);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("estacao-03\n777\n2017-12-28T08:09:10\n");
        }
        const QString saida = m_pasta.file(QStringLiteral("recusada.csv"));
        QProcess *p = nullptr;
        bool terminou = false;
        {
            const testsupport::TravaDeOutroProcesso outro(trava);
            QVERIFY(outro.travou());
            p = iniciar(m_dir, saida, this);
            terminou = p->waitForFinished(180000);
        }
        QVERIFY(terminou);
        const QString texto = QString::fromUtf8(p->readAll());
        QCOMPARE(p->exitCode(), 1);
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
        const testsupport::TravaDeOutroProcesso leitor(m_dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK"), true);
        QVERIFY(leitor.travou());
        QProcess *geracao = iniciar(m_dir, saida, this);
        QList<QProcess *> leituras;
        for (const QStringList &args : {QStringList{QStringLiteral("relacionar"), QStringLiteral("--tipo"), QStringLiteral("despesa")},
                                        QStringList{QStringLiteral("pendencias"), QStringLiteral("--bimestre"), QStringLiteral("6")}}) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QStringLiteral(SIOPE_PROGRAMA), QStringList{QStringLiteral("--pasta"), m_dir} + args);
            leituras << p;
        }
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
        QCOMPARE(conteudo(saida), m_referencia);
    }
};

// The same cases, named by mode in the output.
class TstCorridaLocal : public TstCorrida
{
    Q_OBJECT

public:
    TstCorridaLocal() : TstCorrida(false) {}
};

class TstCorridaServidor : public TstCorrida
{
    Q_OBJECT

public:
    TstCorridaServidor() : TstCorrida(true) {}
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TstCorridaLocal local;
    TstCorridaServidor servidor;
    const int falhasLocal = QTest::qExec(&local, argc, argv);
    return QTest::qExec(&servidor, argc, argv) | falhasLocal;
}

#include "tst_cli_corrida.moc"
