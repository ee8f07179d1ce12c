// The expense-field relationship on a sample installation: the fichas the
// window lists, the fields the picker offers, and the save.
#include "desktop/ApoioDesktop.h"

#include "relationships/CamposSiope.h"
#include "relationships/GruposSiope.h"
#include "relationships/RelacionaSiope.h"

#include <QTest>

using namespace relacionamentos;

namespace {

// Collects each row's SIOPE_ID in the table's current row order, so the expected lists in the
// picker tests also check that order. A null SIOPE_ID becomes 0, because an invalid QVariant
// converts to 0.
QList<qint64> ids(const ds::Table &t)
{
    QList<qint64> r;
    for (int i = 0; i < t.rowCount(); ++i)
        r.append(t.value(i, QStringLiteral("SIOPE_ID")).toLongLong());
    return r;
}

// Returns the row position of the ficha, or -1 when it is not listed. The tests look the position
// up again after each edit instead of reusing an older index.
int linhaDaFicha(const ds::Table &t, int ficha)
{
    return t.find(QStringLiteral("FICHA"), ficha);
}

} // namespace

// Each case builds its own ApoioDesktop in init and drops it in cleanup, so every case starts from
// the sample data. Answers to the scripted messages are queued before the call that asks the
// question, and they are used in the order the questions come.
class TesteCampos : public QObject
{
    Q_OBJECT

    std::unique_ptr<ApoioDesktop> m_apoio;
    // Dereferences the installation's module. This is valid only between init and cleanup.
    Tdm &dm() { return *m_apoio->dm; }
    ui::ScriptedMessages &mensagens() { return m_apoio->mensagens; }

    // Reads the value stored in the database, not the in-memory grid. An invalid QVariant means
    // the stored column is NULL.
    QVariant siopeIdNoBanco(int ficha) { return m_apoio->siopeIdNoBanco(ficha); }

private Q_SLOTS:
    void init()
    {
        // Each case changes the database: an installation of its own.
        m_apoio = std::make_unique<ApoioDesktop>();
        // The connection must be open before any case calls dm().
        m_apoio->conectar();
    }
    // Destroying the installation here is what lets the next init start again from the unchanged
    // sample.
    void cleanup() { m_apoio.reset(); }

    // abrir returns the number of fichas loaded, and the status line repeats that same number.
    void fichasDoExercicio()
    {
        RelacionaSiope r(dm());
        // Function 12, not extra-budgetary: 44 of the sample's fichas.
        QCOMPARE(r.abrir(false), 44);
        QCOMPARE(r.status(), QStringLiteral("44 Registros Encontrados..."));
        // The period read covers all of 2017, from 1 January to 31 December.
        QCOMPARE(r.DATAINI(), QDate(2017, 1, 1));
        QCOMPARE(r.DATAFIM(), QDate(2017, 12, 31));
        const ds::Table &t = r.cdsRelaciona();
        QStringList campos;
        for (const ds::FieldDef &f : t.fields())
            campos << f.name;
        // The exact column order is checked, not only the set of names.
        QCOMPARE(campos, (QStringList{"SIOPE_ID", "FICHA", "CFPRO", "EMPRESA", "SUBFUNCAO", "CATEC", "NOME",
                                      "FONINDUSO", "FONCODIGO", "FONGRUPO", "FONCODIGODESC", "FONGRUPODESC",
                                      "CODIGO_APLICACAO", "VINCODIGONOME", "TIPO", "DOTAC", "CODLO", "FUNCAO",
                                      "EDCRECHE", "NOMEGRUPO", "DESCRICAOSIOPE", "SUBFUNCAOSIOPE"}));
        // Extra-budgetary (190) and other functions (180) stay out.
        QCOMPARE(linhaDaFicha(t, 190), -1);
        QCOMPARE(linhaDaFicha(t, 180), -1);
        // Ordered by the economic code.
        for (int i = 1; i < t.rowCount(); ++i)
            QVERIFY(t.text(i - 1, "CATEC") <= t.text(i, "CATEC"));

        // Ficha 147 is linked to field 14. The group name, the description and the SIOPE
        // subfunction come from that field, and the application code joins its two parts with a
        // hyphen, as in "260-061".
        const int fundeb = linhaDaFicha(t, 147);
        QCOMPARE(t.value(fundeb, "SIOPE_ID").toInt(), 14);
        QCOMPARE(t.text(fundeb, "NOMEGRUPO"), QStringLiteral("Despesas com FUNDEB"));
        QCOMPARE(t.text(fundeb, "DESCRICAOSIOPE"), QStringLiteral("Educação de Jovens e Adultos"));
        QCOMPARE(t.text(fundeb, "SUBFUNCAOSIOPE"), QStringLiteral("366"));
        QCOMPARE(t.text(fundeb, "CODIGO_APLICACAO"), QStringLiteral("260-061"));
        // A ficha with no field has invalid values in both SIOPE_ID and the joined columns, not
        // empty strings.
        const int semCampo = linhaDaFicha(t, 101);
        QVERIFY(!t.value(semCampo, "SIOPE_ID").isValid());
        QVERIFY(!t.value(semCampo, "NOMEGRUPO").isValid());
    }

    // abrir(true) keeps only the fichas of subfunctions 366, 367 and 368, which is 10 of them.
    // Opening again with false brings back all 44, so the filter does not stay set.
    void somente366DepoisTodas()
    {
        RelacionaSiope r(dm());
        QCOMPARE(r.abrir(true), 10);
        for (int i = 0; i < r.cdsRelaciona().rowCount(); ++i)
            QVERIFY(QStringList({"366", "367", "368"}).contains(r.cdsRelaciona().text(i, "SUBFUNCAO")));
        QCOMPARE(r.status(), QStringLiteral("10 Registros Encontrados..."));
        QCOMPARE(r.abrir(false), 44);
    }

    void grupoForaDaTabelaNaoTemNome()
    {
        dm().Conexao.execute(QStringLiteral(
            "INSERT INTO SIOPE_TIPO VALUES (99, 11, NULL, 'N', '361', 'Campo de outro grupo', '99')"));
        // Field 99 is in group 11, which has no group name. Ficha 101 is pointed at it directly in
        // the database before the window opens. The field's description still joins, but NOMEGRUPO
        // stays null.
        dm().Conexao.execute(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = 99 WHERE FICHA = 101"));
        RelacionaSiope r(dm());
        r.abrir(false);
        const int i = linhaDaFicha(r.cdsRelaciona(), 101);
        QVERIFY(!r.cdsRelaciona().value(i, "NOMEGRUPO").isValid());
        QCOMPARE(r.cdsRelaciona().text(i, "DESCRICAOSIOPE"), QStringLiteral("Campo de outro grupo"));
    }

    void definirCampoESalvar()
    {
        RelacionaSiope r(dm());
        r.abrir(false);
        const int i = linhaDaFicha(r.cdsRelaciona(), 101);
        // A field that SIOPE_TIPO does not have changes nothing.
        QVERIFY(!r.definirCampo(i, 999));
        QVERIFY(!r.pendentes());

        QVERIFY(r.definirCampo(i, 18));
        const int j = linhaDaFicha(r.cdsRelaciona(), 101);
        QCOMPARE(r.cdsRelaciona().text(j, "NOMEGRUPO"), QStringLiteral("PNAE"));
        QCOMPARE(r.cdsRelaciona().text(j, "DESCRICAOSIOPE"), QStringLiteral("Alimentação Escolar - Ensino Fundamental"));
        QCOMPARE(r.cdsRelaciona().text(j, "SUBFUNCAOSIOPE"), QStringLiteral("361"));
        QVERIFY(r.pendentes());
        QVERIFY(!siopeIdNoBanco(101).isValid());

        // A successful save shows SALVO exactly once, with the caption "Atenção" and an
        // Information icon. It clears the pending state and leaves no transaction open.
        QVERIFY(r.salvar());
        QCOMPARE(mensagens().texts(), QStringList{RelacionaSiope::SALVO});
        QCOMPARE(mensagens().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(mensagens().last().icon, ui::Icon::Information);
        QVERIFY(!r.pendentes());
        QCOMPARE(siopeIdNoBanco(101).toInt(), 18);
        QVERIFY(!dm().Conexao.inTransaction());

        // Clearing writes NULL.
        r.limparCampo(linhaDaFicha(r.cdsRelaciona(), 101));
        // limparCampo also nulls the joined columns, not only SIOPE_ID.
        QVERIFY(!r.cdsRelaciona().value(linhaDaFicha(r.cdsRelaciona(), 101), "DESCRICAOSIOPE").isValid());
        // The messages are cleared so that the next check sees only the close question.
        mensagens().clear();
        // Saved by the close question: no success message.
        mensagens().answer(ui::Button::Yes);
        // With Yes queued, the close question saves the pending changes without showing SALVO. It
        // returns true, meaning the window may close, and the cleared field is stored as NULL.
        QVERIFY(r.perguntarAntesDeFechar());
        QCOMPARE(mensagens().texts(), QStringList{RelacionaSiope::PERGUNTA});
        QCOMPARE(mensagens().last().buttons, (QList<ui::Button>{ui::Button::Yes, ui::Button::No}));
        QCOMPARE(mensagens().last().icon, ui::Icon::Question);
        QVERIFY(!siopeIdNoBanco(101).isValid());
    }

    void falhaDesfazTudoEMantemPendentes()
    {
        RelacionaSiope r(dm());
        r.abrir(false);
        QVERIFY(r.definirCampo(linhaDaFicha(r.cdsRelaciona(), 101), 1));
        QVERIFY(r.definirCampo(linhaDaFicha(r.cdsRelaciona(), 102), 25));
        // The second field disappears before the save: its row fails.
        dm().Conexao.execute(QStringLiteral("DELETE FROM SIOPE_TIPO WHERE SIOPE_ID = 25"));

        // The whole save is undone. Ficha 101's valid change is not stored either, only the one
        // error box is shown, and SALVO never appears.
        QVERIFY(!r.salvar());
        QVERIFY(!mensagens().texts().contains(RelacionaSiope::SALVO));
        QCOMPARE(mensagens().boxes().size(), 1);
        QVERIFY2(mensagens().last().text.contains(QStringLiteral("Erro de chave estrangeira")),
                 qPrintable(mensagens().last().text));
        // Nothing stored, both changes still pending.
        QVERIFY(!siopeIdNoBanco(101).isValid());
        QVERIFY(!siopeIdNoBanco(102).isValid());
        // Both edits stay in the change log, so the user can correct them and save again.
        QCOMPARE(r.cdsRelaciona().changes().size(), 2);
        QVERIFY(!dm().Conexao.inTransaction());

        // Answering Yes at the close with a failing save keeps the window.
        mensagens().clear();
        mensagens().answer(ui::Button::Yes);
        // Yes with a save that fails returns false, so the window stays open.
        QVERIFY(!r.perguntarAntesDeFechar());
        // No: closes and stores nothing.
        mensagens().answer(ui::Button::No);
        // No closes the window without saving: it returns true and nothing is stored.
        QVERIFY(r.perguntarAntesDeFechar());
        QVERIFY(!siopeIdNoBanco(101).isValid());
    }

    // limparTodos clears only the rows the filter shows, so sorting by FICHA beforehand does not
    // change the 10 edits. Ficha 104 keeps field 2 after the save, which places it outside the ten
    // shown.
    void limparTodosSoAsLinhasMostradas()
    {
        RelacionaSiope r(dm());
        r.abrir(true);
        r.ordenarPor(QStringLiteral("FICHA"));
        r.limparTodos();
        QCOMPARE(r.cdsRelaciona().changes().size(), 10);
        for (int i = 0; i < r.cdsRelaciona().rowCount(); ++i)
            QVERIFY(!r.cdsRelaciona().value(i, "SIOPE_ID").isValid());
        QVERIFY(r.salvar());
        QVERIFY(!siopeIdNoBanco(109).isValid());
        QCOMPARE(siopeIdNoBanco(104).toInt(), 2);
    }

    // For subfunction 365, the creche mark "S" gives the CRECHE title. "N" or an empty mark gives
    // PRE-ESCOLA. Each mark and group pair lists one field.
    void creche365_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QList<qint64>>("campos");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("creche, grupo 1") << "S" << 1 << QList<qint64>{3} << "CRECHE";
        QTest::newRow("creche, grupo 2") << "S" << 2 << QList<qint64>{12} << "CRECHE";
        QTest::newRow("pré-escola, grupo 1") << "N" << 1 << QList<qint64>{4} << "PRE-ESCOLA";
        QTest::newRow("sem marca, grupo 2") << "" << 2 << QList<qint64>{13} << "PRE-ESCOLA";
    }

    void creche365()
    {
        QFETCH(QString, marca);
        QFETCH(int, grupo);
        QFETCH(QList<qint64>, campos);
        QFETCH(QString, titulo);
        // The constructor takes the subfunction, the creche mark and the type, in that order.
        CamposSiope c(dm(), {QStringLiteral("365"), marca, QStringLiteral("EI")});
        QVERIFY(c.clicarGrupo(grupo));
        QCOMPARE(ids(c.campos()), campos);
        QVERIFY(c.colunas().crechePreescola);
        QCOMPARE(c.colunas().tituloCreche, titulo);
        // After a successful click, the status line is the label of the group that was clicked.
        QCOMPARE(c.status(), rotuloGrupo(grupo));
        QVERIFY(mensagens().choices().isEmpty());
    }

    // For subfunction 128, type EI asks creche or pré-escola. NV asks for the subfunction first,
    // and after "365" it also asks the creche question. Any other type, such as EF, asks nothing
    // and lists the fields of 361.
    void perguntasDo128_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<QList<qint64>>("campos");
        const QString a = CamposSiope::PERGUNTA_SUBFUNCAO;
        const QString b = CamposSiope::PERGUNTA_CRECHE;
        QTest::newRow("EI: creche ou pré-escola") << "EI" << QStringList{"Creche"} << QStringList{b} << QList<qint64>{3};
        QTest::newRow("NV: a subfunção") << "NV" << QStringList{"361"} << QStringList{a} << QList<qint64>{1, 2, 8, 9, 10};
        QTest::newRow("NV: 365, depois pré-escola")
            << "NV" << QStringList{"365", "Pré-Escola"} << QStringList{a, b} << QList<qint64>{4};
        QTest::newRow("outro tipo: 361 direto") << "EF" << QStringList{} << QStringList{} << QList<qint64>{1, 2, 8, 9, 10};
    }

    void perguntasDo128()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, respostas);
        QFETCH(QStringList, perguntas);
        QFETCH(QList<qint64>, campos);
        // All the answers are queued before the window is built and clicked, and they are used in
        // order.
        for (const QString &r : respostas)
            mensagens().answerChoice(r);
        CamposSiope c(dm(), {QStringLiteral("128"), QString(), tipo});
        QVERIFY(c.clicarGrupo(1));
        QStringList feitas;
        for (const ui::Choice &p : mensagens().choices())
            feitas << p.text;
        QCOMPARE(feitas, perguntas);
        QCOMPARE(ids(c.campos()), campos);
        // Whenever a question was asked, its caption is "Atenção" and the picker shows the SIOPE
        // subfunction column.
        if (!perguntas.isEmpty()) {
            QCOMPARE(mensagens().choices().first().caption, QStringLiteral("Atenção"));
            QVERIFY(c.colunas().subfuncaoSiope);
        }
        // NV offers the five subfunctions from 361 to 365, plus "Cancelar".
        if (tipo == QLatin1String("NV"))
            QCOMPARE(mensagens().choices().first().options,
                     (QStringList{"361", "362", "363", "364", "365", "Cancelar"}));
        if (tipo == QLatin1String("EI"))
            QCOMPARE(mensagens().choices().first().options, (QStringList{"Creche", "Pré-Escola", "Cancelar"}));
    }

    void cancelarDepoisOutroGrupo()
    {
        CamposSiope c(dm(), {QStringLiteral("368"), QString(), QStringLiteral("NV")});
        // Before any list is loaded, campoEscolhido returns 0.
        QCOMPARE(c.campoEscolhido(0), 0); // nothing before a click
        mensagens().answerChoice(QStringLiteral("361"));
        QVERIFY(c.clicarGrupo(1));
        QCOMPARE(ids(c.campos()), (QList<qint64>{1, 2, 8, 9, 10}));

        // Cancelled: the list and the status line stay as they were.
        mensagens().answerChoice(QStringLiteral("Cancelar"));
        // Answering "Cancelar" makes clicarGrupo return false and keeps the previous list and
        // status line.
        QVERIFY(!c.clicarGrupo(2));
        QCOMPARE(ids(c.campos()), (QList<qint64>{1, 2, 8, 9, 10}));
        QCOMPARE(c.status(), rotuloGrupo(1));

        mensagens().answerChoice(QStringLiteral("361"));
        QVERIFY(c.clicarGrupo(2));
        QCOMPARE(ids(c.campos()), (QList<qint64>{11, 17}));
        QCOMPARE(c.status(), rotuloGrupo(2));
        // campoEscolhido(0) is the field id at list position 0, which is 11 here.
        QCOMPARE(c.campoEscolhido(0), 11);

        // An empty list offers nothing.
        mensagens().answerChoice(QStringLiteral("363"));
        // An empty list still counts as a successful click. With no row at position 0,
        // campoEscolhido gives 0.
        QVERIFY(c.clicarGrupo(3));
        QCOMPARE(c.campos().rowCount(), 0);
        QCOMPARE(c.campoEscolhido(0), 0);
    }

    void descricaoComAcentos_data()
    {
        QTest::addColumn<QString>("subfuncao");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QList<qint64>>("campos");
        QTest::newRow("366, grupo 1") << "366" << 1 << QList<qint64>{5};
        QTest::newRow("366, grupo 9") << "366" << 9 << QList<qint64>{21};
        // Field 99 (planted below) says more than "Educação de Jovens e Adultos": not listed.
        QTest::newRow("366, convênios: outra descrição") << "366" << 6 << QList<qint64>{20};
        QTest::newRow("367, grupo 2") << "367" << 2 << QList<qint64>{15};
    }

    void descricaoComAcentos()
    {
        QFETCH(QString, subfuncao);
        QFETCH(int, grupo);
        QFETCH(QList<qint64>, campos);
        // Field 99 is planted in group 6 for 366 with a longer description, then deleted right
        // after the click. The later comparison therefore expects the rows that were read at the
        // moment of the click.
        dm().Conexao.execute(QStringLiteral("INSERT INTO SIOPE_TIPO VALUES (99, 6, NULL, 'N', '366', "
                                            "'Convênios - Educação de Jovens e Adultos', '1199')"));
        CamposSiope c(dm(), {subfuncao, QString(), QStringLiteral("NV")});
        QVERIFY(c.clicarGrupo(grupo));
        dm().Conexao.execute(QStringLiteral("DELETE FROM SIOPE_TIPO WHERE SIOPE_ID = 99"));
        QCOMPARE(ids(c.campos()), campos);
        QVERIFY(c.colunas().subfuncaoSiope);
    }
};

QTEST_GUILESS_MAIN(TesteCampos)
#include "tst_relationships_campos.moc"
