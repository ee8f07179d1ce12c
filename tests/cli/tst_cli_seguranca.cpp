// The program in processes of its own, under the faults of real use: a
// second run on the same installation, signals, a killed run, a full disk,
// an installation folder with accents, a diagnostic on an empty server
// folder, SIGTERM to the desktop module.
#include "amostra/InstalacaoAmostra.h"
#include "support/Amostra.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/mount.h>

namespace {

using testsupport::conteudo;
using testsupport::retratoDaPasta;

const QString PROGRAMA = QStringLiteral(SIOPE_PROGRAMA);

QProcessEnvironment ambiente(const QString &lang = QStringLiteral("pt_BR.UTF-8"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "SIOPE_PASTA"})
        env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("LANG"), lang);
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pt_BR.UTF-8"));
    return env;
}

struct Saida
{
    int status;
    QString texto; // stdout and stderr
};

Saida rodar(const QStringList &argumentos, const QProcessEnvironment &env = ambiente())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(PROGRAMA, argumentos);
    p.closeWriteChannel();
    if (!p.waitForFinished(180000))
        return {-1, QStringLiteral("não terminou")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QStringList gerar(const QString &instalacao, int bimestre, const QString &saida)
{
    return {QStringLiteral("--pasta"), instalacao, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
            QString::number(bimestre), QStringLiteral("--saida"), saida, QStringLiteral("--nao")};
}

// Started, its output gathered until `trecho` shows up.
bool esperarTexto(QProcess &p, const QString &trecho, QString &lido, int ms = 120000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!lido.contains(trecho)) {
        if (relogio.elapsed() > ms || p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(100);
        lido += QString::fromUtf8(p.readAll());
    }
    return true;
}

QStringList pendentes(const QString &pasta)
{
    QStringList achados;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String(".pending")))
            achados << caminho;
    }
    return achados;
}

QString hostLocal()
{
    char nome[256] = {};
    ::gethostname(nome, sizeof nome - 1);
    return QString::fromLocal8Bit(nome);
}

} // namespace

class TstCliSeguranca : public QObject
{
    Q_OBJECT

    // A bigger sample (a run of several seconds), for the tests that stop a
    // run in its middle.
    static QString amostraGrande(const testsupport::TempFolder &pasta)
    {
        amostra::Opcoes opcoes;
        opcoes.escala = 20;
        return testsupport::criarAmostra(pasta, opcoes);
    }

private Q_SLOTS:
    // Local mode: the engine holds the year's database for the first
    // process; the second is told who holds the installation, not that the
    // database does not exist.
    void segundaExecucaoLocal()
    {
        testsupport::TempFolder pasta;
        const QString dir = amostraGrande(pasta);
        QProcess primeira;
        primeira.setProcessEnvironment(ambiente());
        primeira.setProcessChannelMode(QProcess::MergedChannels);
        primeira.start(PROGRAMA, gerar(dir, 6, pasta.file(QStringLiteral("a.csv"))));
        QString lido;
        QVERIFY2(esperarTexto(primeira, QStringLiteral("Balancete"), lido), qPrintable(lido));
        const qint64 pid = primeira.processId();

        const Saida segunda = rodar(gerar(dir, 6, pasta.file(QStringLiteral("b.csv"))));
        QVERIFY(primeira.waitForFinished(180000));
        QCOMPARE(segunda.status, 1);
        QVERIFY2(!segunda.texto.contains(QStringLiteral("Base de Dados do Sistema não encontrada")), qPrintable(segunda.texto));
        QVERIFY2(segunda.texto.contains(QStringLiteral("A instalação está em uso por outra execução do Gerador de "
                                                       "Arquivos - SIOPE (computador ")
                                        + hostLocal() + QStringLiteral(", processo ")
                                        + QString::number(pid)),
                 qPrintable(segunda.texto));
        QVERIFY(segunda.texto.contains(QStringLiteral(", iniciada em ")));
        QVERIFY(!QFile::exists(pasta.file(QStringLiteral("b.csv"))));
        QCOMPARE(primeira.exitCode(), 0);
    }

    // Stopped in its middle: SIGINT or SIGTERM stop it at the next row, it
    // says so and exits 128 + the signal; killed outright after its first
    // lines, it cannot clean up. Either way the previous import file and
    // data files are whole, and the next run leaves no pending file.
    void paradaNoMeio_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::addColumn<QString>("depoisDe");
        QTest::newRow("SIGINT") << int(SIGINT) << "[gerado]";
        QTest::newRow("SIGTERM") << int(SIGTERM) << "[gerado]";
        QTest::newRow("SIGKILL") << int(SIGKILL) << "[gerado] Gerando o Arquivo CVS da Receita";
    }
    void paradaNoMeio()
    {
        QFETCH(int, sinal);
        QFETCH(QString, depoisDe);
        testsupport::TempFolder pasta;
        const QString dir = amostraGrande(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(rodar(gerar(dir, 6, saida)).status, 0);
        const auto antes = retratoDaPasta(pasta.path());

        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(PROGRAMA, gerar(dir, 5, saida));
        QString lido;
        QVERIFY2(esperarTexto(p, depoisDe, lido), qPrintable(lido));
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(10000));
        lido += QString::fromUtf8(p.readAll());
        QVERIFY(!lido.contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
        auto depois = retratoDaPasta(pasta.path());
        if (sinal == SIGKILL) {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            for (const QString &pendente : pendentes(pasta.path()))
                depois.remove(QDir(pasta.path()).relativeFilePath(pendente));
        } else {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 128 + sinal);
            const QString aviso = QStringLiteral("Geração interrompida (") + QString::fromLatin1(QTest::currentDataTag());
            QVERIFY2(lido.contains(aviso), qPrintable(lido));
            QCOMPARE(pendentes(pasta.path()), QStringList());
        }
        QCOMPARE(depois, antes);

        QCOMPARE(rodar(gerar(dir, 5, saida)).status, 0);
        QCOMPARE(pendentes(pasta.path()), QStringList());
    }

    // A full disk: the run stops with a message naming the reason, the
    // previous import file, packets, lists and SIOPETAVU.INI stay whole.
    void discoCheio_data()
    {
        QTest::addColumn<int>("livre"); // KB left free
        QTest::newRow("cheio") << 0;   // SIOPETAVU.INI cannot be written
        QTest::newRow("12 KB") << 12;  // a packet cannot
        QTest::newRow("24 KB") << 24;  // a later packet cannot
    }
    void discoCheio()
    {
        QFETCH(int, livre);
        testsupport::TempFolder pasta;
        const QString ponto = pasta.file(QStringLiteral("disco"));
        QVERIFY(QDir().mkpath(ponto));
        if (::mount("tmpfs", QFile::encodeName(ponto).constData(), "tmpfs", 0, "size=24m") != 0)
            QSKIP("a small file system cannot be mounted here (needs CAP_SYS_ADMIN)");
        struct Desmontar
        {
            QByteArray ponto;
            ~Desmontar() { ::umount2(ponto.constData(), MNT_DETACH); }
        } desmontar{QFile::encodeName(ponto)};

        testsupport::TempFolder origem;
        const QString modelo = testsupport::criarAmostra(origem);
        const QString dir = ponto + QStringLiteral("/TAVU_8");
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), modelo, dir}), 0);
        amostra::escreverTavuIni(dir); // its own places, on the small file system
        const QString saida = ponto + QStringLiteral("/siope.csv");
        QCOMPARE(rodar(gerar(dir, 6, saida)).status, 0);
        const auto antes = retratoDaPasta(ponto);

        // Fill what is left.
        QFile enchimento(ponto + QStringLiteral("/enchimento"));
        QVERIFY(enchimento.open(QIODevice::WriteOnly));
        const QByteArray bloco(64 * 1024, 'x');
        while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
        }
        QByteArray byte("x");
        while (enchimento.write(byte) == 1 && enchimento.flush()) {
        }
        enchimento.close();
        QVERIFY(enchimento.resize(enchimento.size() - livre * 1024));

        const Saida s = rodar(gerar(dir, 5, saida));
        QFile::remove(ponto + QStringLiteral("/enchimento"));
        QCOMPARE(s.status, 1);
        QVERIFY2(!s.texto.contains(QStringLiteral("Arquivos Gerados Com Sucesso!")), qPrintable(s.texto));
        QVERIFY2(s.texto.contains(QStringLiteral("Não foi possível gravar o arquivo")), qPrintable(s.texto));
        // The system's wording of ENOSPC, in English or in Portuguese.
        QVERIFY2(s.texto.contains(QStringLiteral("No space left on device"))
                     || s.texto.contains(QStringLiteral("Não há espaço disponível"))
                     || s.texto.contains(QStringLiteral("Não há mais espaço no dispositivo")),
                 qPrintable(s.texto));
        QCOMPARE(retratoDaPasta(ponto), antes);
        QCOMPARE(pendentes(ponto), QStringList());
    }

    // A sample installation created and used in a folder with accents,
    // whatever the locale's character set.
    void pastaComAcentos_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("LANG=C") << "C";
        QTest::newRow("LANG=pt_BR.UTF-8") << "pt_BR.UTF-8";
    }
    void pastaComAcentos()
    {
        QFETCH(QString, lang);
        testsupport::TempFolder pasta;
        const QString dir = pasta.file(QStringLiteral("Instalação Açaí/TAVU_8"));
        const QProcessEnvironment env = ambiente(lang);
        const Saida criada = rodar({QStringLiteral("amostra"), dir}, env);
        QVERIFY2(criada.status == 0, qPrintable(criada.texto));
        const Saida verificada = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("verificar")}, env);
        QVERIFY2(verificada.texto.contains(QStringLiteral("TAVU2017.FDB (D): abre")), qPrintable(verificada.texto));
        QVERIFY2(verificada.texto.contains(QStringLiteral("TCE_PCASP.FDB (TD): abre")), qPrintable(verificada.texto));
        const QString saida = pasta.file(QStringLiteral("Instalação Açaí/siope çã.csv"));
        const Saida s = rodar(gerar(dir, 6, saida), env);
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        QVERIFY(conteudo(saida).contains("V;1;1;4.11.12.01.00.00;"));
    }

    // verificar with an empty server folder creates nothing anywhere.
    void verificarNaoCria_data()
    {
        QTest::addColumn<bool>("pastaVazia"); // else the key is empty
        QTest::newRow("pasta do servidor vazia") << true;
        QTest::newRow("chave vazia") << false;
    }
    void verificarNaoCria()
    {
        QFETCH(bool, pastaVazia);
        if (!pastaVazia && QFileInfo::exists(QStringLiteral("/TABDEF")))
            QSKIP("/TABDEF already exists on this machine");
        testsupport::TempFolder pasta;
        const QString vazia = pasta.file(QStringLiteral("servidor"));
        QVERIFY(QDir().mkpath(vazia));
        const QString ini = pasta.file(QStringLiteral("TAVU.INI"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[TAVU]\r\nServidor=127.0.0.1/1\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/TAVU_8/\r\n"
                    "Ano=2017\r\nDiretorio_Servidor=");
            if (pastaVazia)
                f.write(QFile::encodeName(vazia) + '/');
            f.write("\r\n");
        }
        const Saida s = rodar({QStringLiteral("--pasta"), pasta.path(), QStringLiteral("verificar")});
        QVERIFY2(s.texto.contains(QStringLiteral("TABDEF")), qPrintable(s.texto));
        QVERIFY(QDir(vazia).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        const bool criou = QFileInfo::exists(QStringLiteral("/TABDEF"));
        if (!pastaVazia && criou)
            QDir(QStringLiteral("/TABDEF")).removeRecursively();
        QVERIFY(pastaVazia || !criou);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("servidor"), QStringLiteral("TAVU.INI")}));
    }

    // SIGTERM to the desktop module (offscreen): it closes as on "Sair"
    // within a few seconds, with 128 + the signal.
    void sinalAoDesktop()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        QProcessEnvironment env = ambiente();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(PROGRAMA, {QStringLiteral("--pasta"), dir});
        QVERIFY(p.waitForStarted());
        // Up when the module holds the installation (local mode) and its
        // window had time to show.
        const QString trava = dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK");
        QElapsedTimer espera;
        espera.start();
        while (QFileInfo(trava).size() == 0 && espera.elapsed() < 30000 && p.state() == QProcess::Running)
            QTest::qWait(100);
        QTest::qWait(1500);
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), SIGTERM);
        const bool terminou = p.waitForFinished(5000);
        if (!terminou) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(terminou, "o módulo desktop não terminou em 5 s depois de SIGTERM");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
        QCOMPARE(QFileInfo(trava).size(), 0); // released
    }
};

QTEST_GUILESS_MAIN(TstCliSeguranca)
#include "tst_cli_seguranca.moc"
