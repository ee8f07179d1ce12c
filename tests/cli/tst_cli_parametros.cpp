// "siope-gerador parametros" as a user runs it, and a generation of a state
// that chooses its fund sources by hand: it stops until the choices are
// stored, then its own-resource and linked-resource sheets hold exactly the
// fichas of the chosen fund codes and groups.
#include "ProgramaTeste.h"
#include "generation/ConjuntosImportacao.h"
#include "platform/dataset/DataPacket.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace {

using programa::naPasta;
using programa::rodar;
using programa::Saida;

qint64 centavos(const QVariant &v)
{
    return v.isNull() ? 0 : qRound64(v.toDouble() * 100);
}

} // namespace

class TesteParametrosComando : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TempFolder> m_pasta;
    QString m_dir;

    // The program opens the database file itself: the test opens it only
    // around its own statements.
    std::unique_ptr<fb::Connection> conectar()
    {
        auto c = std::make_unique<fb::Connection>();
        c->open(testsupport::parametrosSuite(m_dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        return c;
    }
    void sql(const QString &comando) { conectar()->executeImmediate(comando); }
    QString umValor(const QString &consulta)
    {
        const fb::ResultSet r = conectar()->query(consulta);
        return r.rows.at(0).value(0).isNull() ? QStringLiteral("<null>") : r.rows.at(0).value(0).toString();
    }
    // Updated appropriation of 2017 (initial + changes) of the fichas that `condicao` selects.
    qint64 atualizada(const QString &condicao)
    {
        const fb::ResultSet r = conectar()->query(
            QStringLiteral("SELECT (SELECT COALESCE(SUM(D.DOTAC), 0) FROM DESDIS D WHERE %1) + "
                           "(SELECT COALESCE(SUM(A.VALOR), 0) FROM DESALT A INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
                           "WHERE %1) FROM RDB$DATABASE")
                .arg(condicao));
        return centavos(r.rows.at(0).value(0));
    }
    QByteArray arquivoGerado()
    {
        QFile f(m_pasta->file(QStringLiteral("siope.csv")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString gerar()
    {
        const Saida s = rodar(
            naPasta(m_dir, {QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                            QStringLiteral("6"), QStringLiteral("--saida"),
                            m_pasta->file(QStringLiteral("siope.csv")), QStringLiteral("--nao")}));
        return QString::number(s.status) + QLatin1Char('\n') + s.texto;
    }

private Q_SLOTS:
    void init()
    {
        m_pasta = std::make_unique<testsupport::TempFolder>();
        amostra::Opcoes opcoes;
        opcoes.estado = QStringLiteral("PR");
        m_dir = testsupport::criarAmostra(*m_pasta, opcoes);
    }
    void cleanup() { m_pasta.reset(); }

    void mostra()
    {
        sql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA IN (106, 162)"));
        const Saida s = rodar(naPasta(m_dir, {QStringLiteral("parametros")}));
        QCOMPARE(s.status, 0);
        for (const char *linha : {"SIOPE_VINCULO \"280290\"", "  280 - SALÁRIO-EDUCAÇÃO E PROGRAMAS DO FNDE\n",
                                  "  290 - CONVÊNIOS DA EDUCAÇÃO\n", "  01 - TESOURO\n", "  04 - RECURSOS PRÓPRIOS",
                                  "sem classificação (creche ou pré-escola) do exercício 2017: 2\n", "\n106 ", "\n162 ",
                                  "sem classificação (creche ou pré-escola) do exercício 2018: 0\n"})
            QVERIFY2(s.texto.contains(QString::fromUtf8(linha)), qPrintable(s.texto));
        QVERIFY(!s.texto.contains(QStringLiteral("\n105 ")));
        QVERIFY(!s.texto.contains(QStringLiteral("Atenção")));

        // --listar adds what can be chosen, with names and current marks.
        const Saida l =
            rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--listar")}));
        QCOMPARE(l.status, 0);
        for (const char *linha : {"  01 - TESOURO [N - recurso próprio]\n",
                                  "  02 - TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS - VINCULADOS [S - vinculado]\n",
                                  "  110 - GERAL\n", "  280 - SALÁRIO-EDUCAÇÃO E PROGRAMAS DO FNDE [escolhido]\n"})
            QVERIFY2(l.texto.contains(QString::fromUtf8(linha)), qPrintable(l.texto));
        QVERIFY(!l.texto.contains(QStringLiteral("07 - ")));
    }

    // A warning only where a run with the choices stored counts a ficha in
    // both the own-resource and the linked-resource sheets (their kinds,
    // the education-salary sources the linked sheets leave out), naming the
    // fichas; the choices are stored either way.
    void recursoProprioEmGrupoEscolhido_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("aviso"); // the line naming the fichas; empty: no warning
        // Source 02 of group 260 is FUNDEB's (FM, FO): neither sheet takes it.
        QTest::newRow("fundeb do grupo 260")
            << QString() << QStringList{"--vinculos", "260", "--recursos-proprios", "01,02,04"} << QString();
        // Group 290: ficha 134 (NV) in both; ficha 132 (ED) only in the linked sheets.
        QTest::newRow("grupo 290")
            << QString() << QStringList{"--vinculos", "260,290", "--recursos-proprios", "01,02,04"}
            << QStringLiteral("\n02 - TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS - VINCULADOS (grupo 290): ficha 134\n");
        // Ficha 131 moved to the education-salary source 280/001: the linked
        // sheets leave it out, so only 130 counts twice.
        QTest::newRow("salário-educação de fora")
            << QStringLiteral("UPDATE DESDIS SET VINCODIGO = '001' WHERE FICHA = 131")
            << QStringList{"--vinculos", "280", "--recursos-proprios", "01,04,05"}
            << QStringLiteral("(grupo 280): ficha 130\n");
    }
    void recursoProprioEmGrupoEscolhido()
    {
        QFETCH(QString, antes);
        QFETCH(QStringList, argumentos);
        QFETCH(QString, aviso);
        if (!antes.isEmpty())
            sql(antes);
        const Saida s = rodar(naPasta(m_dir, QStringList{QStringLiteral("parametros")} + argumentos));
        QCOMPARE(s.status, 0);
        QVERIFY(s.texto.contains(QStringLiteral("Parâmetros gravados.")));
        if (aviso.isEmpty()) {
            QVERIFY2(!s.texto.contains(QStringLiteral("Atenção")), qPrintable(s.texto));
            return;
        }
        QVERIFY2(s.texto.contains(QStringLiteral("Atenção: Há fichas da educação que as despesas próprias e as "
                                                 "custeadas com recurso vinculado selecionam")),
                 qPrintable(s.texto));
        QVERIFY2(s.texto.contains(aviso), qPrintable(s.texto));
        QCOMPARE(s.texto.count(QStringLiteral("(grupo ")), 1);
    }

    // A stored value whose last piece is shorter than a group: the groups
    // read, and the note that the rest is ignored.
    void finalDoValorIgnorado()
    {
        sql(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = '28031'"));
        const Saida s = rodar(naPasta(m_dir, {QStringLiteral("parametros")}));
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("  280 - SALÁRIO-EDUCAÇÃO E PROGRAMAS DO FNDE\n  O valor guardado "
                                                 "\"28031\" é lido em grupos de três caracteres: o final \"31\" "
                                                 "não forma um grupo e é ignorado")),
                 qPrintable(s.texto));
        QVERIFY(!rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--vinculos"), QStringLiteral("280")}))
                     .texto.contains(QStringLiteral("é ignorado")));
    }

    // A group code of two characters goes through store, listing and run:
    // the run selects its fichas as it did under their former group.
    void grupoDeDoisCaracteres()
    {
        sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('31', 'DOIS CARACTERES')"));
        sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('31', '001', 'X')"));
        sql(QStringLiteral("UPDATE RECDIS SET VINGRUPO = '31', VINCODIGO = '001' WHERE FICHA = 19"));
        QVERIFY(gerar().startsWith(QStringLiteral("0\n")));
        const QByteArray original = arquivoGerado();
        QVERIFY(original.contains(";1176;333903900;"));

        // Ficha 132 (line 1176, 240.000,00) moves from group 290 to 31.
        sql(QStringLiteral("UPDATE DESDIS SET VINGRUPO = '31', VINCODIGO = '001' WHERE FICHA = 132"));
        const Saida s =
            rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--vinculos"),
                                  QStringLiteral("280,290,31")}));
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("SIOPE_VINCULO \"28029031 \"")), qPrintable(s.texto));
        QVERIFY(s.texto.contains(QStringLiteral("  31 - DOIS CARACTERES\n")));
        const QString r = gerar();
        QVERIFY2(r.startsWith(QStringLiteral("0\n")), qPrintable(r));
        QCOMPARE(arquivoGerado(), original);
    }

    // The 6th bimester reports the next year's budget split by that year's
    // marks: an unclassified ficha there stops the run, is listed with its
    // year and, fixed through the command, gives back the same file.
    void fichaDoAnoSeguinte()
    {
        QVERIFY(gerar().startsWith(QStringLiteral("0\n")));
        const QByteArray original = arquivoGerado();
        {
            fb::Connection seg;
            seg.open(testsupport::parametrosSuite(m_dir + QStringLiteral("/ARQ2018/TAVU2018.FDB")));
            seg.executeImmediate(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 105"));
        }
        QString r = gerar();
        QVERIFY2(r.startsWith(QStringLiteral("1\n")), qPrintable(r));
        QVERIFY2(r.contains(QStringLiteral("Existe Fichas de Educação Infantil no Exercicio Seguinte (2018)")), qPrintable(r));
        // The command names the next year's database and the ficha found.
        QVERIFY2(r.contains(QStringLiteral("No terminal: siope-gerador parametros --exercicio seguinte --creche 105 "
                                           "(ou --pre-escola 105)\n")),
                 qPrintable(r));

        const Saida lista = rodar(naPasta(m_dir, {QStringLiteral("parametros")}));
        QVERIFY2(lista.texto.contains(QStringLiteral("do exercício 2017: 0\n")), qPrintable(lista.texto));
        QVERIFY(lista.texto.contains(QStringLiteral("do exercício 2018: 1\n")));
        QVERIFY(lista.texto.contains(QStringLiteral("\n105 ")));

        // The current year's 105 is classified already; the next year's is asked for.
        const Saida errada =
            rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--exercicio"),
                                  QStringLiteral("seguinte"), QStringLiteral("--recursos-proprios"),
                                  QStringLiteral("01")}));
        QCOMPARE(errada.status, 1);
        QCOMPARE(rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--exercicio"),
                                       QStringLiteral("seguinte"), QStringLiteral("--creche"),
                                       QStringLiteral("105")}))
                     .status,
                 0);
        r = gerar();
        QVERIFY2(r.startsWith(QStringLiteral("0\n")), qPrintable(r));
        QCOMPARE(arquivoGerado(), original);
    }

    // For a state whose own-resource condition is built in, the choices are
    // shown with the note that generation does not use them, and no
    // warning about them.
    void mostraUfComCondicaoPropria()
    {
        testsupport::TempFolder pasta;
        const QString sp = testsupport::criarAmostra(pasta);
        const Saida s = rodar(naPasta(sp, {QStringLiteral("parametros")}));
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.startsWith(QStringLiteral("A UF \"SP\" tem a condição de recurso próprio")), qPrintable(s.texto));
        // Source 02 of group 290 would count twice under choices the run
        // uses; here the run does not use them: nothing to warn about.
        const Saida proprios = rodar(naPasta(sp, {QStringLiteral("parametros"), QStringLiteral("--recursos-proprios"),
                                                  QStringLiteral("01,02,04")}));
        QCOMPARE(proprios.status, 0);
        QVERIFY2(!proprios.texto.contains(QStringLiteral("Atenção")), qPrintable(proprios.texto));
        QVERIFY(!rodar(naPasta(m_dir, {QStringLiteral("parametros")}))
                     .texto.contains(QStringLiteral("A UF")));
    }

    // A request with one unknown value stores nothing at all.
    void recusa_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("grupo sem ficha de receita")
            << QStringList{"--vinculos", "220,999", "--recursos-proprios", "05"} << "Grupo de vínculo sem ficha de receita: 999";
        QTest::newRow("fonte sem ficha da educação")
            << QStringList{"--vinculos", "220", "--recursos-proprios", "05,07"} << "Fonte de recurso sem ficha da educação: 07";
        QTest::newRow("ficha fora da função 365")
            << QStringList{"--creche", "105", "101", "--recursos-proprios", "05"}
            << "Ficha que não é de educação infantil (função 365) no exercício 2017: 101";
        QTest::newRow("ficha fora da função 365 no ano seguinte")
            << QStringList{"--exercicio", "seguinte", "--creche", "101"}
            << "Ficha que não é de educação infantil (função 365) no exercício 2018: 101";
        QTest::newRow("exercício desconhecido") << QStringList{"--exercicio", "2019", "--creche", "105"}
                                                << "Use --exercicio atual ou --exercicio seguinte.";
        QTest::newRow("opção desconhecida") << QStringList{"--vinculo", "220"} << "Opção desconhecida: --vinculo";
    }
    void recusa()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        sql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = 'N', EDPREESCOLA = 'S' WHERE FICHA = 105"));
        const Saida s =
            rodar(naPasta(m_dir, QStringList{QStringLiteral("parametros")} + argumentos));
        QCOMPARE(s.status, 1);
        QVERIFY2(s.texto.contains(mensagem), qPrintable(s.texto));
        QCOMPARE(umValor(QStringLiteral("SELECT SIOPE_VINCULO FROM CADCLI")), QStringLiteral("280290"));
        QCOMPARE(umValor(QStringLiteral("SELECT LIST(FONCODIGO || VINCULADO) FROM (SELECT * FROM FONCODIGO "
                                        "WHERE VINCULADO = 'N' ORDER BY FONCODIGO)")),
                 QStringLiteral("01N,04N"));
        QCOMPARE(umValor(QStringLiteral("SELECT EDCRECHE || EDPREESCOLA FROM DESDIS WHERE FICHA = 105")),
                 QStringLiteral("NS"));
    }

    void grava()
    {
        const Saida s = rodar(naPasta(
            m_dir, {QStringLiteral("parametros"), QStringLiteral("--creche"), QStringLiteral("106"),
                    QStringLiteral("162"), QStringLiteral("--pre-escola=105")}));
        QCOMPARE(s.status, 0);
        QCOMPARE(umValor(QStringLiteral("SELECT LIST(FICHA || EDCRECHE || EDPREESCOLA) FROM (SELECT * FROM DESDIS "
                                        "WHERE FICHA IN (105, 106, 162) ORDER BY FICHA)")),
                 QStringLiteral("105NS,106SN,162SN"));
        // Groups are stored in list order, whatever order they are given in.
        QCOMPARE(rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--vinculos"),
                                       QStringLiteral("290"), QStringLiteral("220")}))
                     .status,
                 0);
        QCOMPARE(umValor(QStringLiteral("SELECT SIOPE_VINCULO FROM CADCLI")), QStringLiteral("220290"));
        QCOMPARE(rodar(naPasta(m_dir,
                               {QStringLiteral("parametros"), QStringLiteral("--limpar-vinculos")}))
                     .status,
                 0);
        QCOMPARE(umValor(QStringLiteral("SELECT SIOPE_VINCULO FROM CADCLI")), QStringLiteral("<null>"));
    }

    void geracaoDepoisDasEscolhas()
    {
        sql(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = NULL"));
        sql(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = 'S'"));

        QString r = gerar();
        QVERIFY2(r.startsWith(QStringLiteral("1\n")), qPrintable(r));
        QVERIFY2(r.contains(QStringLiteral("Não Existem Recursos Próprios Selecionados, por favor selecione !")), qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("\"Selecione os Recursos Próprios que Deseja utilizar\"")));
        // The whole command that fixes it, and the one that lists everything.
        QVERIFY2(r.contains(QStringLiteral("No terminal: siope-gerador parametros --recursos-proprios FONTES\n")),
                 qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("\"siope-gerador pendencias --bimestre 6\"")));
        QCOMPARE(
            rodar(naPasta(m_dir, {QStringLiteral("parametros"),
                                  QStringLiteral("--recursos-proprios"), QStringLiteral("04")}))
                .status,
            0);

        r = gerar();
        QVERIFY2(r.startsWith(QStringLiteral("1\n")), qPrintable(r));
        QVERIFY2(r.contains(QStringLiteral("Não Existem Recursos Vinculados Selecionados, por favor selecione !")), qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("\"Selecione os Vinculos que Deseja Utilizar\"")));
        QCOMPARE(rodar(naPasta(m_dir, {QStringLiteral("parametros"), QStringLiteral("--vinculos"),
                                       QStringLiteral("290")}))
                     .status,
                 0);

        r = gerar();
        QVERIFY2(r.startsWith(QStringLiteral("0\n")), qPrintable(r));

        QString arquivo;
        QDirIterator it(m_dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext() && arquivo.isEmpty())
            if (const QString f = it.next(); QFileInfo(f).fileName().compare(geracao::ARQ_IMPORTAR_DESPESA, Qt::CaseInsensitive) == 0)
                arquivo = f;
        QVERIFY(!arquivo.isEmpty());
        ds::Table t;
        ds::packet::load(t, arquivo);
        qint64 proprias = 0, vinculadas = 0;
        QStringList linhasProprias, linhasVinculadas;
        for (int i = 0; i < t.rowCount(); ++i) {
            const QString nome = t.text(i, QStringLiteral("NOME_PLANILHA"));
            const qint64 v = centavos(t.value(i, QStringLiteral("VALOR1")));
            if (v == 0)
                continue;
            const QString planilha = t.text(i, QStringLiteral("PLANILHA"));
            if (nome.startsWith(QStringLiteral("Despesas Próprias"), Qt::CaseInsensitive)) {
                proprias += v;
                linhasProprias.append(planilha);
            } else if (nome.startsWith(QStringLiteral("Despesas Custeadas c/ Recurso Vinculado"), Qt::CaseInsensitive)) {
                vinculadas += v;
                linhasVinculadas.append(planilha);
            }
        }
        // Own resources: fund code 04 only (fichas 116 and 117, line 307).
        linhasProprias.removeDuplicates();
        QCOMPARE(linhasProprias, QStringList{QStringLiteral("307")});
        QCOMPARE(proprias, atualizada(QStringLiteral("D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.FONCODIGO = '04'")));
        // Linked resources: group 290 only (fichas 132, 133 and 134); no PNAE or PNATE of group 280.
        linhasVinculadas.sort();
        linhasVinculadas.removeDuplicates();
        QCOMPARE(linhasVinculadas, (QStringList{"1176", "1196", "1229"}));
        QCOMPARE(vinculadas, atualizada(QStringLiteral("D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.VINGRUPO = '290'")));
    }
};

QTEST_GUILESS_MAIN(TesteParametrosComando)
#include "tst_cli_parametros.moc"
