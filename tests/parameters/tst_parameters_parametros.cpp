// The generation parameters on a real sample database (state PR, which
// chooses its fund sources by hand): linked-resource groups, own-resource
// marks and the function 365 classification.
#include "parameters/EducacaoInfantil.h"
#include "parameters/RecursosProprios.h"
#include "parameters/Vinculos.h"
#include "platform/firebird/EngineError.h"
#include "platform/ui/Ports.h"
#include "platform/ui/ScriptedMessages.h"
#include "support/Amostra.h"

#include <QTest>
#include <memory>

using parametros::EducacaoInfantil;

// Each test slot runs against its own sample database and message port. Both are set up in init()
// and taken down in cleanup(), so triggers, inserts and updates made by one test do not reach the
// next.
class TesteParametros : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TempFolder> m_pasta;
    // Opened in init(). In cleanup() it is reset before the temporary folder, so the connection to
    // the database file inside that folder closes before the folder goes.
    std::unique_ptr<fb::Connection> m_c;
    // Installed in init() as the first port, in place of real message boxes. The tests read what
    // was shown through boxes() and last(); an empty list means nothing was shown.
    ui::ScriptedMessages m_mensagens;
    // The ports in force before init() replaced them. cleanup() reinstalls them so the scripted
    // port does not outlive the test.
    ui::Ports m_anteriores;

    fb::Connection &c() { return *m_c; }
    void sql(const QString &comando) { c().executeImmediate(comando); }
    // Returns the first column of the first row as text. It returns "<null>" both when there is no
    // row and when the value is NULL, so a cleared column compares as a plain string, as
    // apagarVinculos is checked later.
    QString umValor(const QString &consulta)
    {
        const fb::ResultSet r = c().query(consulta);
        return r.isEmpty() || r.rows.at(0).value(0).isNull() ? QStringLiteral("<null>")
                                                              : r.rows.at(0).value(0).toString();
    }
    // There is no WHERE clause, so this reads the first CADCLI row that the query returns.
    QString siopeVinculo() { return umValor(QStringLiteral("SELECT SIOPE_VINCULO FROM CADCLI")); }
    QString vinculado(const QString &fonte)
    {
        return umValor(QStringLiteral("SELECT VINCULADO FROM FONCODIGO WHERE FONCODIGO = '%1'").arg(fonte));
    }
    // Formats both education marks as "EDCRECHE/EDPREESCOLA", with "-" for NULL, e.g. "S/N" or
    // "-/-". The ficha must exist, because rows.at(0) is read unchecked.
    QString marcas(int ficha)
    {
        const fb::ResultSet r =
            c().query(QStringLiteral("SELECT EDCRECHE, EDPREESCOLA FROM DESDIS WHERE FICHA = :F"), {{"F", ficha}});
        auto t = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
        return t(r.rows.at(0).value(0)) + QLatin1Char('/') + t(r.rows.at(0).value(1));
    }
    // Keeps the order of the groups it is given, so comparing against a sorted copy checks their
    // order.
    static QStringList codigos(const QList<parametros::GrupoVinculo> &grupos)
    {
        QStringList lista;
        for (const auto &g : grupos)
            lista.append(g.codigo);
        return lista;
    }

private Q_SLOTS:
    // A new folder and a freshly created PR sample are made for every test, so no test depends on
    // what an earlier one wrote.
    void init()
    {
        m_pasta = std::make_unique<testsupport::TempFolder>();
        amostra::Opcoes opcoes;
        opcoes.estado = QStringLiteral("PR");
        const QString dir = testsupport::criarAmostra(*m_pasta, opcoes);
        m_c = std::make_unique<fb::Connection>();
        // The connection is opened on the 2017 database file of the sample, with the parameters
        // the suite uses.
        m_c->open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        // The current ports are saved before they are replaced, for cleanup() to put back.
        m_anteriores = ui::ports();
        m_mensagens.clear();
        // Messages left from an earlier test are cleared first. Only the first port is filled; the
        // other two stay null.
        ui::installPorts({&m_mensagens, nullptr, nullptr});
    }
    // Ports are restored first. Then the connection is closed before the folder holding its file
    // is removed.
    void cleanup()
    {
        ui::installPorts(m_anteriores);
        m_c.reset();
        m_pasta.reset();
    }

    // The stored value ticks the groups of its whole three-character pieces.
    void vinculosMarcados_data()
    {
        // valor is the stored SIOPE_VINCULO text; marcados lists the group codes expected to be
        // ticked, in the order the groups are listed.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("marcados");
        // "2802902" splits into "280" and "290". The trailing "2" is not a whole three-character
        // piece and ticks nothing.
        QTest::newRow("sete caracteres: o sétimo é ignorado") << "2802902" << QStringList{"280", "290"};
        QTest::newRow("ordem guardada não importa") << "290220" << QStringList{"220", "290"};
        QTest::newRow("peça curta apenas") << "28" << QStringList{};
        // "999" is no group of a revenue ficha, so of "999280" only 280 is ticked.
        QTest::newRow("grupo sem ficha de receita não aparece") << "999280" << QStringList{"280"};
        QTest::newRow("vazio") << "" << QStringList{};
    }
    // gruposMarcados returns one flag per group, matched by index. Collecting the codes by walking
    // the groups gives the groups' own order, which is why "290220" yields 220 before 290.
    void vinculosMarcados()
    {
        QFETCH(QString, valor);
        QFETCH(QStringList, marcados);
        const QList<parametros::GrupoVinculo> grupos = parametros::gruposDasReceitas(c());
        const QList<bool> marcas = parametros::gruposMarcados(grupos, valor);
        QStringList obtidos;
        for (int i = 0; i < grupos.size(); ++i)
            if (marcas.at(i))
                obtidos.append(grupos.at(i).codigo);
        QCOMPARE(obtidos, marcados);
    }

    // Group 999 is inserted with no revenue ficha using it, so it must be left out of the
    // candidates read next.
    void vinculosGravados()
    {
        // The candidates are the groups of revenue fichas, in code order, with their names.
        sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('999', 'SEM FICHA')"));
        const QList<parametros::GrupoVinculo> grupos = parametros::gruposDasReceitas(c());
        // On failure, the message shows the codes that were actually found.
        QVERIFY2(codigos(grupos).contains(QStringLiteral("280")), qPrintable(codigos(grupos).join(',')));
        QVERIFY(!codigos(grupos).contains(QStringLiteral("999")));
        QStringList ordenados = codigos(grupos);
        ordenados.sort();
        // The list is compared with a sorted copy of itself to check that the groups come in code
        // order.
        QCOMPARE(codigos(grupos), ordenados);
        // texto() joins the code and the name with " - ".
        QCOMPARE(grupos.at(0).texto(), grupos.at(0).codigo + QStringLiteral(" - ") + grupos.at(0).nome);

        // A stored group no revenue ficha uses goes at the next save with a tick.
        sql(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = '999290'"));
        // The stored "999290" ticks only 290, because 999 is not a candidate. Adding 220 makes the
        // chosen groups 220 and 290, in group order. Saving concatenates them as "220290", and the
        // unknown 999 is dropped.
        QList<bool> marcas = parametros::gruposMarcados(grupos, parametros::lerSiopeVinculo(c()));
        QList<parametros::GrupoVinculo> escolhidos;
        for (int i = 0; i < grupos.size(); ++i)
            if (marcas.at(i) || grupos.at(i).codigo == QLatin1String("220"))
                escolhidos.append(grupos.at(i));
        QCOMPARE(parametros::salvarVinculos(c(), escolhidos), QStringLiteral("220290"));
        QCOMPARE(siopeVinculo(), QStringLiteral("220290"));

        // Nothing ticked: the previous choice stays.
        QCOMPARE(parametros::salvarVinculos(c(), {}), QString());
        QCOMPARE(siopeVinculo(), QStringLiteral("220290"));

        // Only clearing removes it.
        parametros::apagarVinculos(c());
        QCOMPARE(siopeVinculo(), QStringLiteral("<null>"));
        QCOMPARE(parametros::lerSiopeVinculo(c()), QString());
    }

    // A group code shorter than three characters is stored in three (blanks
    // after it) and read back by the one reading of the value that the
    // window, the command and the run share.
    void vinculosDeCodigoCurto_data()
    {
        // curto is the short group code; guardado is the full stored value, in which the short
        // code is padded with blanks to three characters after "280290".
        QTest::addColumn<QString>("curto");
        QTest::addColumn<QString>("guardado");
        // "31" becomes "31 ", so the value is "280290" + "31 " = "28029031 ".
        QTest::newRow("dois caracteres") << "31" << "28029031 ";
        QTest::newRow("um caractere") << "5" << "2802905  ";
    }
    void vinculosDeCodigoCurto()
    {
        QFETCH(QString, curto);
        QFETCH(QString, guardado);
        // A group, a code under it, and a revenue ficha (19) pointing at it are created. Ficha 19
        // is what makes gruposDasReceitas list the short group.
        sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('%1', 'CURTO')").arg(curto));
        sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('%1', '001', 'X')")
                .arg(curto));
        sql(QStringLiteral("UPDATE RECDIS SET VINGRUPO = '%1', VINCODIGO = '001' WHERE FICHA = 19").arg(curto));
        QStringList desconhecidos;
        const QList<parametros::GrupoVinculo> grupos = parametros::gruposDasReceitas(c());
        const QList<parametros::GrupoVinculo> escolhidos =
            parametros::escolherGrupos(grupos, {QStringLiteral("280"), QStringLiteral("290"), curto}, desconhecidos);
        QVERIFY(desconhecidos.isEmpty());
        QCOMPARE(parametros::salvarVinculos(c(), escolhidos), guardado);
        QCOMPARE(siopeVinculo(), guardado);
        // Splitting the stored value gives back the short code without its padding blanks, so the
        // list read back is 280, 290 and the short code.
        const QStringList lidos = parametros::codigosDoVinculo(parametros::lerSiopeVinculo(c()));
        QCOMPARE(lidos, (QStringList{QStringLiteral("280"), QStringLiteral("290"), curto}));
        // The padded value must also tick the short group. Both lists are sorted before comparing,
        // because group order need not match the order in which the codes were stored.
        const QList<bool> marcas = parametros::gruposMarcados(grupos, guardado);
        QStringList marcados;
        for (int i = 0; i < grupos.size(); ++i)
            if (marcas.at(i))
                marcados.append(grupos.at(i).codigo);
        marcados.sort();
        QStringList esperados = lidos;
        esperados.sort();
        QCOMPARE(marcados, esperados);
    }

    // A group code with a quote is a value like any other.
    void vinculoComAspas()
    {
        // In the SQL literal the doubled quote stands for one quote, so the group code is 1'1.
        sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('1''1', 'ASPAS')"));
        sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('1''1', '001', 'X')"));
        sql(QStringLiteral("UPDATE RECDIS SET VINGRUPO = '1''1', VINCODIGO = '001' WHERE FICHA = 19"));
        QStringList desconhecidos;
        const QList<parametros::GrupoVinculo> escolhidos = parametros::escolherGrupos(
            parametros::gruposDasReceitas(c()), {QStringLiteral("1'1"), QStringLiteral("777")}, desconhecidos);
        QCOMPARE(codigos(escolhidos), QStringList{QStringLiteral("1'1")});
        QCOMPARE(desconhecidos, QStringList{QStringLiteral("777")});
        parametros::salvarVinculos(c(), escolhidos);
        // "1'1" is exactly three characters, so it is stored with no padding.
        QCOMPARE(siopeVinculo(), QStringLiteral("1'1"));
        QCOMPARE(parametros::nomeDoGrupo(c(), QStringLiteral("1'1")), QStringLiteral("ASPAS"));
    }

    void recursosGravados_data()
    {
        QTest::addColumn<QStringList>("proprios");
        // A fonte chosen as own resource gets VINCULADO 'N' and every other education fonte gets
        // 'S'. For example, choosing 01 and 05 gives "N S S N N", with 07 untouched.
        QTest::addColumn<QString>("marcas"); // VINCULADO of 01, 02, 04, 05, 07
        QTest::newRow("nenhum marcado: tudo S, a geração pede de novo") << QStringList{} << "S S S S N";
        QTest::newRow("01 e 05") << QStringList{"01", "05"} << "N S S N N";
        QTest::newRow("todos") << QStringList{"01", "02", "04", "05"} << "N N N N N";
    }
    void recursosGravados()
    {
        QFETCH(QStringList, proprios);
        QFETCH(QString, marcas);
        // 07 is used by no education ficha: its mark is never written.
        sql(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = 'N' WHERE FONCODIGO = '07'"));
        const QList<parametros::FonteRecurso> fontes = parametros::fontesDaEducacao(c());
        QStringList desconhecidas;
        parametros::salvarRecursos(c(), fontes, parametros::escolherFontes(fontes, proprios, desconhecidas));
        QVERIFY(desconhecidas.isEmpty());
        QStringList obtidas;
        for (const char *f : {"01", "02", "04", "05", "07"})
            obtidas.append(vinculado(QString::fromLatin1(f)));
        QCOMPARE(obtidas.join(QLatin1Char(' ')), marcas);
        // Reading the fontes again must give exactly the chosen codes, in the same order as they
        // were given.
        QCOMPARE(parametros::codigosProprios(parametros::fontesDaEducacao(c())), proprios);
    }

    void recursosListadosEtamFon()
    {
        // A three-character fonte is added and used by expense ficha 108, so it joins the
        // education list next to the two-character codes.
        sql(QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, VINCULADO) VALUES ('0-1', 'HÍFEN', 'S')"));
        sql(QStringLiteral("UPDATE DESDIS SET FONCODIGO = '0-1' WHERE FICHA = 108"));
        const QList<parametros::FonteRecurso> fontes = parametros::fontesDaEducacao(c());
        QStringList textos;
        for (const auto &f : fontes)
            textos.append(f.codigo + (f.proprio() ? QStringLiteral("+") : QString()));
        QCOMPARE(textos.join(QLatin1Char(' ')), QStringLiteral("0-1 01+ 02 04+ 05"));
        // The sample's code length stays 2 even with "0-1" in the list.
        QCOMPARE(parametros::tamanhoDoCodigo(fontes), 2);
        QVERIFY(fontes.at(0).texto().startsWith(QStringLiteral("0-1 - HÍFEN")));

        // A code of another length is written by its own code.
        QStringList desconhecidas;
        // "0-1" is chosen as own resource and "X9" is unknown. 01, not chosen, becomes 'S'.
        parametros::salvarRecursos(c(), fontes,
                                   parametros::escolherFontes(fontes, {QStringLiteral("0-1"), QStringLiteral("X9")},
                                                              desconhecidas));
        QCOMPARE(desconhecidas, QStringList{QStringLiteral("X9")});
        QCOMPARE(vinculado(QStringLiteral("0-1")), QStringLiteral("N"));
        QCOMPARE(vinculado(QStringLiteral("01")), QStringLiteral("S"));
    }

    // A refused update halfway leaves every mark as it was.
    void recursosTudoOuNada()
    {
        // The trigger refuses any update of fonte 05, so salvarRecursos fails partway through its
        // updates.
        sql(QStringLiteral("CREATE EXCEPTION E_TESTE_FONTE 'Fonte recusada no teste'"));
        sql(QStringLiteral("CREATE TRIGGER TESTE_FONCODIGO FOR FONCODIGO BEFORE UPDATE AS BEGIN "
                           "IF (NEW.FONCODIGO = '05') THEN EXCEPTION E_TESTE_FONTE; END"));
        const QList<parametros::FonteRecurso> fontes = parametros::fontesDaEducacao(c());
        QStringList desconhecidas;
        // Choosing only 02 would set 02 to 'N' and 01 and 04 to 'S'. None of this may survive the
        // failure.
        const QList<bool> so02 = parametros::escolherFontes(fontes, {QStringLiteral("02")}, desconhecidas);
        QVERIFY_THROWS_EXCEPTION(fb::EngineError, parametros::salvarRecursos(c(), fontes, so02));
        // After the error no transaction is left open. 01, 02 and 04 keep the marks they had
        // before.
        QVERIFY(!c().inTransaction());
        QCOMPARE(vinculado(QStringLiteral("01")), QStringLiteral("N"));
        QCOMPARE(vinculado(QStringLiteral("02")), QStringLiteral("S"));
        QCOMPARE(vinculado(QStringLiteral("04")), QStringLiteral("N"));
    }

    void classificacao_data()
    {
        // antes is the starting state of ficha 105, cliques the sequence of clicks, and depois the
        // state expected after confirming.
        QTest::addColumn<QString>("antes");  // EDCRECHE/EDPREESCOLA of ficha 105 ("-" NULL)
        QTest::addColumn<QString>("cliques"); // C creche, P pré-escola
        QTest::addColumn<QString>("depois");
        // The first creche click on an unclassified ficha gives S/N and the second gives N/N. The
        // ficha then counts as classified, since neither mark is NULL.
        QTest::newRow("creche duas vezes: N/N, classificada") << "-/-" << "CC" << "N/N";
        QTest::newRow("creche numa não classificada") << "-/-" << "C" << "S/N";
        // Pre-school on a creche ficha sets pre-school and clears creche: S/N becomes N/S.
        QTest::newRow("pré-escola numa creche limpa a creche") << "S/N" << "P" << "N/S";
        QTest::newRow("pré-escola duas vezes") << "S/N" << "PP" << "N/N";
        QTest::newRow("creche numa creche") << "S/N" << "C" << "N/N";
    }
    void classificacao()
    {
        QFETCH(QString, antes);
        QFETCH(QString, cliques);
        QFETCH(QString, depois);
        // "-" becomes SQL NULL; any other value is quoted as a literal.
        auto valor = [](const QString &v) { return v == QLatin1String("-") ? QStringLiteral("NULL") : "'" + v + "'"; };
        sql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = %1, EDPREESCOLA = %2 WHERE FICHA = 105")
                .arg(valor(antes.section('/', 0, 0)), valor(antes.section('/', 1, 1))));
        EducacaoInfantil e(c());
        e.abrir();
        // The position of ficha 105 in the list, or -1 if it is not listed (as for 101 in
        // listaDeFichas).
        const int posicao = e.posicaoDaFicha(105);
        QVERIFY(posicao >= 0);
        // Only a ficha with both marks NULL counts as unclassified.
        QCOMPARE(e.naoClassificada(posicao), antes == QLatin1String("-/-"));
        for (const QChar clique : cliques)
            e.clicar(e.posicaoDaFicha(105), clique == QLatin1Char('C') ? EducacaoInfantil::Marca::Creche
                                                                    : EducacaoInfantil::Marca::PreEscola);
        // Clicks only change the in-memory list. The database keeps the old marks until
        // confirmar().
        QCOMPARE(marcas(105), antes); // nothing written before the confirmation
        QVERIFY(e.confirmar());
        QCOMPARE(marcas(105), depois);
        // After a successful confirmation the list is reloaded, has no pending changes and shows
        // ficha 105 as classified. No message box is shown.
        QVERIFY(!e.Q_FICHA.hasChanges()); // reloaded
        QVERIFY(!e.naoClassificada(e.posicaoDaFicha(105)));
        QVERIFY(m_mensagens.boxes().isEmpty());
    }

    void listaDeFichas()
    {
        // Clearing both marks of 106 and 162 makes them the only pending fichas in the list.
        sql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA IN (106, 162)"));
        EducacaoInfantil e(c());
        e.abrir();
        QStringList fichas;
        for (int i = 0; i < e.Q_FICHA.rowCount(); ++i)
            fichas.append(e.Q_FICHA.text(i, QStringLiteral("FICHA")));
        // Every 365 ficha of the listed kinds, by number; 361 and other kinds not.
        QCOMPARE(fichas.join(','), QStringLiteral("105,106,107,133,145,146,162,163"));
        QStringList pendentes;
        // naoClassificadas gives positions in list order, which are turned into ficha numbers
        // here.
        for (int p : e.naoClassificadas())
            pendentes.append(e.Q_FICHA.text(p, QStringLiteral("FICHA")));
        QCOMPARE(pendentes, (QStringList{"106", "162"}));
        QVERIFY(!e.Q_FICHA.text(0, QStringLiteral("PROGRAMA")).isEmpty());
        QVERIFY(!e.Q_FICHA.text(0, QStringLiteral("PROJ/ATIV.")).isEmpty());
        QCOMPARE(e.posicaoDaFicha(101), -1);
    }

    // One ficha refused by the database: nothing is written, the clicks stay pending.
    void confirmacaoRecusada()
    {
        // The trigger refuses any update of ficha 106, so the second of the three updates fails.
        sql(QStringLiteral("CREATE EXCEPTION E_TESTE_FICHA 'Ficha recusada no teste'"));
        sql(QStringLiteral("CREATE TRIGGER TESTE_DESDIS FOR DESDIS BEFORE UPDATE AS BEGIN "
                           "IF (NEW.FICHA = 106) THEN EXCEPTION E_TESTE_FICHA; END"));
        EducacaoInfantil e(c());
        e.abrir();
        e.clicar(e.posicaoDaFicha(105), EducacaoInfantil::Marca::PreEscola);
        e.clicar(e.posicaoDaFicha(106), EducacaoInfantil::Marca::Creche);
        e.clicar(e.posicaoDaFicha(107), EducacaoInfantil::Marca::PreEscola);
        // confirmar() returns false and leaves no open transaction. All three fichas keep their
        // stored marks, including 105, which was updated before the refusal.
        QVERIFY(!e.confirmar());
        QVERIFY(!c().inTransaction());
        QCOMPARE(marcas(105), QStringLiteral("S/N"));
        QCOMPARE(marcas(106), QStringLiteral("N/S"));
        QCOMPARE(marcas(107), QStringLiteral("S/N"));
        // The three clicks stay pending in Q_FICHA, so the same confirmation can be retried.
        QVERIFY(e.Q_FICHA.hasChanges());
        QCOMPARE(e.Q_FICHA.changes().size(), 3);
        QCOMPARE(e.Q_FICHA.text(e.posicaoDaFicha(106), QStringLiteral("EDCRECHE")), QStringLiteral("S"));
        // The refusal is worded by the database error translation.
        QCOMPARE(m_mensagens.boxes().size(), 1);
        QVERIFY2(m_mensagens.last().text.startsWith(QStringLiteral("Ocorreram Problemas...\r")),
                 qPrintable(m_mensagens.last().text));
        QVERIFY(m_mensagens.last().text.contains(QStringLiteral("Ficha recusada no teste")));

        // Once the database accepts, the same pending clicks are written.
        sql(QStringLiteral("DROP TRIGGER TESTE_DESDIS"));
        // With the trigger dropped, the same pending clicks are written. 105 and 107 go from S/N
        // to N/S and 106 from N/S to S/N.
        QVERIFY(e.confirmar());
        QCOMPARE(marcas(105), QStringLiteral("N/S"));
        QCOMPARE(marcas(106), QStringLiteral("S/N"));
        QCOMPARE(marcas(107), QStringLiteral("N/S"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TesteParametros)
#include "tst_parameters_parametros.moc"
