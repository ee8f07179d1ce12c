/*
 * Runs the connection settings in server mode against a Firebird server on loopback, and skips
 * everything when none is configured. Each test writes a settings file through InstalacaoTeste and
 * creates the year's database with the embedded engine. It then exercises TestaConexao and the
 * ConexaoBeforeConnect hook through that server, with the suite's real credentials.
 */
#include "InstalacaoTeste.h"

#include "platform/ui/ScriptedMessages.h"

#include <QtTest>

using namespace config;

// Server mode against the loopback server: "server:path" locations, and the
// suite's user and password checked for real.
class TstConfigServidor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void conexaoPeloServidor();
    void senhaErrada();
};

void TstConfigServidor::initTestCase()
{
    if (testsupport::testServer().isEmpty())
        QSKIP("no Firebird server on loopback (SIOPE_TEST_SERVER)");
    // Cleared once for the whole run, so no value of it from the environment reaches the code
    // under test.
    qunsetenv("APPDATA");
}

// The suite's user may not create databases through the server: the embedded
// engine creates the file and closes it before the server opens it.
static void criarBase(const QString &arquivo)
{
    QVERIFY(QDir().mkpath(QFileInfo(arquivo).path()));
    fb::ConnectionParams p;
    p.database = arquivo;
    p.user = usuarioBanco();
    p.password = senhaBanco();
    fb::Connection c;
    c.createDatabase(p);
}

void TstConfigServidor::conexaoPeloServidor()
{
    InstalacaoTeste inst;
    const QString servidor = testsupport::testServer();
    inst.escrever({QStringLiteral("Servidor=") + servidor, "SO_Servidor=LINUX", "Caminho_Base_Dados={tmp}/TAVU_8/",
                   "Diretorio_Servidor={tmp}\\TAVU_8\\", "Ano=2017"});
    const QString arquivo = inst.tmp() + QStringLiteral("/TAVU_8/ARQ2017/TAVU2017.FDB");
    criarBase(arquivo);
    // Expected location of the database: the server, a colon, then the local file, so a server X
    // gives "X:" followed by the path ending in TAVU_8/ARQ2017/TAVU2017.FDB.
    const QString local = servidor + QLatin1Char(':') + arquivo;

    QVERIFY(TestaConexao(QStringLiteral("TAVU2017.FDB"), QStringLiteral("D")));
    // TAVU2018.FDB was never created, so this check must fail.
    QVERIFY(!TestaConexao(QStringLiteral("TAVU2018.FDB"), QStringLiteral("DS")));

    ui::ScriptedMessages mensagens;
    const ui::Ports anteriores = ui::ports();
    // Only the message port is replaced and the window port is null, while the waiting port is
    // kept. Any box the hook shows is recorded in mensagens.
    ui::installPorts({&mensagens, nullptr, anteriores.wait});
    fb::Connection c;
    c.setBeforeConnect(ConexaoBeforeConnect);
    c.connect();
    // Restored before the checks, because a failing check returns early.
    ui::installPorts(anteriores);
    QVERIFY(c.isOpen());
    QCOMPARE(c.params().database, local);
    QVERIFY(mensagens.boxes().isEmpty());
}

void TstConfigServidor::senhaErrada()
{
    InstalacaoTeste inst;
    const QString servidor = testsupport::testServer();
    inst.escrever({QStringLiteral("Servidor=") + servidor, "SO_Servidor=LINUX", "Caminho_Base_Dados={tmp}/TAVU_8/",
                   "Ano=2017"});
    criarBase(inst.tmp() + QStringLiteral("/TAVU_8/ARQ2017/TAVU2017.FDB"));
    const QByteArray senha = qgetenv("SIOPE_DB_PASSWORD");
    // The password is swapped through the environment and restored before any check, so a failure
    // cannot leave the wrong password for the next test.
    qputenv("SIOPE_DB_PASSWORD", "outra-senha");
    const bool abriu = TestaConexao(QStringLiteral("TAVU2017.FDB"), QStringLiteral("D"));
    if (senha.isEmpty())
        qunsetenv("SIOPE_DB_PASSWORD");
    else
        qputenv("SIOPE_DB_PASSWORD", senha);
    QVERIFY(!abriu);
    // With the password back, the same call succeeds, so the refusal above came from the password
    // alone.
    QVERIFY(TestaConexao(QStringLiteral("TAVU2017.FDB"), QStringLiteral("D")));
}

QTEST_GUILESS_MAIN(TstConfigServidor)
#include "tst_config_servidor.moc"
