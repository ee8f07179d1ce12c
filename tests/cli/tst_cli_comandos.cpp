// The headless commands as a user runs them: the program itself in a
// process, on a sample installation; exit status and what it prints.
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>

class TestComandos : public QObject
{
    Q_OBJECT

    struct Saida
    {
        int status;
        QString texto; // stdout and stderr
    };

    static Saida rodar(const QStringList &argumentos)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pt_BR.UTF-8"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(SIOPE_PROGRAMA), argumentos);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return {-1, QStringLiteral("não terminou")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

private Q_SLOTS:
    void gerar_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mostra");
        QTest::newRow("6º bimestre completo") << QStringList{QStringLiteral("--nao")} << "" << 0
                                              << "Arquivos Gerados Com Sucesso!";
        QTest::newRow("nada a exportar")
            << QStringList{QStringLiteral("--sem-receitas"), QStringLiteral("--sem-despesas")} << "" << 2
            << "Nenhum Arquivo para Ser Exportado....!";
        QTest::newRow("empresa inválida") << QStringList{QStringLiteral("--empresa"), QStringLiteral("1;2")}
                                          << "" << 1 << "Entidade Contábil inválida";
        QTest::newRow("verificação aponta o menu que corrige")
            << QStringList{} << "UPDATE DESDIS SET SIOPE_ID = NULL WHERE SUBFUNCAO = '366'" << 1
            << "\"Relacionamento dos Campos da Despesa no SIOPE\"";
        QTest::newRow("erro da base em português")
            << QStringList{} << "DROP TABLE TCERS_PARAM" << 1 << "A Tabela \"TCERS_PARAM\" não foi encontrada";
    }
    void gerar()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, sql);
        QFETCH(int, status);
        QFETCH(QString, mostra);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        if (!sql.isEmpty()) {
            fb::Connection c;
            c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
            c.executeImmediate(sql);
        }
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        const Saida s = rodar(QStringList{QStringLiteral("--pasta"), dir, QStringLiteral("gerar"),
                                          QStringLiteral("--bimestre"), QStringLiteral("6"),
                                          QStringLiteral("--saida"), saida}
                              + opcoes);
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
        QCOMPARE(s.status, status);
        if (status == 0) {
            QVERIFY(s.texto.contains(QStringLiteral("Arquivo gerado: ") + saida));
            QFile f(saida);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("V;1;1;4.11.12.01.00.00;"));
        }
    }

    void verificar()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const Saida s = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("verificar")});
        QCOMPARE(s.status, 0);
        QVERIFY(s.texto.contains(QStringLiteral("TAVU2018.FDB (DS): abre")));
        QVERIFY(s.texto.contains(QStringLiteral("Estado: SP")));
        QVERIFY(!s.texto.contains(QStringLiteral("mobr")));

        QVERIFY(QFile::remove(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        const Saida semBase = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("gerar"),
                                     QStringLiteral("--bimestre"), QStringLiteral("1"),
                                     QStringLiteral("--saida"), pasta.file(QStringLiteral("x.csv"))});
        QCOMPARE(semBase.status, 1);
        QVERIFY(semBase.texto.contains(
            QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado.")));
    }

    // The expense-field relationship from the terminal.
    void campos_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<QString>("naoMostra");
        QTest::addColumn<int>("campo109"); // SIOPE_ID of ficha 109 afterwards (sample: 5)
        QTest::newRow("lista") << QStringList{} << 0 << "44 Registros Encontrados..." << "" << 5;
        QTest::newRow("só sem campo") << QStringList{"--sem-campo"} << 0 << "26 Registros Encontrados..."
                                      << "Educação de Jovens e Adultos" << 5;
        QTest::newRow("sem --gravar nada muda")
            << QStringList{"--ficha", "109", "--campo", "21"} << 0 << "Nada foi gravado" << "" << 5;
        QTest::newRow("grava") << QStringList{"--ficha", "109", "--campo", "21", "--gravar"} << 0
                               << "Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]" << "" << 21;
        QTest::newRow("campo inexistente")
            << QStringList{"--ficha", "109", "--campo", "999", "--gravar"} << 1
            << "O campo 999 não existe na tabela de campos do SIOPE" << "Alteração Salva" << 5;
        QTest::newRow("ficha fora da educação") << QStringList{"--ficha", "190", "--campo", "5"} << 1
                                                << "A ficha 190 não está entre as fichas de educação" << "" << 5;
        QTest::newRow("campo não numérico") << QStringList{"--ficha", "109", "--campo", "x"} << 1
                                            << "Informe --ficha N e --campo ID" << "" << 5;
    }
    void campos()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(int, status);
        QFETCH(QString, mostra);
        QFETCH(QString, naoMostra);
        QFETCH(int, campo109);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const Saida s = rodar(QStringList{QStringLiteral("--pasta"), dir, QStringLiteral("campos")} + opcoes);
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
        if (!naoMostra.isEmpty())
            QVERIFY2(!s.texto.contains(naoMostra), qPrintable(s.texto));
        QCOMPARE(s.status, status);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        QCOMPARE(c.query(QStringLiteral("SELECT SIOPE_ID FROM DESDIS WHERE FICHA = 109")).value(0, "SIOPE_ID").toInt(),
                 campo109);
    }
};

QTEST_GUILESS_MAIN(TestComandos)
#include "tst_cli_comandos.moc"
