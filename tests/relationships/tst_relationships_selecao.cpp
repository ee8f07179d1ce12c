// The field picker's selection table: what a click on a group label lists
// for every kind of ficha, and which columns it changes.
#include "relationships/SelecaoCampos.h"

#include <QTest>

using namespace relacionamentos;

// Registers Pergunta with the meta-type system so it can be a QTest data column and be read back
// by QFETCH.
Q_DECLARE_METATYPE(relacionamentos::Pergunta)

namespace {

// -1: no answer given; otherwise the button's index.
std::optional<RespostaSubfuncao> respostaA(int i)
{
    // The index converts straight to the enum, so the rows' button numbers follow its order: 0 to
    // 3 give 361 to 364, 4 gives 365 and 5 cancels.
    return i < 0 ? std::nullopt : std::optional(RespostaSubfuncao(i));
}
std::optional<RespostaCreche> respostaB(int i)
{
    // Button 0 is Creche, 1 is Pré-Escola and 2 is Cancelar, as the rows below use them.
    return i < 0 ? std::nullopt : std::optional(RespostaCreche(i));
}
// -1: column untouched; 0 hidden; 1 shown.
std::optional<bool> coluna(int v)
{
    // Any value other than 1 that is not negative means hidden, so 0 gives false and 1 gives true.
    return v < 0 ? std::nullopt : std::optional(v == 1);
}

// The descriptions that sub-functions 366 and 367 filter on; consulta also reuses EJA as a
// description parameter.
const QString EJA = QStringLiteral("Educação de Jovens e Adultos");
const QString ESPECIAL = QStringLiteral("Educação Especial");

} // namespace

// Table-driven checks of selecionarCampos, plus one check of the SQL that consultaCampos builds
// from its conditions.
class TesteSelecao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the ficha (sub-function, kind, crèche mark), the answers given so far and the
    // expected outcome; empty strings are conditions left unset.
    void selecao_data()
    {
        QTest::addColumn<QString>("subfuncao");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("creche");
        // Button indexes for questions A and B, or -1 for no answer yet.
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<Pergunta>("pergunta");
        QTest::addColumn<bool>("cancelada");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("subfuncaoSiope");
        QTest::addColumn<QString>("crechePreescola");
        // Expected column changes, in the -1/0/1 code that coluna reads.
        QTest::addColumn<int>("colSubfuncao");
        QTest::addColumn<int>("colCreche");
        QTest::addColumn<int>("colExceto");
        // Expected new title of the crèche column, or empty when the title is left as it is.
        QTest::addColumn<QString>("tituloCreche");

        // One value serves both as "no answer" for a and b and as "untouched" for the column
        // fields.
        const int nada = -1;
        // No pending question; with cancelada false, selecao then expects the fields to be listed.
        const Pergunta fim = Pergunta::Nenhuma;
        // 366 and 367: by description, whatever the kind.
        QTest::newRow("366") << "366" << "NV" << "" << nada << nada << fim << false << EJA << "" << "" << 1 << nada
                             << nada << "";
        // The crèche mark and the EI kind do not matter here: the description alone filters, while
        // the crèche column is shown and the "exceto" column hidden.
        QTest::newRow("367") << "367" << "EI" << "S" << nada << nada << fim << false << ESPECIAL << "" << "" << 1 << 1
                             << 0 << "";

        // 368: question A, and B behind its "365".
        QTest::newRow("368 pergunta A") << "368" << "EF" << "" << nada << nada << Pergunta::Subfuncao << false << ""
                                        << "" << "" << nada << nada << nada << "";
        // Answer i lists sub-function 361 + i: for example i = 2 gives "363", and the sub-function
        // column is shown.
        for (int i = 0; i < 4; ++i) {
            const QString s = QString::number(361 + i);
            QTest::addRow("368 A=%s", qPrintable(s))
                << "368" << "EF" << "" << i << nada << fim << false << "" << s << "" << 1 << nada << nada << "";
        }
        // Answering 365 does not list yet; it leads on to question B.
        QTest::newRow("368 A=365 pergunta B") << "368" << "EF" << "" << 4 << nada << Pergunta::Creche << false << ""
                                              << "" << "" << nada << nada << nada << "";
        // In the 368 path the B answer decides, not the mark: the next row's mark "S" still gives
        // "P" for Pré-Escola.
        QTest::newRow("368 A=365 B=Creche") << "368" << "EF" << "" << 4 << 0 << fim << false << "" << "365" << "C"
                                            << 1 << nada << nada << "";
        QTest::newRow("368 A=365 B=Pré-Escola") << "368" << "EF" << "S" << 4 << 1 << fim << false << "" << "365"
                                                << "P" << 1 << nada << nada << "";
        // A cancel at either question skips the checks of conditions and columns, because listar()
        // is false.
        QTest::newRow("368 A=365 B=Cancelar") << "368" << "EF" << "" << 4 << 2 << fim << true << "" << "" << ""
                                              << nada << nada << nada << "";
        QTest::newRow("368 A=Cancelar") << "368" << "EF" << "" << 5 << nada << fim << true << "" << "" << "" << nada
                                        << nada << nada << "";

        // The fourteen sub-functions decided by the kind: any kind but NV
        // and EI lists the 361 fields at once.
        for (const char *s : {"121", "122", "123", "125", "126", "128", "131", "306", "331", "841", "842", "843",
                              "844", "846"})
            QTest::addRow("%s tipo EF: 361", s) << s << "EF" << "" << nada << nada << fim << false << "" << "361"
                                                << "" << nada << nada << nada << "";
        // FM behaves like EF, and its crèche mark is ignored.
        QTest::newRow("128 tipo FM: 361") << "128" << "FM" << "S" << nada << nada << fim << false << "" << "361" << ""
                                          << nada << nada << nada << "";
        // With NV, a sub-function that other kinds list at once asks question A instead.
        QTest::newRow("128 NV pergunta A") << "128" << "NV" << "" << nada << nada << Pergunta::Subfuncao << false
                                           << "" << "" << "" << nada << nada << nada << "";
        // Button 3 gives 364, as in the 368 loop.
        QTest::newRow("846 NV A=364") << "846" << "NV" << "" << 3 << nada << fim << false << "" << "364" << "" << 1
                                      << nada << nada << "";
        QTest::newRow("306 NV A=365 B=Creche") << "306" << "NV" << "" << 4 << 0 << fim << false << "" << "365" << "C"
                                               << 1 << nada << nada << "";
        // EI goes straight to question B, never A.
        QTest::newRow("128 EI pergunta B") << "128" << "EI" << "" << nada << nada << Pergunta::Creche << false << ""
                                           << "" << "" << nada << nada << nada << "";
        // With no A answer given, the B answer alone leads to 365.
        QTest::newRow("128 EI B=Pré-Escola") << "128" << "EI" << "" << nada << 1 << fim << false << "" << "365" << "P"
                                             << 1 << nada << nada << "";
        QTest::newRow("128 EI B=Cancelar") << "128" << "EI" << "" << nada << 2 << fim << true << "" << "" << "" << nada
                                           << nada << nada << "";

        // 365: the ficha's crèche mark decides, no question.
        QTest::newRow("365 creche") << "365" << "EI" << "S" << nada << nada << fim << false << "" << "365" << "C"
                                    << nada << 1 << nada << "CRECHE";
        // Mark "N" and an empty mark both give Pré-Escola; only "S" gives Creche.
        QTest::newRow("365 pré-escola") << "365" << "EI" << "N" << nada << nada << fim << false << "" << "365" << "P"
                                        << nada << 1 << nada << "PRE-ESCOLA";
        QTest::newRow("365 sem marca") << "365" << "NV" << "" << nada << nada << fim << false << "" << "365" << "P"
                                       << nada << 1 << nada << "PRE-ESCOLA";

        // Any other sub-function: its own fields.
        QTest::newRow("361") << "361" << "NV" << "" << nada << nada << fim << false << "" << "361" << "" << nada
                             << nada << nada << "";
        // A sub-function outside the rules above lists itself even under EI with mark "S", unlike
        // 128.
        QTest::newRow("364") << "364" << "EI" << "S" << nada << nada << fim << false << "" << "364" << "" << nada
                             << nada << nada << "";
        QTest::newRow("811") << "811" << "EI" << "" << nada << nada << fim << false << "" << "811" << "" << nada
                             << nada << nada << "";
    }

    // Runs each row for groups 1 and 9, showing that the group never changes the outcome and is
    // passed unchanged into the conditions.
    void selecao()
    {
        QFETCH(QString, subfuncao);
        QFETCH(QString, tipo);
        QFETCH(QString, creche);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(Pergunta, pergunta);
        QFETCH(bool, cancelada);
        QFETCH(QString, descricao);
        QFETCH(QString, subfuncaoSiope);
        QFETCH(QString, crechePreescola);
        QFETCH(int, colSubfuncao);
        QFETCH(int, colCreche);
        QFETCH(int, colExceto);
        QFETCH(QString, tituloCreche);

        for (const int grupo : {1, 9}) {
            // The ficha is given as {sub-function, mark, kind}, which is not the order of the data
            // columns.
            const SelecaoCampos s = selecionarCampos({subfuncao, creche, tipo}, grupo, respostaA(a), respostaB(b));
            QCOMPARE(s.pergunta, pergunta);
            QCOMPARE(s.cancelada, cancelada);
            // listar() holds exactly when no question is pending and nothing was cancelled.
            QCOMPARE(s.listar(), pergunta == Pergunta::Nenhuma && !cancelada);
            if (!s.listar())
                continue;
            // Always the clicked group.
            QCOMPARE(s.condicoes, (CondicoesCampos{grupo, descricao, subfuncaoSiope, crechePreescola}));
            QCOMPARE(s.colunas,
                     (MudancaColunas{coluna(colSubfuncao), coluna(colCreche), coluna(colExceto), tituloCreche}));
        }
    }

    // The values go in as parameters, never into the text.
    void consulta()
    {
        // Conditions are {group, description, SIOPE sub-function, crèche mark}; the empty
        // description and mark are left out of the WHERE clause.
        const ConsultaCampos todas = consultaCampos({3, {}, QStringLiteral("361"), {}});
        QCOMPARE(todas.sql, QStringLiteral("SELECT * FROM SIOPE_TIPO WHERE GRUPO = :GRUPO AND SUBFUNCAO = :SUBFUNCAO "
                                           "ORDER BY SIOPE_ID"));
        QCOMPARE(todas.parametros, (QVariantMap{{"GRUPO", 3}, {"SUBFUNCAO", "361"}}));

        // With all four conditions set, each adds a named parameter in that order.
        const ConsultaCampos creche = consultaCampos({2, EJA, QStringLiteral("365"), QStringLiteral("C")});
        QCOMPARE(creche.sql, QStringLiteral("SELECT * FROM SIOPE_TIPO WHERE GRUPO = :GRUPO AND DESCRICAO = :DESCRICAO "
                                            "AND SUBFUNCAO = :SUBFUNCAO AND CRECHE_PREESCOLA = :CRECHE_PREESCOLA "
                                            "ORDER BY SIOPE_ID"));
        // Only the two added values are checked, by key, since the map also holds GRUPO and
        // SUBFUNCAO.
        QCOMPARE(creche.parametros.value("DESCRICAO").toString(), EJA);
        QCOMPARE(creche.parametros.value("CRECHE_PREESCOLA").toString(), QStringLiteral("C"));
    }
};

// Runs under a core application, since these checks need no GUI.
QTEST_GUILESS_MAIN(TesteSelecao)
#include "tst_relationships_selecao.moc"
