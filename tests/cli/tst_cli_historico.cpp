// "relatorio", "historico" and "comparar" as a user runs them: which run the
// printed data come from, the kept runs, and the comparison's exit status,
// CSV and PDF.
#include "ProgramaTeste.h"
#include "generation/GeracaoBimestral.h"
#include "platform/os/FileWrite.h"
#include "platform/os/PendingFiles.h"
#include "support/Amostra.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

using programa::naPasta;
using programa::rodar;
using programa::Saida;

QStringList gerar(const QString &saida, int bimestre, const QStringList &opcoes = {})
{
    return QStringList{QStringLiteral("gerar"),
                       QStringLiteral("--bimestre"),
                       QString::number(bimestre),
                       QStringLiteral("--saida"),
                       saida,
                       QStringLiteral("--nao")} +
           opcoes;
}

const QString FUNDO = QStringLiteral("FUNDO MUNICIPAL DE EDUCAÇÃO");

QStringList comparar(int bimestre, const QStringList &opcoes = {})
{
    return QStringList{QStringLiteral("comparar"), QStringLiteral("--bimestre"),
                       QString::number(bimestre)} +
           opcoes;
}

// The records of a comparison's CSV whose first field is `registro`.
QStringList registros(const QString &csv, const QString &registro)
{
    QStringList r;
    for (const QString &linha : csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (linha.startsWith(registro + u';'))
            r << linha;
    return r;
}

} // namespace

class TstCliHistorico : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // A run killed while putting its files in place (its journal written,
    // nothing renamed yet): what reads the run's files completes it first,
    // so the report shows the killed run's data, as the next run would.
    void leitoresCompletamGeracaoInterrompida_data()
    {
        QTest::addColumn<QStringList>("comando");
        QTest::addColumn<QString>("mostra"); // the first line printed; empty: not checked
        QTest::newRow("relatorio") << QStringList{QStringLiteral("relatorio"), QStringLiteral("receita"),
                                                  QStringLiteral("--pdf"), QStringLiteral("receita.pdf")}
                                   << QStringLiteral("Dados da geração: 2º bimestre");
        QTest::newRow("historico") << QStringList{QStringLiteral("historico")} << QString();
        QTest::newRow("comparar") << QStringList{QStringLiteral("comparar"), QStringLiteral("--bimestre"),
                                                 QStringLiteral("3")}
                                  << QString();
        // A run completes it before staging its own files (staging empties
        // the pending folder); without revenue it leaves the killed run's
        // revenue identification in place.
        QTest::newRow("gerar") << QStringList{QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                                              QStringLiteral("3"), QStringLiteral("--saida"),
                                              QStringLiteral("novo.csv"), QStringLiteral("--sem-receitas"),
                                              QStringLiteral("--nao")}
                               << QString();
    }
    void leitoresCompletamGeracaoInterrompida()
    {
        QFETCH(QStringList, comando);
        QFETCH(QString, mostra);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        QCOMPARE(rodar(naPasta(dir, gerar(pasta.file(QStringLiteral("siope.csv")), 3))).status, 0);
        const QString dados = QDir(dir).filePath(QStringLiteral("ARQ2017")) + QLatin1Char('/');
        const QString identificacao = dados + QStringLiteral("IDENTIFICACAO_RECEITA_SIOPE.INI");
        const QString diario = geracao::GeracaoBimestral::arquivoDiario(dados);

        const pid_t filho = ::fork();
        QVERIFY(filho >= 0);
        if (filho == 0) {
            os::testing::setCommitStep([](int feitas) {
                if (feitas == 0)
                    ::_exit(9);
            });
            os::PendingFiles pendentes(diario);
            os::writeFile(pendentes.folder(dados) + QStringLiteral("IDENTIFICACAO_RECEITA_SIOPE.INI"),
                          testsupport::conteudo(identificacao).replace("BIMESTRE=3", "BIMESTRE=2"));
            pendentes.commit();
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(filho, &status, 0), filho);
        QCOMPARE(WEXITSTATUS(status), 9);
        QVERIFY(QFile::exists(diario));

        QStringList argumentos = comando;
        argumentos.replaceInStrings(QStringLiteral("receita.pdf"), pasta.file(QStringLiteral("receita.pdf")));
        argumentos.replaceInStrings(QStringLiteral("novo.csv"), pasta.file(QStringLiteral("novo.csv")));
        const Saida s = rodar(naPasta(dir, argumentos));
        if (comando.constFirst() == QLatin1String("gerar"))
            QVERIFY2(s.status == 0, qPrintable(s.texto));
        QVERIFY2(!QFile::exists(diario), qPrintable(s.texto));
        QVERIFY(testsupport::conteudo(identificacao).contains("BIMESTRE=2"));
        if (!mostra.isEmpty()) {
            QVERIFY2(s.status == 0, qPrintable(s.texto));
            QVERIFY2(s.out.startsWith(mostra), qPrintable(s.out));
        }
    }

    // A run of all companies with both parts, then one of company 2 without
    // revenue: the revenue list is the first run's and says so, with its
    // entity (not company 2's) on the printed entity line; both reports warn
    // that the parts come from different runs before printing.
    void relatorioDizAGeracao()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 3))).status, 0);
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 2,
                                          {QStringLiteral("--empresa"), QStringLiteral("2"),
                                           QStringLiteral("--sem-receitas")})))
                     .status,
                 0);

        const QString receita = pasta.file(QStringLiteral("receita.pdf"));
        const Saida r = rodar(
            naPasta(dir, {QStringLiteral("relatorio"), QStringLiteral("nao-importadas-receita"),
                          QStringLiteral("--pdf"), receita}));
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        const QStringList linhas = r.out.split(QLatin1Char('\n'));
        QVERIFY2(linhas.value(0).startsWith(QStringLiteral("Dados da geração: 3º bimestre")),
                 qPrintable(r.out));
        QVERIFY(linhas.value(0).contains(QStringLiteral("entidade: todas as entidades")));
        QCOMPARE(
            linhas.value(1),
            QStringLiteral("Atenção: as receitas e as despesas da pasta de dados vêm de gerações "
                           "diferentes:"));
        QVERIFY(linhas.value(3).contains(QStringLiteral("despesas: 2º bimestre")));
        QVERIFY(linhas.value(3).contains(QStringLiteral("2 - ") + FUNDO));
        QVERIFY(linhas.value(4).startsWith(QStringLiteral("Relatório gravado: ")));
        const QStringList paginas = testsupport::paginasPdf(receita);
        QVERIFY(!paginas.isEmpty());
        QVERIFY2(!paginas.first().contains(FUNDO), qPrintable(paginas.first()));

        const QString despesa = pasta.file(QStringLiteral("despesa.pdf"));
        const Saida d = rodar(
            naPasta(dir, {QStringLiteral("relatorio"), QStringLiteral("nao-importadas-despesa"),
                          QStringLiteral("--pdf"), despesa}));
        QVERIFY2(d.status == 0, qPrintable(d.out + d.err));
        QVERIFY(d.out.startsWith(QStringLiteral("Dados da geração: 2º bimestre")));
        QVERIFY(d.out.contains(QStringLiteral("vêm de gerações diferentes")));
        QVERIFY(testsupport::paginasPdf(despesa).value(0).contains(FUNDO));

        // One more run of both parts: one run again, nothing to warn about.
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 3))).status, 0);
        const Saida mesma =
            rodar(naPasta(dir, {QStringLiteral("relatorio"), QStringLiteral("receita"),
                                QStringLiteral("--pdf"), receita}));
        QVERIFY(!mesma.out.contains(QStringLiteral("Atenção")));
    }

    // The kept runs and the comparison: exit 0 without a fall, 1 with
    // --estrito after a reversal; CSV with the mark; PDF through the report
    // engine; what cannot be compared says why and exits 2.
    void historicoEComparar()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        // IPTU (ficha 1) realised less by the end of June than by April. The
        // database is changed before any run: the program's own embedded
        // engine must find it closed.
        {
            fb::Connection c;
            c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
            c.execute(QStringLiteral(
                "INSERT INTO RECEIT (LANCAMENTO, FICHA, DTLAN, VAREC) SELECT NEXT VALUE FOR "
                "GEN_LANCAMENTO, 1, '2017-05-15', -PREVISAO / 2 FROM RECDIS WHERE FICHA = 1"));
        }
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(rodar(naPasta(dir, {QStringLiteral("historico")})).status, 0);
        for (int bimestre : {1, 2, 3})
            QCOMPARE(rodar(naPasta(dir, gerar(saida, bimestre))).status, 0);

        const Saida h = rodar(naPasta(dir, {QStringLiteral("historico"),
                                            QStringLiteral("--formato"), QStringLiteral("csv")}));
        QCOMPARE(h.status, 0);
        const QStringList csv = h.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), 7); // header, two parts of three runs
        for (int i = 1; i < csv.size(); ++i)
            QVERIFY2(csv.at(i).contains(QStringLiteral(";%1;").arg((i + 1) / 2)),
                     qPrintable(csv.at(i)));
        QVERIFY(rodar(naPasta(dir, {QStringLiteral("historico")}))
                    .out.contains(QStringLiteral("3º bimestre  gerado em")));

        const Saida semQueda =
            rodar(naPasta(dir, {QStringLiteral("comparar"), QStringLiteral("--bimestre"),
                                QStringLiteral("2"), QStringLiteral("--estrito")}));
        QCOMPARE(semQueda.status, 0);
        QVERIFY(
            semQueda.out.startsWith(QStringLiteral("Comparação do 2º bimestre com o 1º bimestre")));
        QVERIFY(semQueda.out.contains(QStringLiteral("Nenhum valor acumulado caiu.")));

        const QStringList comparar{QStringLiteral("comparar"), QStringLiteral("--bimestre"),
                                   QStringLiteral("3")};
        QCOMPARE(rodar(naPasta(dir, comparar)).status, 0);
        const Saida estrito = rodar(naPasta(dir, comparar + QStringList{QStringLiteral("--estrito"),
                                                                        QStringLiteral("--formato"),
                                                                        QStringLiteral("csv")}));
        QCOMPARE(estrito.status, 1);
        QStringList marcadas;
        for (const QString &linha : estrito.out.split(QStringLiteral("\r\n")))
            if (linha.contains(QStringLiteral(";Caiu;")) &&
                linha.startsWith(QStringLiteral("linha;")))
                marcadas << linha;
        QCOMPARE(marcadas.size(), 1);
        QVERIFY2(marcadas.first().contains(QStringLiteral(";Receitas Realizadas;")),
                 qPrintable(marcadas.first()));

        const QString pdf = pasta.file(QStringLiteral("comparacao.pdf"));
        const Saida impressa =
            rodar(naPasta(dir, comparar + QStringList{QStringLiteral("--pdf"), pdf}));
        QCOMPARE(impressa.status, 0);
        const QStringList paginas = testsupport::paginasPdf(pdf);
        QVERIFY(!paginas.isEmpty());
        QVERIFY(paginas.first().contains(
            QStringLiteral("Comparação do 3º bimestre com o 2º bimestre")));
        QVERIFY(paginas.join(QLatin1Char('\n')).contains(QStringLiteral("Caiu")));
        QVERIFY(paginas.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Totais por planilha e por grupo de receita")));

        const Saida primeiro = rodar(naPasta(
            dir, {QStringLiteral("comparar"), QStringLiteral("--bimestre"), QStringLiteral("1")}));
        QCOMPARE(primeiro.status, 2);
        QVERIFY(primeiro.err.contains(QStringLiteral("O 1º bimestre não tem bimestre anterior")));
        // The same bimester again, identical: not kept twice, so no re-send to compare.
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 3))).status, 0);
        const Saida reenvio =
            rodar(naPasta(dir, comparar + QStringList{QStringLiteral("--reenvio")}));
        QCOMPARE(reenvio.status, 2);
        QVERIFY(reenvio.err.contains(QStringLiteral("uma só geração do 3º bimestre")));
    }

    // A mistake in the options ends with 1 in every command, before anything
    // is read or printed on standard output.
    void opcoesErradas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("comparar sem bimestre") << QStringList{QStringLiteral("comparar")};
        QTest::newRow("comparar bimestre 7") << comparar(7);
        QTest::newRow("comparar formato xml")
            << comparar(3, {QStringLiteral("--formato"), QStringLiteral("xml")});
        QTest::newRow("comparar empresa vazia")
            << comparar(3, {QStringLiteral("--empresa="), QStringLiteral("--estrito")});
        QTest::newRow("historico bimestre 7")
            << QStringList{QStringLiteral("historico"), QStringLiteral("--bimestre"), QStringLiteral("7")};
        QTest::newRow("historico formato xml")
            << QStringList{QStringLiteral("historico"), QStringLiteral("--formato"), QStringLiteral("xml")};
    }
    void opcoesErradas()
    {
        QFETCH(QStringList, argumentos);
        testsupport::TempFolder pasta;
        const Saida s = rodar(naPasta(pasta.path(), argumentos));
        QCOMPARE(s.status, 1);
        QVERIFY(s.out.isEmpty());
        QVERIFY(!s.err.isEmpty());
    }

    // The 5th and 6th bimesters of the untouched sample hold the same lines
    // and nothing fell: nothing is marked, --estrito ends with 0, and the
    // 6th bimester's next-year budget makes no line "Só na anterior".
    void quintoESexto()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 5))).status, 0);
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 6))).status, 0);
        const Saida s = rodar(naPasta(dir, comparar(6, {QStringLiteral("--estrito")})));
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        QVERIFY(s.out.startsWith(QStringLiteral("Comparação do 6º bimestre com o 5º bimestre")));
        QVERIFY(s.out.contains(QStringLiteral("Nenhum valor acumulado caiu.")));
        QVERIFY(!s.out.contains(QStringLiteral("Só na anterior")));
        const Saida csv = rodar(naPasta(
            dir, comparar(6, {QStringLiteral("--estrito"), QStringLiteral("--formato"), QStringLiteral("csv")})));
        QCOMPARE(csv.status, 0);
        QVERIFY(!csv.out.contains(QStringLiteral(";Caiu;")));
        QVERIFY(!registros(csv.out, QStringLiteral("linha")).isEmpty());
    }

    // A re-send of the 3rd bimester with the revenue only: the same data
    // compared with itself, the expense left out and said so in every format
    // (the CSV: a record "aviso" and standard error); --alteradas leaves no
    // value, of lines nor of totals. Then runs of two entities: company 2's
    // 4th bimester is compared with company 2's 3rd; --empresa todas finds
    // no 4th bimester of all companies, says which runs there are and ends
    // with 2; historico --bimestre 5 says the same.
    void reenvioEEntidades()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 3))).status, 0);
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 3, {QStringLiteral("--sem-despesas")}))).status, 0);

        const QString aviso =
            QStringLiteral("As despesas não foram comparadas: só a geração anterior as exportou.");
        const Saida texto = rodar(naPasta(dir, comparar(3, {QStringLiteral("--reenvio"), QStringLiteral("--estrito")})));
        QVERIFY2(texto.status == 0, qPrintable(texto.texto));
        QVERIFY(texto.out.startsWith(QStringLiteral("Comparação entre Gerações do 3º bimestre (Reenvio)")));
        QVERIFY(texto.out.contains(QStringLiteral("Atenção: ") + aviso));
        const Saida csv = rodar(naPasta(dir, comparar(3, {QStringLiteral("--reenvio"), QStringLiteral("--formato"),
                                                          QStringLiteral("csv")})));
        QCOMPARE(csv.status, 0);
        QCOMPARE(registros(csv.out, QStringLiteral("aviso")),
                 QStringList{QStringLiteral("aviso;;;;;") + aviso + QStringLiteral(";;;;;;")});
        QVERIFY(csv.err.contains(QStringLiteral("Atenção: ") + aviso));
        QVERIFY(!registros(csv.out, QStringLiteral("total")).isEmpty());
        const Saida alteradas = rodar(naPasta(dir, comparar(3, {QStringLiteral("--reenvio"), QStringLiteral("--formato"),
                                                                QStringLiteral("csv"), QStringLiteral("--alteradas")})));
        QCOMPARE(alteradas.status, 0);
        QCOMPARE(registros(alteradas.out, QStringLiteral("linha")), QStringList());
        QCOMPARE(registros(alteradas.out, QStringLiteral("total")), QStringList());

        const QStringList fundo{QStringLiteral("--empresa"), QStringLiteral("2")};
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 3, fundo))).status, 0);
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 2))).status, 0);
        QCOMPARE(rodar(naPasta(dir, gerar(saida, 4, fundo))).status, 0);
        const Saida entidade = rodar(naPasta(dir, comparar(4, {QStringLiteral("--estrito")})));
        QVERIFY2(entidade.status == 0, qPrintable(entidade.texto));
        const QStringList linhas = entidade.out.split(u'\n');
        QVERIFY2(linhas.value(1).startsWith(QStringLiteral("Anterior: 3º bimestre")) &&
                     linhas.value(1).contains(QStringLiteral("entidade: 2 - ") + FUNDO),
                 qPrintable(entidade.out));
        QVERIFY(!entidade.out.contains(QStringLiteral("entidades diferentes")));
        QCOMPARE(rodar(naPasta(dir, comparar(4, fundo))).out, entidade.out);

        const Saida todas =
            rodar(naPasta(dir, comparar(4, {QStringLiteral("--empresa"), QStringLiteral("todas")})));
        QCOMPARE(todas.status, 2);
        QVERIFY(todas.out.isEmpty());
        const QStringList erro = todas.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(erro.value(0), QStringLiteral("Nenhuma geração do 4º bimestre de todas as entidades no "
                                               "histórico da pasta de dados."));
        QCOMPARE(erro.value(1), QStringLiteral("Gerações guardadas:"));
        QCOMPARE(erro.size(), 2 + 5);

        const Saida historico = rodar(
            naPasta(dir, {QStringLiteral("historico"), QStringLiteral("--bimestre"), QStringLiteral("5")}));
        QCOMPARE(historico.status, 0);
        QVERIFY2(historico.out.startsWith(QStringLiteral("Nenhuma geração do 5º bimestre guardada em ")),
                 qPrintable(historico.out));
        QVERIFY(historico.out.contains(QStringLiteral("\nGerações guardadas:\n")));
        QCOMPARE(historico.out.count(QStringLiteral("  4º bimestre, gerado em")), 1);
        const Saida historicoCsv = rodar(naPasta(dir, {QStringLiteral("historico"), QStringLiteral("--bimestre"),
                                                      QStringLiteral("5"), QStringLiteral("--formato"),
                                                      QStringLiteral("csv")}));
        QCOMPARE(historicoCsv.status, 0);
        QCOMPARE(historicoCsv.out.count(QStringLiteral("\r\n")), 1); // the header
        QVERIFY(historicoCsv.err.contains(QStringLiteral("\nGerações guardadas:\n")));
    }
};

QTEST_GUILESS_MAIN(TstCliHistorico)
#include "tst_cli_historico.moc"
