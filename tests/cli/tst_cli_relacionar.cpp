// The relacionar command as a user runs it: the program in a process on a
// sample installation; without --gravar the database is never touched.
#include "ProgramaTeste.h"
#include "platform/firebird/Connection.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QRegularExpression>
#include <QTest>

using programa::rodar;
using programa::Saida;

class TestComandoRelacionar : public QObject
{
    Q_OBJECT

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
        // A code with no entry near it: only the empty prefix finds one.
        executar(dir, QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('7000.00.00', 'Conta de teste')"));
        executar(dir, QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO, FONCODIGO, "
                                     "PREVISAO, CONTA_SIOPE) VALUES (902, 1, '7000.00.00', 'N', '110', '000', '01', 0, "
                                     "NULL)"));
        const QStringList antes = contas(dir);

        QStringList args{QStringLiteral("--pasta"),    dir,
                         QStringLiteral("relacionar"), QStringLiteral("--tipo"),
                         QStringLiteral("receita"),    QStringLiteral("--automatico")};
        if (gravar)
            args << QStringLiteral("--gravar");
        const Saida s = rodar(args);
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QRegularExpression(QStringLiteral("\\(sem relacionamento\\) +7 "))),
                 qPrintable(s.texto));
        // Each choice with the SIOPE entry's own description and whether
        // the code had to be shortened to find it.
        QVERIFY2(s.texto.contains(QRegularExpression(QStringLiteral(
                     "\\n1721\\.01\\.05 .* 41721010500 +Cota-Parte do Imposto Territorial Rural - ITR +não *\\n"))),
                 qPrintable(s.texto));
        QVERIFY2(s.texto.contains(QRegularExpression(QStringLiteral(
                     "\\n1721\\.35\\.01 .* 41721350100 +Transferências do Salário-Educação +não *\\n"))),
                 qPrintable(s.texto));
        const QRegularExpressionMatch longe = QRegularExpression(QStringLiteral(
            "\\n7000\\.00\\.00 +Conta de teste +(4\\d{10}) +\\S.* +sim, 8 dígito\\(s\\) a menos *\\n")).match(s.texto);
        QVERIFY2(longe.hasMatch(), qPrintable(s.texto));
        QVERIFY(s.texto.contains(QStringLiteral("3 códigos foram relacionados")));

        QStringList esperadas = antes;
        if (gravar) {
            QVERIFY(s.texto.contains(
                QStringLiteral("Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]")));
            // Fichas 7 and 15 are the 7th and the 15th row in FICHA order; 902 the last.
            esperadas[6] = QStringLiteral("41721010500");
            esperadas[14] = QStringLiteral("41721350100");
            esperadas.last() = longe.captured(1);
        } else {
            QVERIFY(
                s.texto.contains(QStringLiteral("3 alteração(ões) não gravada(s): use --gravar")));
        }
        QCOMPARE(contas(dir), esperadas);
    }


    // One chosen row set, cleared, or every row cleared, with the picker's
    // rules; a refusal names the rule, writes nothing and exits 1.
    void umaLinha_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("preparo"); // run on the year's database first; empty: nothing
        const QString receita7 = QStringLiteral("SELECT COALESCE(CONTA_SIOPE, '-') FROM RECDIS WHERE FICHA = 7");
        QTest::newRow("título recusado")
            << 2017 << QStringList{"--tipo", "receita", "--codigo", "1721.01.05", "--conta", "41110000000", "--gravar"}
            << 1 << "A Conta Relacionada Não Pode Ser Título! Nada foi alterado." << receita7 << "41721010500" << QString();
        QTest::newRow("dedução fora de 49 recusada")
            << 2017 << QStringList{"--tipo", "deducao", "--ficha", "32", "--conta", "41112043100", "--gravar"}
            << 1 << "A Conta Relacionada Não é um Conta de Dedução!"
            << "SELECT CONTA_SIOPE FROM RECORC_DEDUCOES WHERE FICHA = 32" << "49510210105" << QString();
        QTest::newRow("código fora da lista recusado")
            << 2017 << QStringList{"--tipo", "receita", "--ficha", "7", "--conta", "41799999999", "--gravar"}
            << 1 << "O código \"41799999999\" não está na lista de códigos do SIOPE" << receita7 << "41721010500"
            << QString();
        QTest::newRow("código com espaço recusado, sem aparar")
            << 2017 << QStringList{"--tipo", "receita", "--ficha", "7", "--conta", "41721010200 ", "--gravar"}
            << 1 << "O código SIOPE \"41721010200 \" tem espaço no fim. Nada foi alterado." << receita7 << "41721010500"
            << QString();
        QTest::newRow("código com TAB recusado")
            << 2017 << QStringList{"--tipo", "despesa", "--codigo", "3.3.90.30.00", "--conta", "3339\t03000", "--gravar"}
            << 1 << "O código SIOPE \"3339<TAB>03000\" contém um caractere de controle (<TAB>)."
            << "SELECT CONTA_SIOPE FROM TABCATEC WHERE CATEC = '3.3.90.30.00'" << "333903000" << QString();
        // The sample's own code, the beginning of an entry SIOPE imports (as
        // a run reads expense codes): set again from another code.
        QTest::newRow("despesa: prefixo de entrada importável aceito")
            << 2017 << QStringList{"--tipo", "despesa", "--codigo", "3.3.90.30.00", "--conta", "3339036", "--gravar"}
            << 0 << "3.3.90.30.00: 333903000 -> 3339036"
            << "SELECT CONTA_SIOPE FROM TABCATEC WHERE CATEC = '3.3.90.30.00'" << "3339036" << QString();
        QTest::newRow("ficha sem linha")
            << 2017 << QStringList{"--tipo", "receita", "--ficha", "999", "--conta", "41721010500", "--gravar"}
            << 1 << "Nenhuma linha com ficha 999" << receita7 << "41721010500" << QString();
        QTest::newRow("receita do ano seguinte")
            << 2018
            << QStringList{"--tipo", "receita", "--exercicio", "seguinte", "--ficha", "7", "--conta", "41721010200",
                           "--gravar"}
            << 0 << "1721.01.05 (ficha 7): 41721010500 -> 41721010200" << receita7 << "41721010200" << QString();
        QTest::newRow("sem --gravar nada muda")
            << 2017 << QStringList{"--tipo", "receita", "--ficha", "7", "--conta", "41721010200"} << 0
            << "1 alteração(ões) não gravada(s)" << receita7 << "41721010500" << QString();
        QTest::newRow("limpar uma despesa")
            << 2017 << QStringList{"--tipo", "despesa", "--codigo", "3.1.90.13.00", "--limpar", "--gravar"} << 0
            << "3.1.90.13.00: 331901300 -> (vazio)"
            << "SELECT COALESCE(CONTA_SIOPE, '-') FROM TABCATEC WHERE CATEC = '3.1.90.13.00'" << "-" << QString();
        QTest::newRow("limpar todas as deduções do ano seguinte")
            << 2018 << QStringList{"--tipo", "deducao", "--exercicio", "seguinte", "--limpar-todos", "--gravar"} << 0
            << "5 alteração(ões) gravada(s)"
            << "SELECT COUNT(*) FROM RECORC_DEDUCOES WHERE CONTA_SIOPE IS NOT NULL" << "0" << QString();
        // Ficha 99 shares ficha 7's code: --codigo alone cannot say which row,
        // so nothing changes (a change to the first row found would change
        // a ficha the user did not mean).
        QTest::newRow("código de duas fichas: pede --ficha")
            << 2017 << QStringList{"--tipo", "receita", "--codigo", "1721.01.05", "--conta", "41721010200", "--gravar"}
            << 1 << "2 linhas com código 1721.01.05: escolha uma com --ficha e --codigo; nada foi alterado."
            << "SELECT COUNT(*) FROM RECDIS WHERE CONTA_SIOPE = '41721010200'" << "2" // fichas 5 and 6
            << "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO, FONCODIGO, PREVISAO, "
               "CONTA_SIOPE) SELECT 99, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO, FONCODIGO, PREVISAO, CONTA_SIOPE "
               "FROM RECDIS WHERE FICHA = 7";
    }
    void umaLinha()
    {
        QFETCH(int, ano);
        QFETCH(QStringList, opcoes);
        QFETCH(int, status);
        QFETCH(QString, mostra);
        QFETCH(QString, consulta);
        QFETCH(QString, depois);
        QFETCH(QString, preparo);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        if (!preparo.isEmpty())
            executar(dir, preparo);
        const Saida s = rodar(programa::naPasta(dir, QStringList{QStringLiteral("relacionar")} + opcoes));
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
        QCOMPARE(s.status, status);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ%1/TAVU%1.FDB").arg(ano)));
        QCOMPARE(c.query(consulta).rows.at(0).at(0).toString(), depois);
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
