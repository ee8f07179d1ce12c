// SIGINT and SIGTERM to every command, at its very start and while it runs
// on a scaled sample (a long statement), in local and in server mode: each
// one ends within two seconds with 128 + the signal, says that it was
// interrupted, says nothing false about the installation (no "database not
// found", no connection failure, no database "in use"), leaves the
// installation free for the next command, and "amostra" leaves nothing half
// made.
#include "amostra/InstalacaoAmostra.h"
#include "platform/os/FolderLock.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

// Texts a stop must never produce: each one names a fault that is not there.
const char *const DIAGNOSTICOS_FALSOS[] = {
    "não encontrada", "FALHA DE CONEXÃO", "Ocorreram Problemas", "em uso por outro processo",
    "Erro na Base de Dados", "não abre", "cancelled", "Erro ao criar"};

// True once the process `pid` catches `sinal` (its handlers are in place)
// and, for a command "in the middle", is at work on a database: it holds a
// database file open (the embedded engine) or a connection to the server.
// What the test waits for instead of a time, which a loaded machine
// stretches.
bool pronto(qint64 pid, int sinal, bool aoTrabalho, bool servidor)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    bool captura = false;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("SigCgt:"))
            captura = (linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1U;
    if (!captura || !aoTrabalho)
        return captura;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char alvo[4096] = {};
        if (::readlink(QFile::encodeName(fds.filePath(fd)).constData(), alvo, sizeof alvo - 1) <= 0)
            continue;
        const QByteArray caminho(alvo);
        if (caminho.toUpper().endsWith(".FDB") || (servidor && caminho.startsWith("socket:")))
            return true;
    }
    return false;
}

} // namespace

class TstSinais : public QObject
{
    Q_OBJECT

public:
    explicit TstSinais(bool servidor) : m_servidor(servidor) {}

private:
    const bool m_servidor;
    testsupport::TempFolder m_pasta;
    QString m_dir;

    QProcess *iniciar(const QStringList &argumentos)
    {
        auto *p = new QProcess(this);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setWorkingDirectory(m_pasta.path());
        p->start(QStringLiteral(SIOPE_PROGRAMA), argumentos);
        return p;
    }

    QStringList argumentos(QStringList comando) const
    {
        for (QString &a : comando)
            a.replace(QStringLiteral("{tmp}"), m_pasta.path());
        if (comando.constFirst() == QLatin1String("amostra"))
            return comando;
        return QStringList{QStringLiteral("--pasta"), m_dir} + comando;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (m_servidor && testsupport::testServer().isEmpty())
            QSKIP("no Firebird server on loopback (SIOPE_TEST_SERVER)");
        amostra::Opcoes opcoes;
        opcoes.escala = 40;
        opcoes.servidor = m_servidor;
        if (m_servidor)
            opcoes.host = testsupport::testServer();
        m_dir = testsupport::criarAmostra(m_pasta, opcoes);
        // The packets "relatorio" reads.
        QProcess *p = iniciar(argumentos({QStringLiteral("gerar"), QStringLiteral("--bimestre"), QStringLiteral("6"),
                                         QStringLiteral("--saida"), QStringLiteral("{tmp}/ref.csv"),
                                         QStringLiteral("--nao")}));
        QVERIFY(p->waitForFinished(300000));
        QVERIFY2(p->exitCode() == 0, p->readAll().constData());
    }

    void paradaDeCadaComando_data()
    {
        QTest::addColumn<QStringList>("comando");
        QTest::addColumn<int>("sinal");
        QTest::addColumn<bool>("noInicio");
        const QList<QStringList> comandos{
            {"gerar", "--bimestre", "6", "--saida", "{tmp}/s.csv", "--nao"},
            {"pendencias", "--bimestre", "6"},
            {"relacionar", "--tipo", "despesa"},
            {"campos"},
            {"relacionamentos", "exportar", "--tipo", "despesa", "{tmp}/exportado.xml"},
            {"relatorio", "despesa", "--pdf", "{tmp}/despesa.pdf"},
            {"parametros"},
            {"verificar"},
            {"amostra", "{tmp}/nova", "--escala", "40"},
            {"amostra", "{tmp}/velha", "--escala", "40", "--substituir"},
        };
        int i = 0;
        for (const QStringList &c : comandos) {
            for (bool inicio : {true, false}) {
                const int sinal = (i++ % 2) ? SIGTERM : SIGINT;
                const QString nome = c.constFirst() + (c.contains(QStringLiteral("--substituir"))
                                                           ? QStringLiteral(" --substituir")
                                                           : QString());
                QTest::addRow("%s %s %s", qPrintable(nome), inicio ? "no início" : "no meio",
                              sinal == SIGINT ? "SIGINT" : "SIGTERM")
                    << c << sinal << inicio;
            }
        }
    }

    void paradaDeCadaComando()
    {
        QFETCH(QStringList, comando);
        QFETCH(int, sinal);
        QFETCH(bool, noInicio);
        const bool amostra = comando.constFirst() == QLatin1String("amostra");
        if (m_servidor && amostra)
            QSKIP("amostra creates its databases with the embedded engine in both modes");
        const QStringList args = argumentos(comando);
        const QString novaAmostra = m_pasta.file(QStringLiteral("nova"));
        QDir(novaAmostra).removeRecursively();
        // The installation "--substituir" replaces, made anew for each run.
        const QString velha = m_pasta.file(QStringLiteral("velha"));
        const auto criarVelha = [&] {
            QDir(velha).removeRecursively();
            amostra::Opcoes opcoes;
            opcoes.escala = 1;
            amostra::criarInstalacao(velha, opcoes);
        };
        criarVelha();

        QProcess *p = iniciar(args);
        QVERIFY(p->waitForStarted());
        if (noInicio) {
            QThread::msleep(15);
        } else {
            // At work, however long the machine takes to get it there.
            QElapsedTimer espera;
            espera.start();
            while (p->state() == QProcess::Running && !pronto(p->processId(), sinal, true, m_servidor)
                   && espera.elapsed() < 120000)
                QThread::msleep(5);
        }
        const bool rodava = p->state() == QProcess::Running;
        ::kill(pid_t(p->processId()), sinal);
        QElapsedTimer relogio;
        relogio.start();
        const bool terminou = p->waitForFinished(10000);
        const qint64 demorou = relogio.elapsed();
        if (!terminou)
            p->kill();
        QVERIFY2(terminou, "did not end after the signal");
        const QString texto = QString::fromUtf8(p->readAll());
        if (!rodava)
            QSKIP("the command ended before the signal");
        QVERIFY2(demorou < 2500, qPrintable(QStringLiteral("ended %1 ms after the signal").arg(demorou)));
        // Before the program's first instruction the signal's own default ends it.
        if (p->exitStatus() == QProcess::NormalExit) {
            QVERIFY2(p->exitCode() == 128 + sinal, qPrintable(QString::number(p->exitCode()) + QLatin1Char('\n') + texto));
            // Said in words, whichever way it ended.
            const QString nome = sinal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM");
            QVERIFY2(texto.contains(QStringLiteral("nterrompid")) && texto.contains(QStringLiteral("(") + nome),
                     qPrintable(texto));
        } else {
            QVERIFY2(noInicio, qPrintable(texto));
        }
        for (const char *falso : DIAGNOSTICOS_FALSOS)
            QVERIFY2(!texto.contains(QString::fromUtf8(falso)), qPrintable(texto));

        // The installation is free again.
        os::FolderLock trava;
        QVERIFY(trava.tryLock(m_dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK")));
        trava.unlock();
        // Nothing half made: no database, list or TAVU.INI of an unfinished
        // sample; a replaced one keeps no TAVU.INI naming a database gone.
        if (comando.contains(QStringLiteral("--substituir"))) {
            const QDir d(velha);
            QVERIFY2(!d.exists(QStringLiteral("TAVU.INI")) ||
                         (d.exists(QStringLiteral("ARQ2017/TAVU2017.FDB")) &&
                          d.exists(QStringLiteral("ARQ2018/TAVU2018.FDB"))),
                     "TAVU.INI sem as bases");
        } else if (amostra) {
            QDirIterator it(novaAmostra, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
        }
    }

    // A signal that comes after the command's status was decided, while the
    // program ends (held there by its test seam, after the database client
    // ended), still ends it with 128 + the signal: a script must not take a
    // stopped program for one that finished.
    void paradaNoFim_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
    }
    void paradaNoFim()
    {
        QFETCH(int, sinal);
        const QString marca = m_pasta.file(QStringLiteral("no-fim"));
        QFile::remove(marca);
        auto *p = new QProcess(this);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("SIOPE_TESTE_ESPERA_NO_FIM"), marca);
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(SIOPE_PROGRAMA), argumentos({QStringLiteral("verificar")}));
        QVERIFY(p->waitForStarted());
        QElapsedTimer relogio;
        relogio.start();
        while (!QFile::exists(marca) && p->state() == QProcess::Running && relogio.elapsed() < 60000)
            QThread::msleep(5);
        QVERIFY2(QFile::exists(marca), p->readAll().constData());
        ::kill(pid_t(p->processId()), sinal);
        QThread::msleep(100); // the signal is noted before the program goes on ending
        QFile::remove(marca);
        QVERIFY(p->waitForFinished(10000));
        const QString texto = QString::fromUtf8(p->readAll());
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(p->exitCode() == 128 + sinal, qPrintable(QString::number(p->exitCode()) + u'\n' + texto));
    }
};

// The same cases, named by mode in the output.
class TstSinaisLocal : public TstSinais
{
    Q_OBJECT

public:
    TstSinaisLocal() : TstSinais(false) {}
};

class TstSinaisServidor : public TstSinais
{
    Q_OBJECT

public:
    TstSinaisServidor() : TstSinais(true) {}
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TstSinaisLocal local;
    TstSinaisServidor servidor;
    const int falhasLocal = QTest::qExec(&local, argc, argv);
    return QTest::qExec(&servidor, argc, argv) | falhasLocal;
}

#include "tst_cli_sinais.moc"
