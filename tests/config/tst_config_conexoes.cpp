/*
 * Checks how the connection hooks fill connection parameters from a local-mode TAVU.INI, and opens
 * real databases created during the test. Before each test, init builds a fresh installation and
 * routes message boxes to a scripted port. cleanup restores the earlier ports and removes the
 * installation. instalar writes the settings and criarBase creates an empty database under TAVU_8
 * at the path those settings resolve to. The hooks are called either directly on a parameter
 * struct or as a connection's before-connect callback. A failure is observed as a thrown
 * ProgramEnd or Abort together with the single box it showed.
 */
#include "InstalacaoTeste.h"

#include "platform/ui/ScriptedMessages.h"

#include <QtTest>

using namespace config;

// A local-mode installation (SO_Servidor=LINUX) in a temporary folder, with
// real databases opened by the embedded engine.
class TstConfigConexoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void testaConexao_data();
    void testaConexao();
    void conexaoPrincipal();
    void semBasePrincipal();
    void exercicioSeguinte();
    void exercicioSeguinteAnoInvalido();
    void pcasp();
    void pcaspSemBiblioteca();
    void pcaspSemBase();
    void bibliotecasPadrao_data();
    void bibliotecasPadrao();

private:
    void criarBase(const QString &arquivo);
    void instalar(const QStringList &extra = {});

    // Recreated in init and reset in cleanup, so each test has its own program folder. Its
    // destructor clears the program folder setting.
    std::unique_ptr<InstalacaoTeste> m_inst;
    ui::ScriptedMessages m_mensagens;
    // The ports in place before init, put back by cleanup.
    ui::Ports m_portas;
};

void TstConfigConexoes::init()
{
    // With APPDATA unset the settings come from the program folder and no per-user copy is made.
    // SIOPE_FBCLIENT is cleared so the client library falls back to its defaults unless a test
    // sets it.
    qunsetenv("APPDATA");
    qunsetenv("SIOPE_FBCLIENT");
    m_inst = std::make_unique<InstalacaoTeste>();
    m_mensagens.clear();
    m_portas = ui::ports();
    // Only the message port is scripted. The second port is left null and the wait port is kept
    // from before.
    ui::installPorts({&m_mensagens, nullptr, m_portas.wait});
}

void TstConfigConexoes::cleanup()
{
    ui::installPorts(m_portas);
    // Destroying the installation clears the program folder setting and its temporary folder goes
    // with it.
    m_inst.reset();
}

void TstConfigConexoes::instalar(const QStringList &extra)
{
    // Local mode on LINUX with bases under {tmp}/TAVU_8/ and year 2017. D and B resolve to
    // ARQ2017, DS to ARQ2018 and TD to TABDEF. extra lines are appended to the same section.
    m_inst->escrever(QStringList{"SO_Servidor=LINUX", "Caminho_Base_Dados={tmp}/TAVU_8/", "Ano=2017"} + extra);
}

void TstConfigConexoes::criarBase(const QString &arquivo)
{
    // Same root that instalar writes into Caminho_Base_Dados, so the hooks find the file created
    // here.
    const QString caminho = m_inst->tmp() + QStringLiteral("/TAVU_8/") + arquivo;
    // Creates the parent folder, such as ARQ2017 or TABDEF, before the database file is created in
    // it.
    QVERIFY(QDir().mkpath(QFileInfo(caminho).path()));
    fb::ConnectionParams p;
    p.database = caminho;
    // The same credentials the program reads through usuarioBanco and senhaBanco, so the hooks'
    // connections can log in to this database.
    p.user = usuarioBanco();
    p.password = senhaBanco();
    fb::Connection c;
    c.createDatabase(p);
    c.close();
}

void TstConfigConexoes::testaConexao_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("abre");

    QTest::newRow("current year") << "TAVU2017.FDB" << "D" << true;
    QTest::newRow("current year, code B") << "TAVU2017.FDB" << "B" << true;
    QTest::newRow("next year missing") << "TAVU2018.FDB" << "DS" << false;
    // TAVU2017.FDB under code DS is looked for in ARQ2018, where it does not exist.
    QTest::newRow("file of the wrong year folder") << "TAVU2017.FDB" << "DS" << false;
    QTest::newRow("reference") << "TCE_PCASP.FDB" << "TD" << true;
    // LIXO.FDB exists but holds only junk bytes.
    QTest::newRow("not a database") << "LIXO.FDB" << "D" << false;
}

void TstConfigConexoes::testaConexao()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, codigo);
    QFETCH(bool, abre);

    instalar();
    criarBase(QStringLiteral("ARQ2017/TAVU2017.FDB"));
    criarBase(QStringLiteral("TABDEF/TCE_PCASP.FDB"));
    QFile lixo(m_inst->tmp() + QStringLiteral("/TAVU_8/ARQ2017/LIXO.FDB"));
    QVERIFY(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(8192, 'x'));
    lixo.close();

    // TestaConexao reports failure by returning false. No box is expected in any row.
    QCOMPARE(TestaConexao(arquivo, codigo), abre);
    QVERIFY(m_mensagens.boxes().isEmpty());
}

void TstConfigConexoes::conexaoPrincipal()
{
    instalar();
    criarBase(QStringLiteral("ARQ2017/TAVU2017.FDB"));

    fb::Connection c;
    c.setBeforeConnect(ConexaoBeforeConnect);
    c.connect();
    QVERIFY(c.isOpen());
    const fb::ConnectionParams &p = c.params();
    QCOMPARE(p.database, m_inst->tmp() + QStringLiteral("/TAVU_8/ARQ2017/TAVU2017.FDB"));
    // gds32.DLL is the main connection's library when no DLL key is set, as bibliotecasPadrao also
    // shows.
    QCOMPARE(p.clientLibrary, QStringLiteral("gds32.DLL"));
    QCOMPARE(p.role, QStringLiteral("RoleName"));
    QCOMPARE(p.dialect, 3);
    QVERIFY(p.charset.isEmpty());
    QVERIFY(p.waitOnLocks);
    // Running a query shows that the connection actually works and is not only marked open.
    QCOMPARE(c.query(QStringLiteral("select 1 from rdb$database")).size(), 1);
    c.close();
    QVERIFY(m_mensagens.boxes().isEmpty());
}

void TstConfigConexoes::semBasePrincipal()
{
    instalar();
    fb::Connection c;
    c.setBeforeConnect(ConexaoBeforeConnect);
    try {
        c.connect();
        // connect must not return. A missing main base shows an error box and throws ProgramEnd
        // with status 1.
        QFAIL("the program was not ended");
    } catch (const ui::ProgramEnd &e) {
        QCOMPARE(e.status(), 1);
    }
    QVERIFY(!c.isOpen());
    QVERIFY(c.params().database.isEmpty()); // the connection was not even set up
    QCOMPARE(m_mensagens.boxes().size(), 1);
    const ui::MessageBox &b = m_mensagens.last();
    QCOMPARE(b.caption, QStringLiteral("Erro na Base de Dados"));
    QCOMPARE(b.icon, ui::Icon::Error);
    QCOMPARE(b.buttons, QList<ui::Button>{ui::Button::Ok});
    QCOMPARE(b.text, QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."));
}

void TstConfigConexoes::exercicioSeguinte()
{
    instalar();
    fb::ConnectionParams p;
    // A missing next-year base makes the hook show a warning and throw Abort before it fills p.
    QVERIFY_THROWS_EXCEPTION(ui::Abort, ConexaoSegBeforeConnect(p));
    QVERIFY(p.database.isEmpty());
    QCOMPARE(m_mensagens.boxes().size(), 1);
    const ui::MessageBox &b = m_mensagens.last();
    QCOMPARE(b.caption, QStringLiteral("Atenção"));
    QCOMPARE(b.icon, ui::Icon::Warning);
    QCOMPARE(b.buttons, QList<ui::Button>{ui::Button::Ok});
    QCOMPARE(b.text, QStringLiteral("Não foi encontrado a Base de dados do Exercicio Seguinte (2018)\r\n\r\n"
                                    "Para gerar os Arquivos do SIOPE Anual será necessário o acesso ao "
                                    "Exercicio Seguinte \r\nAfim de encontrar os valores do Orçamento!\r\n\r\n"
                                    "Operação Cancelada!"));

    // Once the 2018 base exists, the same hook succeeds and points at ARQ2018.
    criarBase(QStringLiteral("ARQ2018/TAVU2018.FDB"));
    // Clears the box from the first half so the final check covers only the successful connect.
    m_mensagens.clear();
    fb::Connection c;
    c.setBeforeConnect(ConexaoSegBeforeConnect);
    c.connect();
    QVERIFY(c.isOpen());
    QCOMPARE(c.params().database, m_inst->tmp() + QStringLiteral("/TAVU_8/ARQ2018/TAVU2018.FDB"));
    QCOMPARE(c.params().clientLibrary, QStringLiteral("gds32.DLL"));
    QVERIFY(m_mensagens.boxes().isEmpty());
}

void TstConfigConexoes::exercicioSeguinteAnoInvalido()
{
    // "20x7" cannot be converted, so the next year cannot be computed. The ErroConversao passes
    // through the hook without any box being shown.
    m_inst->escrever({"SO_Servidor=LINUX", "Caminho_Base_Dados={tmp}/TAVU_8/", "Ano=20x7"});
    fb::ConnectionParams p;
    try {
        ConexaoSegBeforeConnect(p);
        QFAIL("no conversion error");
    } catch (const ErroConversao &e) {
        QCOMPARE(e.message(), QStringLiteral("'20x7' is not a valid integer value"));
    }
    QVERIFY(m_mensagens.boxes().isEmpty());
}

void TstConfigConexoes::pcasp()
{
    instalar();
    criarBase(QStringLiteral("TABDEF/TCE_PCASP.FDB"));
    fb::Connection c;
    c.setBeforeConnect(ConexaoPCASPBeforeConnect);
    c.connect();
    QVERIFY(c.isOpen());
    QCOMPARE(c.params().database, m_inst->tmp() + QStringLiteral("/TAVU_8/TABDEF/TCE_PCASP.FDB"));
    // Unlike the main and next-year hooks, the PCASP hook sets the WIN1252 charset and
    // FBCLIENT.DLL as its library.
    QCOMPARE(c.params().charset, QStringLiteral("WIN1252"));
    QCOMPARE(c.params().clientLibrary, QStringLiteral("FBCLIENT.DLL"));
    QVERIFY(m_mensagens.boxes().isEmpty());
}

void TstConfigConexoes::pcaspSemBiblioteca()
{
    instalar();
    criarBase(QStringLiteral("TABDEF/TCE_PCASP.FDB"));
    // Pointing SIOPE_FBCLIENT at a file that does not exist fails the library check. The hook then
    // shows the error box and throws ProgramEnd.
    qputenv("SIOPE_FBCLIENT", "/nonexistent");
    fb::ConnectionParams p;
    QVERIFY_THROWS_EXCEPTION(ui::ProgramEnd, ConexaoPCASPBeforeConnect(p));
    QCOMPARE(m_mensagens.boxes().size(), 1);
    const ui::MessageBox &b = m_mensagens.last();
    QCOMPARE(b.caption, QStringLiteral("Erro na Base de Dados"));
    QCOMPARE(b.icon, ui::Icon::Error);
    QCOMPARE(b.text, QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                    "encontrado (dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema "
                                    "utilizando o atualizador automático e marque a opção \"Biblioteca para "
                                    "Conexão Nova\" .\r\rO Sistema será finalizado."));

    // A client library named by its file is found.
    qputenv("SIOPE_FBCLIENT", FBCLIENT_FILE);
    // Clears the failed attempt's box so the second call is judged on its own.
    m_mensagens.clear();
    // With SIOPE_FBCLIENT set to the FBCLIENT_FILE path, the same call returns normally.
    ConexaoPCASPBeforeConnect(p);
    QVERIFY(m_mensagens.boxes().isEmpty());
}

void TstConfigConexoes::pcaspSemBase()
{
    instalar();
    fb::ConnectionParams p;
    QVERIFY_THROWS_EXCEPTION(ui::ProgramEnd, ConexaoPCASPBeforeConnect(p));
    QCOMPARE(m_mensagens.boxes().size(), 1);
    const ui::MessageBox &b = m_mensagens.last();
    QCOMPARE(b.caption, QStringLiteral("Erro na Base de Dados"));
    QCOMPARE(b.icon, ui::Icon::Error);
    QCOMPARE(b.text, QStringLiteral("Base de Dados do PCASP (TCE_PCASP.FDB) não encontrada na pasta TABDEF!!! "
                                    "O Sistema será finalizado."));
    // The hook throws before it fills any parameter.
    QVERIFY(p.database.isEmpty());
}

void TstConfigConexoes::bibliotecasPadrao_data()
{
    QTest::addColumn<QString>("dll");
    QTest::addColumn<QString>("sonda");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("referencia");

    // "-" leaves the DLL key out, and an empty DLL= behaves the same. Either way the probe uses
    // fbclient.dll, the main and next-year hooks use gds32.DLL and the PCASP hook uses
    // FBCLIENT.DLL. A DLL value that is set is used by all three.
    QTest::newRow("missing") << "-" << "fbclient.dll" << "gds32.DLL" << "FBCLIENT.DLL";
    QTest::newRow("empty") << "" << "fbclient.dll" << "gds32.DLL" << "FBCLIENT.DLL";
    QTest::newRow("set") << "fbclient.dll" << "fbclient.dll" << "fbclient.dll" << "fbclient.dll";
}

void TstConfigConexoes::bibliotecasPadrao()
{
    QFETCH(QString, dll);
    QFETCH(QString, sonda);
    QFETCH(QString, principal);
    QFETCH(QString, referencia);

    instalar(dll == QLatin1String("-") ? QStringList() : QStringList{QStringLiteral("DLL=") + dll});
    criarBase(QStringLiteral("ARQ2017/TAVU2017.FDB"));
    criarBase(QStringLiteral("ARQ2018/TAVU2018.FDB"));
    criarBase(QStringLiteral("TABDEF/TCE_PCASP.FDB"));

    // Builds the probe's parameters for a file and a code without connecting. It uses role
    // RoleName and no charset, like the main hook.
    const fb::ConnectionParams teste = parametrosTeste(QStringLiteral("TAVU2017.FDB"), QStringLiteral("B"));
    QCOMPARE(teste.clientLibrary, sonda);
    QCOMPARE(teste.database, m_inst->tmp() + QStringLiteral("/TAVU_8/ARQ2017/TAVU2017.FDB"));
    QCOMPARE(teste.role, QStringLiteral("RoleName"));
    QVERIFY(teste.charset.isEmpty());

    fb::ConnectionParams p;
    ConexaoBeforeConnect(p);
    QCOMPARE(p.clientLibrary, principal);
    // The hooks run in turn on the same struct, which shows that each one sets the library itself
    // rather than keeping the previous value.
    ConexaoSegBeforeConnect(p);
    QCOMPARE(p.clientLibrary, principal);
    ConexaoPCASPBeforeConnect(p);
    QCOMPARE(p.clientLibrary, referencia);
}

QTEST_GUILESS_MAIN(TstConfigConexoes)
#include "tst_config_conexoes.moc"
