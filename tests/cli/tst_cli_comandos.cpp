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

    static Saida rodar(const QStringList &argumentos, const QString &rastro = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pt_BR.UTF-8"));
        env.remove(QStringLiteral("SIOPE_RASTRO"));
        if (!rastro.isEmpty())
            env.insert(QStringLiteral("SIOPE_RASTRO"), rastro);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(SIOPE_PROGRAMA), argumentos);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return {-1, QStringLiteral("não terminou")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

    // A sample installation in `pasta`, `sql` run first on the year's database.
    static QString amostraCom(const testsupport::TempFolder &pasta, const QString &sql)
    {
        const QString dir = testsupport::criarAmostra(pasta);
        if (!sql.isEmpty()) {
            fb::Connection c;
            c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
            c.executeImmediate(sql);
        }
        return dir;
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
        const QString dir = amostraCom(pasta, sql);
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

    // The statement trace for support, by option or environment: every
    // statement with its values, rows and time, a failing one with the
    // engine's message, and never the password.
    void rastro_data()
    {
        QTest::addColumn<bool>("porVariavel");
        QTest::addColumn<QString>("sql");
        QTest::newRow("--rastro") << false << "";
        QTest::newRow("SIOPE_RASTRO") << true << "";
        QTest::newRow("comando que falha")
            << false
            << "CREATE OR ALTER PROCEDURE DESPESA_NIVEL (DATAINI DATE, DATAFIM DATE) RETURNS (FICHA INTEGER, "
               "CATEC VARCHAR(12), DOTAC NUMERIC(15,2), ALTDO NUMERIC(15,2), EMPATUAL NUMERIC(15,2), "
               "LIQATUAL NUMERIC(15,2), PAGOATUAL NUMERIC(15,2)) AS BEGIN "
               "IF (DATAINI IS NOT NULL) THEN EXCEPTION EXC_BANCO_BLOQUEADO; SUSPEND; END";
    }
    void rastro()
    {
        QFETCH(bool, porVariavel);
        QFETCH(QString, sql);
        testsupport::TempFolder pasta;
        const QString dir = amostraCom(pasta, sql);
        const QString arquivo = pasta.file(QStringLiteral("rastro.sql"));
        QStringList args{QStringLiteral("--pasta"), dir, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                         QStringLiteral("6"), QStringLiteral("--saida"), pasta.file(QStringLiteral("s.csv")),
                         QStringLiteral("--nao")};
        if (!porVariavel)
            args << QStringLiteral("--rastro") << arquivo;
        const Saida s = rodar(args, porVariavel ? arquivo : QString());
        QCOMPARE(s.status, sql.isEmpty() ? 0 : 1);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY(texto.contains(QStringLiteral("FROM DESPESA_NIVEL(:DATAINI,:DATAFIM)")));
        QVERIFY(texto.contains(QStringLiteral("--   :DATAINI = 01/01/2017\n--   :DATAFIM = 31/12/2017\n")));
        QVERIFY(texto.contains(QStringLiteral("/ARQ2018/TAVU2018.FDB | ")));
        QVERIFY(texto.contains(QStringLiteral(" linhas | ")));
        QVERIFY(texto.contains(QStringLiteral(" ms\nSELECT SIAPC FROM TCERS_PARAM\n")));
        QVERIFY(!texto.contains(QStringLiteral("mobr")));
        if (!sql.isEmpty()) {
            QVERIFY(texto.contains(QStringLiteral("| erro | ")));
            QVERIFY2(texto.contains(QStringLiteral("--   erro: ")) && texto.contains(QStringLiteral("bloqueado")),
                     qPrintable(texto.right(600)));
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
};

QTEST_GUILESS_MAIN(TestComandos)
#include "tst_cli_comandos.moc"
