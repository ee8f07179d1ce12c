/*
 * Tests the main data module Tdm on a fresh sample installation for each test. It checks what the
 * constructor reads from CADCLI, which of the three connections are open and when, and what
 * messages, exceptions and leftover attachments each failure leaves. init points the program
 * folder at the sample and installs a scripted message port; cleanup undoes both in reverse and
 * ends the folder. executa alters a sample database on its own connection before Tdm is built.
 * outrasConexoes counts other user attachments through the monitoring tables, to prove that
 * connections are released.
 */
#include "accounting_service/uTPCASP.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "data/PCASPDataTavu.h"
#include "platform/firebird/EngineError.h"
#include "platform/ui/ScriptedMessages.h"
#include "support/Amostra.h"

#include <QFile>
#include <QtTest>
#include <optional>

// The main data module on a sample installation: what its creation reads,
// when each connection is open, and how failures leave it.
class TstBaseDados : public QObject
{
    Q_OBJECT

    std::optional<testsupport::TempFolder> m_pasta;
    // Root of the sample installation; database files are given relative to it.
    QString m_instalacao;
    ui::ScriptedMessages m_mensagens;
    // Ports in force before init, put back by cleanup.
    ui::Ports m_portasAntes;

    // Opens a separate connection with the suite's parameters and runs one statement. The
    // connection ends at the closing brace, so a Tdm built afterwards never shares it.
    void executa(const QString &arquivo, const QString &sql)
    {
        fb::Connection c;
        c.open(testsupport::parametrosSuite(m_instalacao + u'/' + arquivo));
        c.executeImmediate(sql);
    }

    // Other attachments of this user to a database file.
    int outrasConexoes(const QString &arquivo)
    {
        fb::Connection c;
        c.open(testsupport::parametrosSuite(m_instalacao + u'/' + arquivo));
        // Excludes the helper's own attachment and system attachments, so 0 means no other user
        // connection is left on the file.
        return c.query(QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                      "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0"))
            .rows.at(0).at(0).toInt();
    }

private Q_SLOTS:
    void init()
    {
        // A new temporary folder for each test; cleanup resets it, so no test sees another's edits
        // to the sample.
        m_pasta.emplace();
        m_instalacao = testsupport::criarAmostra(*m_pasta);
        config::definirPastaPrograma(m_instalacao);
        m_mensagens.clear();
        m_portasAntes = ui::ports();
        // Copies the earlier ports and swaps only the message port, so windows and waiting stay as
        // they were.
        ui::Ports portas = m_portasAntes;
        portas.messages = &m_mensagens;
        ui::installPorts(portas);
    }
    void cleanup()
    {
        ui::installPorts(m_portasAntes);
        config::definirPastaPrograma({});
        m_pasta.reset();
    }

    void criacaoLeEstadoEAno()
    {
        {
            Tdm dm;
            // While alive, the module is reachable as the single instance; once the block ends,
            // instancia must be null again.
            QCOMPARE(Tdm::instancia(), &dm);
            QCOMPARE(dm.est, QStringLiteral("SP"));
            QCOMPARE(dm.ANO, QStringLiteral("2017"));
            auto *servico = dynamic_cast<TPCASP *>(dm.PCASP_OBJ.get());
            QVERIFY(servico);
            QCOMPARE(servico->Estado(), QStringLiteral("SP"));
            QCOMPARE(servico->Exercicio(), QStringLiteral("2017"));
            // For SP, with alias D, the own-resource filter casts FONGRUPO to integer and lists
            // groups 1, 4, 91 and 94.
            QCOMPARE(dm.PCASP_OBJ->FiltroRecursoProprio(QStringLiteral("D")),
                     QStringLiteral(" ( CAST(D.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "));
            // Only the current year stays connected after creation.
            QVERIFY(dm.Conexao.isOpen());
            QVERIFY(!dm.ConexaoSeg.isOpen());
            QVERIFY(!dm.ConexaoPCASP.isOpen());
            QVERIFY(m_mensagens.boxes().isEmpty());
        }
        QCOMPARE(Tdm::instancia(), nullptr);
    }

    void outroEstado()
    {
        // Changed before construction, to show that the state comes from CADCLI when Tdm is built.
        executa(QStringLiteral("ARQ2017/TAVU2017.FDB"), QStringLiteral("update CADCLI set EST = 'GO'"));
        Tdm dm;
        QCOMPARE(dm.est, QStringLiteral("GO"));
        QCOMPARE(dynamic_cast<TPCASP &>(*dm.PCASP_OBJ).Estado(), QStringLiteral("GO"));
    }

    void cadcliSemLinhas()
    {
        executa(QStringLiteral("ARQ2017/TAVU2017.FDB"), QStringLiteral("delete from CADCLI"));
        Tdm dm;
        // With no CADCLI row, state and year stay empty, and the service still exists but gives an
        // empty filter.
        QCOMPARE(dm.est, QString());
        QCOMPARE(dm.ANO, QString());
        auto *servico = dynamic_cast<TPCASP *>(dm.PCASP_OBJ.get());
        QVERIFY(servico);
        QCOMPARE(servico->Estado(), QString());
        QCOMPARE(servico->Exercicio(), QString());
        QCOMPARE(dm.PCASP_OBJ->FiltroRecursoProprio(QStringLiteral("D")), QString());
    }

    void datasetsCompartilhados()
    {
        Tdm dm;
        // The provider fills the shared dataset; the sample has one client row, with MEXER 2017.
        dm.DSPCliente.open(dm.qrCliente);
        QCOMPARE(dm.qrCliente.rowCount(), 1);
        QCOMPARE(dm.qrCliente.text(0, QStringLiteral("MEXER")), QStringLiteral("2017"));
        QVERIFY(!dm.qrCliente.text(0, QStringLiteral("CLNT1")).isEmpty());
        dm.dspLogo.open(dm.cdsLogo);
        QVERIFY(dm.cdsLogo.fieldIndex(QStringLiteral("LOGO")) >= 0);
        QVERIFY(dm.cdsLogo.fieldIndex(QStringLiteral("MOSTRA")) >= 0);
    }

    // The next year connects on first use, with its own database.
    void conexaoSegNoPrimeiroUso()
    {
        Tdm dm;
        QVERIFY(!dm.ConexaoSeg.isOpen());
        // The next year's statement reads MEXER 2018, which proves that ConexaoSeg opened
        // TAVU2018.FDB and not the current year's file.
        dm.dspRECEITAS_SEG.setCommandText(QStringLiteral("select mexer from cadcli"));
        dm.dspRECEITAS_SEG.open(dm.cdsRECEITAS_SEG);
        QVERIFY(dm.ConexaoSeg.isOpen());
        QCOMPARE(dm.cdsRECEITAS_SEG.text(0, QStringLiteral("MEXER")), QStringLiteral("2018"));
        QVERIFY(m_mensagens.boxes().isEmpty());
    }

    void conexaoSegRecusadaSemBaseSeguinte()
    {
        // Without the next year's file, its first use shows one warning naming 2018 and then
        // throws ui::Abort.
        QVERIFY(QFile::remove(m_instalacao + QStringLiteral("/ARQ2018/TAVU2018.FDB")));
        Tdm dm;
        dm.qrAux_Seg.setCommandText(QStringLiteral("select mexer from cadcli"));
        QVERIFY_THROWS_EXCEPTION(ui::Abort, dm.qrAux_Seg.open());
        QCOMPARE(m_mensagens.boxes().size(), 1);
        QCOMPARE(m_mensagens.last().icon, ui::Icon::Warning);
        QCOMPARE(m_mensagens.last().text,
                 QStringLiteral("Não foi encontrado a Base de dados do Exercicio Seguinte (2018)\r\n\r\n"
                                "Para gerar os Arquivos do SIOPE Anual será necessário o acesso ao "
                                "Exercicio Seguinte \r\nAfim de encontrar os valores do Orçamento!\r\n\r\n"
                                "Operação Cancelada!"));
        // The module itself goes on.
        QVERIFY(!dm.ConexaoSeg.isOpen());
        // The current year's connection still serves queries after that abort.
        dm.qrAux_Atu.setCommandText(QStringLiteral("select mexer from cadcli"));
        QCOMPARE(dm.qrAux_Atu.open().text(0, QStringLiteral("MEXER")), QStringLiteral("2017"));
    }

    // After a disconnection the next statement reconnects through the
    // settings file as it is then.
    void reconexaoLeConfiguracaoDeNovo()
    {
        Tdm dm;
        // Closed and renamed, so the reconnect reads the settings again and cannot find
        // TAVU2017.FDB: one error box, then ui::ProgramEnd, and the connection stays closed.
        dm.Conexao.close();
        QVERIFY(QFile::rename(m_instalacao + QStringLiteral("/ARQ2017/TAVU2017.FDB"),
                              m_instalacao + QStringLiteral("/ARQ2017/OUTRA.FDB")));
        QVERIFY_THROWS_EXCEPTION(ui::ProgramEnd, dm.DSPCliente.open(dm.qrCliente));
        QCOMPARE(m_mensagens.boxes().size(), 1);
        QCOMPARE(m_mensagens.last().caption, QStringLiteral("Erro na Base de Dados"));
        QCOMPARE(m_mensagens.last().text,
                 QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."));
        QVERIFY(!dm.Conexao.isOpen());
    }

    void servicoFalhaNaCriacao_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("ddl");
        QTest::newRow("sem ESTADOS_PCASP")
            << "TABDEF/TCE_PCASP.FDB" << "drop table ESTADOS_PCASP";
        QTest::newRow("CADCLI sem PCASP") << "ARQ2017/TAVU2017.FDB" << "alter table CADCLI drop PCASP";
    }
    // Each row breaks something the PCASP service reads during construction. The engine error must
    // propagate with no box, no registered instance and no attachment left on the reference
    // database.
    void servicoFalhaNaCriacao()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, ddl);
        executa(arquivo, ddl);
        QVERIFY_THROWS_EXCEPTION(fb::EngineError, Tdm());
        QCOMPARE(Tdm::instancia(), nullptr);
        QVERIFY(m_mensagens.boxes().isEmpty());
        // Nothing stays connected to the reference database.
        QCOMPARE(outrasConexoes(QStringLiteral("TABDEF/TCE_PCASP.FDB")), 0);
    }

    void semBaseDeReferenciaTerminaOPrograma()
    {
        QVERIFY(QFile::remove(m_instalacao + QStringLiteral("/TABDEF/TCE_PCASP.FDB")));
        // A missing reference database is fatal: one box naming TCE_PCASP.FDB and TABDEF, then
        // ui::ProgramEnd, and no instance left registered.
        QVERIFY_THROWS_EXCEPTION(ui::ProgramEnd, Tdm());
        QCOMPARE(m_mensagens.boxes().size(), 1);
        QCOMPARE(m_mensagens.last().text,
                 QStringLiteral("Base de Dados do PCASP (TCE_PCASP.FDB) não encontrada na pasta TABDEF!!! "
                                "O Sistema será finalizado."));
        QCOMPARE(Tdm::instancia(), nullptr);
    }

    void consultaPCASPFechaAConexao()
    {
        Tdm dm;
        TPCASPDataTavu acesso(dm);
        // :UF is bound from the map by name; in the sample, GO's row has UTILIZA_PLANO_PADRAO = S.
        const ds::Table t = acesso.ConsultaPCASP(
            QStringLiteral("select UF, UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = :UF"),
            {{QStringLiteral("UF"), QStringLiteral("GO")}});
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.text(0, QStringLiteral("UTILIZA_PLANO_PADRAO")), QStringLiteral("S"));
        QCOMPARE(t.fields().at(0).name, QStringLiteral("UF"));
        // Connection and dataset are closed after a successful query, and again after the engine
        // error below.
        QVERIFY(!dm.ConexaoPCASP.isOpen());
        QVERIFY(!dm.CdsPCasp.isOpen());
        QCOMPARE(outrasConexoes(QStringLiteral("TABDEF/TCE_PCASP.FDB")), 0);

        QVERIFY_THROWS_EXCEPTION(fb::EngineError,
                                 acesso.ConsultaPCASP(QStringLiteral("select X from NAO_EXISTE"), {}));
        QVERIFY(!dm.ConexaoPCASP.isOpen());
        QVERIFY(!dm.CdsPCasp.isOpen());
        QCOMPARE(outrasConexoes(QStringLiteral("TABDEF/TCE_PCASP.FDB")), 0);
    }

    void consultaPrincipalUsaAConexaoDoAno()
    {
        Tdm dm;
        TPCASPDataTavu acesso(dm);
        const ds::Table t = acesso.ConsultaPrincipal(QStringLiteral("select mexer from cadcli where est = :EST"),
                                                     {{QStringLiteral("EST"), QStringLiteral("SP")}});
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.text(0, QStringLiteral("MEXER")), QStringLiteral("2017"));
        // ConsultaPrincipal runs on the year's Conexao, which stays open after it.
        QVERIFY(dm.Conexao.isOpen());
    }

    void destruicaoDesconecta()
    {
        {
            Tdm dm;
            dm.qrAux_Seg.setCommandText(QStringLiteral("select mexer from cadcli"));
            dm.qrAux_Seg.open();
            QVERIFY(dm.ConexaoSeg.isOpen());
            // One other attachment on each file, from Conexao and ConexaoSeg; once the block ends
            // and the module is destroyed, both counts must be 0.
            QCOMPARE(outrasConexoes(QStringLiteral("ARQ2017/TAVU2017.FDB")), 1);
            QCOMPARE(outrasConexoes(QStringLiteral("ARQ2018/TAVU2018.FDB")), 1);
        }
        QCOMPARE(outrasConexoes(QStringLiteral("ARQ2017/TAVU2017.FDB")), 0);
        QCOMPARE(outrasConexoes(QStringLiteral("ARQ2018/TAVU2018.FDB")), 0);
    }
};

QTEST_GUILESS_MAIN(TstBaseDados)
#include "tst_data_basedados.moc"
