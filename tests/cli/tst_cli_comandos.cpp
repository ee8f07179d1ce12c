// The headless commands as a user runs them: the program itself in a
// process, on a sample installation; exit status and what it prints.
#include "support/Amostra.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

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
        // As on a server: no display, no platform chosen.
        for (const char *variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(variavel));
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

    // The reports of the run as PDF files, without a display; then one of
    // them again from the packets the run left.
    void relatoriosEmPdf()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString pdfs = pasta.file(QStringLiteral("pdf"));
        const Saida s = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                               QStringLiteral("6"), QStringLiteral("--saida"), pasta.file(QStringLiteral("s.csv")),
                               QStringLiteral("--nao"), QStringLiteral("--pdf"), pdfs});
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        const QList<std::pair<const char *, const char *>> arquivos{
            {"receitas-nao-importadas.pdf", "Lista das Receitas que Não Foram Importadas para o SIOPE"},
            {"despesas-nao-importadas.pdf", "Lista das Despesas que Não Foram Importadas para o SIOPE"},
            {"relatorio-receita.pdf", "RECEITA"},
            {"relatorio-despesa.pdf", "DESPESA"}};
        for (const auto &[nome, titulo] : arquivos) {
            const QString arquivo = pdfs + QLatin1Char('/') + QString::fromLatin1(nome);
            QVERIFY2(s.texto.contains(QStringLiteral("Relatório gravado: ") + arquivo), qPrintable(s.texto));
            const QStringList paginas = testsupport::paginasPdf(arquivo);
            QVERIFY(!paginas.isEmpty());
            QVERIFY(paginas.first().startsWith(QString::fromUtf8(titulo)));
        }

        const QString receita = pasta.file(QStringLiteral("receita.pdf"));
        const Saida r = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("relatorio"), QStringLiteral("receita"),
                               QStringLiteral("--pdf"), receita});
        QVERIFY2(r.status == 0, qPrintable(r.texto));
        QCOMPARE(testsupport::paginasPdf(receita), testsupport::paginasPdf(pdfs + QStringLiteral("/relatorio-receita.pdf")));

        const Saida errado = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("relatorio"), QStringLiteral("balanco"),
                                    QStringLiteral("--pdf"), receita});
        QCOMPARE(errado.status, 1);
        QVERIFY(errado.texto.contains(
            QStringLiteral("Informe o relatório: nao-importadas-receita, nao-importadas-despesa, receita, despesa")));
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
