// Server mode against the loopback server: the main connection, set up by
// its own before-connect handler, is reconnected through the server after a
// lost connection, and the blocked-database look-up of TrataErroBanco opens
// its separate connection through the server too.
#include "ApoioErros.h"

#include "config/Locais.h"
#include "errors/TrataErros.h"
#include "errors/uAppException.h"
#include "platform/dataset/DataError.h"
#include "platform/firebird/EngineError.h"

#include <QProcess>
#include <QtTest>

using namespace testeerros;

class TstErrosServidor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void reconectaPeloServidor();
    void servidorParadoSobAConexao();
    void bancoBloqueadoPeloServidor();
};

void TstErrosServidor::initTestCase()
{
    if (testsupport::testServer().isEmpty())
        QSKIP("no Firebird server on loopback (SIOPE_TEST_SERVER)");
    qunsetenv("APPDATA");
}

void TstErrosServidor::reconectaPeloServidor()
{
    Instalacao instalacao(true, testsupport::testServer());
    fb::Connection conexao;
    conexao.setBeforeConnect(config::ConexaoBeforeConnect);
    errors::definirConexaoPrincipal([&conexao] { return &conexao; });
    conexao.connect();
    conexao.startTransaction();

    // The text the client gives when no server answers (nothing listens on 3051).
    QString texto;
    try {
        fb::Connection outra;
        outra.open(semServidor());
    } catch (const fb::EngineError &e) {
        texto = e.message();
    }
    QVERIFY2(texto.contains(QLatin1String("Unable to complete network request")), qPrintable(texto));

    PortasGravadas portas;
    errors::TfrmAppException().AppException(nullptr, std::make_exception_ptr(ds::DataError(texto)));
    errors::definirConexaoPrincipal({});

    conferir(portas.mensagens, {informacao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + texto)});
    QVERIFY(conexao.isOpen());
    QVERIFY(!conexao.inTransaction());
    QCOMPARE(conexao.params().database, instalacao.parametros().database);
    QCOMPARE(conexao.query(QStringLiteral("SELECT EST FROM CADCLI")).value(0, QStringLiteral("EST")).toString(),
             QStringLiteral("SP"));
}

namespace {

// The folder of the tests' own server (scripts/test.sh sets it); only that
// server may be stopped and started again.
QString pastaDoServidor()
{
    return qEnvironmentVariable("SIOPE_TEST_SERVER_DIR");
}

bool servidor(const char *acao)
{
    return QProcess::execute(QStringLiteral(SIOPE_SCRIPTS "/firebird-server.sh"),
                             {QString::fromLatin1(acao), pastaDoServidor()})
           == 0;
}

// The user reads the connection-failure box while the server comes back.
class ServidorVoltaNaCaixa : public ui::MessagePort
{
public:
    QStringList textos;
    ui::Button show(const ui::MessageBox &box) override
    {
        textos << box.text;
        if (box.text.startsWith(QStringLiteral("FALHA DE CONEXÃO")))
            servidor("start");
        return ui::Button::Ok;
    }
};

} // namespace

// The server stops under an open connection: the statement fails, the user
// sees the connection-failure message and the main connection is opened
// again through its own set-up once the server is back.
void TstErrosServidor::servidorParadoSobAConexao()
{
    if (pastaDoServidor().isEmpty())
        QSKIP("no server of the tests' own to stop (SIOPE_TEST_SERVER_DIR, see scripts/test.sh)");
    Instalacao instalacao(true, testsupport::testServer());
    fb::Connection conexao;
    conexao.setBeforeConnect(config::ConexaoBeforeConnect);
    errors::definirConexaoPrincipal([&conexao] { return &conexao; });
    conexao.connect();
    QVERIFY(servidor("stop"));
    struct Religa
    {
        ~Religa() { servidor("start"); }
    } religa;

    ServidorVoltaNaCaixa caixas;
    const ui::Ports anteriores = ui::ports();
    ui::installPorts({&caixas, nullptr, nullptr});
    try {
        conexao.query(QStringLiteral("SELECT EST FROM CADCLI"));
        QFAIL("a consulta passou com o servidor parado");
    } catch (const fb::EngineError &) {
        errors::TfrmAppException().AppException(nullptr, std::current_exception());
    }
    ui::installPorts(anteriores);
    errors::definirConexaoPrincipal({});

    QCOMPARE(caixas.textos.size(), 1);
    QVERIFY2(caixas.textos.constFirst().startsWith(
                 QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request")),
             qPrintable(caixas.textos.constFirst()));
    QCOMPARE(conexao.query(QStringLiteral("SELECT EST FROM CADCLI")).value(0, QStringLiteral("EST")).toString(),
             QStringLiteral("SP"));
}

void TstErrosServidor::bancoBloqueadoPeloServidor()
{
    Instalacao instalacao(true, testsupport::testServer());
    instalacao.executar(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'JOSÉ', BLOQMSG = 'Backup'"));
    const QString mensagem = QStringLiteral("Falha catastrófica");

    PortasGravadas portas;
    QVERIFY(errors::TrataErroBanco(mensagem));
    conferir(portas.mensagens,
             {erro(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!"
                                  "\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: JOSÉ\r"
                                  "Mensagem do usuário: Backup\r\rErro: Falha catastrófica"))});
}

QTEST_GUILESS_MAIN(TstErrosServidor)
#include "tst_errors_servidor.moc"
