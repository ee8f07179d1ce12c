// The relacionamentos command as support runs it: relationships carried from
// the current year's database into the next year's, the field relationships
// exported and imported back, and a malformed file refused.
#include "platform/firebird/Connection.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>

class TestComandoRelacionamentos : public QObject
{
    Q_OBJECT

    struct Saida {
        int status;
        QString texto; // stdout and stderr
    };

    static Saida rodar(const QString &dir, const QStringList &argumentos)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(SIOPE_PROGRAMA),
                QStringList{QStringLiteral("--pasta"), dir, QStringLiteral("relacionamentos")} + argumentos);
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return {-1, QStringLiteral("não terminou")};
        return {p.exitCode(), QString::fromUtf8(p.readAll())};
    }

    static std::unique_ptr<fb::Connection> conectar(const QString &dir, int ano)
    {
        auto c = std::make_unique<fb::Connection>();
        c->open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ%1/TAVU%1.FDB").arg(ano)));
        return c;
    }

    // "FICHA=CONTA_SIOPE" of every revenue ficha of a year.
    static QStringList receitas(const QString &dir, int ano)
    {
        const std::unique_ptr<fb::Connection> c = conectar(dir, ano);
        QStringList r;
        for (const QList<QVariant> &l :
             c->query(QStringLiteral("SELECT FICHA, CONTA_SIOPE FROM RECDIS ORDER BY FICHA")).rows)
            r << l.at(0).toString() + QLatin1Char('=') + l.at(1).toString();
        return r;
    }

    static void executar(const QString &dir, int ano, const QString &sql)
    {
        const std::unique_ptr<fb::Connection> c = conectar(dir, ano);
        c->execute(sql);
    }

  private Q_SLOTS:
    void anoSeguinte()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        executar(dir, 2017, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = '41112019999' WHERE FICHA = 1"));
        executar(dir, 2018, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL"));
        const QString arquivo = pasta.path() + QStringLiteral("/receita");

        Saida s = rodar(dir, {QStringLiteral("exportar"), QStringLiteral("--tipo"), QStringLiteral("receita"), arquivo});
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("Exportado Com Sucesso!")), qPrintable(s.texto));
        QVERIFY(QFile::exists(arquivo + QStringLiteral(".xml")));

        const QStringList importar{QStringLiteral("importar"), QStringLiteral("--tipo"), QStringLiteral("receita"),
                                   QStringLiteral("--exercicio"), QStringLiteral("seguinte"),
                                   arquivo + QStringLiteral(".xml")};
        const QStringList antes = receitas(dir, 2018);
        s = rodar(dir, importar);
        QCOMPARE(s.status, 0);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("linhas alteradas: (\\d+)")).match(s.texto);
        QVERIFY2(m.hasMatch(), qPrintable(s.texto));
        const int alteradas = m.captured(1).toInt();
        QVERIFY(alteradas > 10);
        QVERIFY(s.texto.contains(QStringLiteral("use --gravar")));
        QCOMPARE(receitas(dir, 2018), antes);

        s = rodar(dir, importar + QStringList{QStringLiteral("--gravar")});
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QString::number(alteradas) + QStringLiteral(" alteração(ões) gravada(s).")),
                 qPrintable(s.texto));
        const QStringList depois = receitas(dir, 2018);
        QCOMPARE(int(std::count_if(depois.begin(), depois.end(),
                                   [](const QString &l) { return !l.endsWith(QLatin1Char('=')); })),
                 alteradas);
        QVERIFY(depois.contains(QStringLiteral("1=41112019999")));
        QVERIFY(depois.contains(QStringLiteral("7=41721010500")));
        // Outside the following year's tab: not touched.
        QVERIFY(depois.contains(QStringLiteral("31=")));
    }

    void campos()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString arquivo = pasta.path() + QStringLiteral("/campos.XML");
        auto campos = [&] {
            QStringList r;
            const std::unique_ptr<fb::Connection> c = conectar(dir, 2017);
            for (const QList<QVariant> &l :
                 c->query(QStringLiteral("SELECT FICHA, SIOPE_ID FROM DESDIS ORDER BY FICHA")).rows)
                r << l.at(0).toString() + QLatin1Char('=') + l.at(1).toString();
            return r;
        };
        const QStringList original = campos();
        QCOMPARE(rodar(dir, {QStringLiteral("exportar"), QStringLiteral("--tipo"), QStringLiteral("campos"), arquivo})
                     .status,
                 0);
        executar(dir, 2017, QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL"));
        const Saida s = rodar(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"), QStringLiteral("campos"),
                                    arquivo, QStringLiteral("--gravar")});
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("gravada(s).")), qPrintable(s.texto));
        QCOMPARE(campos(), original);
    }

    void malformado()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString arquivo = pasta.path() + QStringLiteral("/ruim.xml");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"CONTA_SIOPE\" fieldtype=\"string\" WIDTH=\"30\"/>"
                "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW CONTA_SIOPE=\"41112\"/></ROWDATA></DATAPACKET>");
        f.close();
        executar(dir, 2017, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL"));
        const QStringList antes = receitas(dir, 2017);
        const Saida s = rodar(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"), QStringLiteral("receita"),
                                    arquivo, QStringLiteral("--gravar")});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.texto.contains(QStringLiteral("não é um arquivo de relacionamento")), qPrintable(s.texto));
        QCOMPARE(receitas(dir, 2017), antes);
    }

    void opcoesInvalidas_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("mostra");
        QTest::newRow("sem ação") << QStringList{"--tipo", "receita", "a.xml"} << "Uso: siope-gerador relacionamentos";
        QTest::newRow("tipo errado") << QStringList{"exportar", "--tipo", "x", "a.xml"}
                                     << "Informe --tipo receita, deducao, despesa ou campos.";
        QTest::newRow("campos do ano seguinte")
            << QStringList{"exportar", "--tipo", "campos", "--exercicio", "seguinte", "a.xml"}
            << "Os campos do SIOPE das fichas são só do exercício atual.";
        QTest::newRow("arquivo inexistente") << QStringList{"importar", "--tipo", "despesa", "/nao/existe.xml"}
                                             << "não existe";
    }
    void opcoesInvalidas()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, mostra);
        testsupport::TempFolder pasta;
        const Saida s = rodar(pasta.path(), opcoes);
        QCOMPARE(s.status, 1);
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
    }
};

QTEST_GUILESS_MAIN(TestComandoRelacionamentos)
#include "tst_cli_relacionamentos.moc"
