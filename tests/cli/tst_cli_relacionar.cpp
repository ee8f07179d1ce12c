// The relacionar command as a user runs it: the program in a process on a
// sample installation; without --gravar the database is never touched.
#include "platform/firebird/Connection.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QTest>

class TestComandoRelacionar : public QObject
{
    Q_OBJECT

    struct Saida {
        int status;
        QString texto; // stdout and stderr
    };

    static Saida rodar(const QStringList &argumentos)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(SIOPE_PROGRAMA), argumentos);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return {-1, QStringLiteral("não terminou")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

    // Every SIOPE code of the revenue fichas, in FICHA order.
    static QStringList contas(const QString &dir)
    {
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        QStringList r;
        for (const QList<QVariant> &linha :
             c.query(QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS ORDER BY FICHA")).rows)
            r << linha.first().toString();
        return r;
    }

    static void executar(const QString &dir, const QString &sql)
    {
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        c.execute(sql);
    }

  private Q_SLOTS:
    void automatico_data()
    {
        QTest::addColumn<bool>("gravar");
        QTest::newRow("sem --gravar: nada muda") << false;
        QTest::newRow("com --gravar: gravado") << true;
    }
    void automatico()
    {
        QFETCH(bool, gravar);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        executar(dir,
                 QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA IN (7, 15)"));
        const QStringList antes = contas(dir);

        QStringList args{QStringLiteral("--pasta"),    dir,
                         QStringLiteral("relacionar"), QStringLiteral("--tipo"),
                         QStringLiteral("receita"),    QStringLiteral("--automatico")};
        if (gravar)
            args << QStringLiteral("--gravar");
        const Saida s = rodar(args);
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("(sem relacionamento)  7 ")), qPrintable(s.texto));
        QVERIFY(s.texto.contains(QStringLiteral("1721.01.05 -> 41721010500")));
        QVERIFY(s.texto.contains(QStringLiteral("1721.35.01 -> 41721350100")));
        QVERIFY(s.texto.contains(QStringLiteral("2 códigos foram relacionados")));

        QStringList esperadas = antes;
        if (gravar) {
            QVERIFY(s.texto.contains(
                QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]")));
            // Fichas 7 and 15 are the 7th and the 15th row in FICHA order.
            esperadas[6] = QStringLiteral("41721010500");
            esperadas[14] = QStringLiteral("41721350100");
        } else {
            QVERIFY(
                s.texto.contains(QStringLiteral("2 alteração(ões) não gravada(s): use --gravar")));
        }
        QCOMPARE(contas(dir), esperadas);
    }

    void opcoesInvalidas_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("mostra");
        QTest::newRow("sem tipo") << QStringList{} << "Informe --tipo receita, deducao ou despesa.";
        QTest::newRow("exercício errado")
            << QStringList{QStringLiteral("--tipo"), QStringLiteral("despesa"),
                           QStringLiteral("--exercicio"), QStringLiteral("2019")}
            << "Informe --exercicio atual ou seguinte.";
        QTest::newRow("automático de dedução")
            << QStringList{QStringLiteral("--tipo"), QStringLiteral("deducao"),
                           QStringLiteral("--automatico")}
            << "O relacionamento automático é só da receita e da despesa.";
    }
    void opcoesInvalidas()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, mostra);
        const Saida s = rodar(QStringList{QStringLiteral("relacionar")} + opcoes);
        QCOMPARE(s.status, 1);
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
    }
};

QTEST_GUILESS_MAIN(TestComandoRelacionar)
#include "tst_cli_relacionar.moc"
