// The expense-field relationship window, its field picker and its help,
// driven offscreen as the accountant uses them; and generation opening the
// window for an unrelated 366 ficha.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/CamposJanela.h"
#include "desktop/GerarBimestral.h"
#include "desktop/GradeRelacao.h"
#include "desktop/HelpJanela.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/QtMessages.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "relationships/GruposSiope.h"
#include "relationships/RelacionaSiope.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using Resultado = geracao::GeracaoBimestral::Resultado;
using relacionamentos::RelacionaSiope;

namespace {

// Returns the row of the relationship table whose FICHA equals `ficha`; callers treat a negative
// row as not found.
int linhaDaFicha(TFRelacionaSIOPE &w, int ficha)
{
    return w.dados().cdsRelaciona().find(QStringLiteral("FICHA"), ficha);
}

void irParaFicha(TFRelacionaSIOPE &w, int ficha)
{
    const int linha = linhaDaFicha(w, ficha);
    QVERIFY(linha >= 0);
    // Column 1 is FICHA (column 0 is "CAMPO SIOPE [F2]"), so this selects the ficha's row the way
    // a click on its number would, and later keystrokes act on that row.
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(linha, 1));
}

// Reads SIOPE_ID from the window's in-memory table, not from the database. After a pick it holds
// the new field while siopeIdNoBanco still returns the stored one, until "&Salvar".
QVariant campoDaFicha(TFRelacionaSIOPE &w, int ficha)
{
    return w.dados().cdsRelaciona().value(linhaDaFicha(w, ficha), QStringLiteral("SIOPE_ID"));
}

QStringList titulos(const QTableView *grade)
{
    // Collects the model's horizontal header texts in column order. Columns hidden in the view are
    // still listed, because hiding belongs to the view and not to the model.
    QStringList t;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        t << grade->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return t;
}

// F2 on the grid, with the picker driven by `escolha` (it closes the picker).
void f2(TFRelacionaSIOPE &w, std::function<void(TFCampos *)> escolha)
{
    // Stays false if F2 opened no picker, so the QVERIFY below catches a key press that did
    // nothing.
    bool agiu = false;
    // The handler is registered before the key press because the picker is modal: keyClick only
    // returns after `escolha` has closed it.
    quandoModal<TFCampos>([&](TFCampos *c) {
        agiu = true;
        escolha(c);
    });
    QTest::keyClick(w.DBGrid1, Qt::Key_F2);
    QVERIFY(agiu);
}

QList<qint64> idsDoPicker(TFCampos *c)
{
    // Makes each row current in turn and reads campoEscolhido, so every id is what OK would store
    // for that row. For sub-function 366 and group 2 this yields {14}.
    QList<qint64> ids;
    for (int i = 0; i < c->DBGrid1->model()->rowCount(); ++i) {
        c->DBGrid1->setCurrentIndex(c->DBGrid1->model()->index(i, 0));
        ids << c->campoEscolhido();
    }
    // Puts the current row back on row 0, so a following OK or colour check sees the first field
    // and not the last one visited.
    if (!ids.isEmpty())
        c->DBGrid1->setCurrentIndex(c->DBGrid1->model()->index(0, 0));
    return ids;
}

} // namespace

// Drives the relationship window, the picker, help and generation through the scripted message
// port, which takes queued answers and records every box shown.
class TesteCamposJanela : public QObject
{
    Q_OBJECT

    std::unique_ptr<ApoioDesktop> m_apoio;
    Tdm &dm() { return *m_apoio->dm; }
    ui::ScriptedMessages &mensagens() { return m_apoio->mensagens; }

    QVariant siopeIdNoBanco(int ficha) { return m_apoio->siopeIdNoBanco(ficha); }

private Q_SLOTS:
    void init()
    {
        // Each test slot starts from a new connected ApoioDesktop, released in cleanup.
        m_apoio = std::make_unique<ApoioDesktop>();
        m_apoio->conectar();
        dm().est = QStringLiteral("SP");
    }
    void cleanup() { m_apoio.reset(); }

    void menuPerguntaF2PickerSalvar()
    {
        // Clears ficha 147's stored field, so the window opens with that row unrelated.
        dm().Conexao.execute(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 147"));
        TfrmPrincipalSIOPE2017 principal(dm(), QStringLiteral("JOAO"));
        principal.show();
        // Opens the generation window first, so the test can check that the relationship window
        // takes its place.
        principal.spGera->click();

        // The answer is queued before the menu fires, because the menu asks a question before it
        // opens the window.
        mensagens().answer(ui::Button::Yes);
        principal.este1->trigger();
        // The question offered No as its default, although Yes was the scripted answer.
        QCOMPARE(mensagens().boxes().first().defaultButton, ui::Button::No);
        // The relationship window replaced the generation window.
        QVERIFY(principal.frmGerarBimestral.isNull());
        QVERIFY(principal.FRelacionaSIOPE);
        TFRelacionaSIOPE &w = *principal.FRelacionaSIOPE;
        QCOMPARE(principal.quantidadeDeFilhos(), 1);
        QCOMPARE(principal.filhoAtivo(), &w);
        QVERIFY(principal.mdiArea->subWindowList().first()->isMaximized());

        QCOMPARE(w.windowTitle(), QStringLiteral("(TAVU - SIOPE)"));
        QCOMPARE(w.lblTitulo->text(), QStringLiteral("Relacionamento dos Campos do SIOPE [DESPESA]"));
        QCOMPARE(w.lblDica->text(), QStringLiteral("F2 - Parametrizar com o SIOPE"));
        QCOMPARE(w.status(), QStringLiteral("44 Registros Encontrados..."));
        QCOMPARE(titulos(w.DBGrid1),
                 (QStringList{"CAMPO SIOPE [F2]", "FICHA", "FUNCIONAL", "ENTIDADE", "SUBFUNÇÃO", "CÓDIGO",
                              "DESCRIÇÃO", "IDUSO", "FONTE CÓDIGO", "FONTE GRUPO", "FONTE DE RECURSO(CÓD)",
                              "FONTE DE RECURSO(GRUPO)", "CODIGO APLICAÇÂO", "DESCRIÇÃO VINCULO", "TIPO", "DOTAÇÃO",
                              "CODLO"}));
        QCOMPARE(w.BntExportar->text(), QStringLiteral("&Exportar\nRelacionamento"));
        QCOMPARE(w.BntImportar->text(), QStringLiteral("&Importar\nRelacionamento"));
        QCOMPARE(w.BitSalvar->text(), QStringLiteral("&Salvar"));
        QCOMPARE(w.BitFechar->text(), QStringLiteral("&Fechar"));

        irParaFicha(w, 147);
        const int linha = linhaDaFicha(w, 147);
        // An unrelated ficha paints its first cell in the "no relation" colour.
        QCOMPARE(w.modelo()->fundo(linha, 0), desktop::coresGrade::SemRelacao);
        QVERIFY(w.lblNomeGrupo->text().isEmpty());

        // F2: the picker with the ficha's sub-function 366.
        f2(w, [&](TFCampos *c) {
            QCOMPARE(c->subFuncao, QStringLiteral("366"));
            QCOMPARE(c->TIPO, QStringLiteral("FM"));
            QCOMPARE(c->pNome->text(), QStringLiteral("Listagem dos Campos do SIOPE"));
            QCOMPARE(c->lblGrupos.size(), 10);
            QCOMPARE(c->lblGrupos.at(8)->text(),
                     QStringLiteral("9 -  Vinculadas a Contribuição Social do Salário - Educação"));
            QCOMPARE(c->DBGrid1->model()->rowCount(), 0);
            QVERIFY(c->DBGrid1->isColumnHidden(TFCampos::ColSubfuncao));
            QVERIFY(c->DBGrid1->isColumnHidden(TFCampos::ColCreche));
            QVERIFY(!c->DBGrid1->isColumnHidden(TFCampos::ColExcetoFundeb));
            QCOMPARE(titulos(c->DBGrid1), (QStringList{"DESCRICAO", "EXCETO FUNDEB", "SUBFUNCAO SIOPE",
                                                       "CRECHE(C) ou PRE-ESCOLA(P)"}));
            // lblGrupos is 0-based while the group numbers in the label texts start at 1. Index 1
            // is group "2 - Despesas com FUNDEB" and index 8 is group 9.
            QTest::mouseClick(c->lblGrupos.at(1), Qt::LeftButton);
            QCOMPARE(c->lblStatus->text(), QStringLiteral("2 - Despesas com FUNDEB"));
            QCOMPARE(idsDoPicker(c), QList<qint64>{14});
            // The sub-function column hidden when the picker opened is shown once a group has been
            // listed.
            QVERIFY(!c->DBGrid1->isColumnHidden(TFCampos::ColSubfuncao));
            // The current field is orange and bold.
            auto *m = static_cast<desktop::ModeloGradeRelacao *>(c->DBGrid1->model());
            QCOMPARE(m->fundo(0, 0), desktop::coresGrade::LinhaAtual);
            QVERIFY(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold());
            QTest::mouseClick(c->BitOK, Qt::LeftButton);
        });
        // The pick changes only the in-memory row: 14 here, while the database still holds nothing
        // (checked a few lines below).
        QCOMPARE(campoDaFicha(w, 147).toInt(), 14);
        QCOMPARE(w.linhaAtual(), linhaDaFicha(w, 147));
        QCOMPARE(w.lblNomeGrupo->text(), QStringLiteral("Despesas com FUNDEB"));
        QCOMPARE(w.lblDescricaoSiope->text(), QStringLiteral("Educação de Jovens e Adultos"));
        QCOMPARE(w.lblSubfuncaoSiope->text(), QStringLiteral("366"));
        // Related now: the first cell keeps its row colour, the others are orange.
        const int agora = w.linhaAtual();
        // Rows alternate by index: an even index takes LinhaImpar and an odd one LinhaPar, so row
        // 0 is the "odd" first line. Row 4, for example, gets LinhaImpar.
        const QColor linhaPropria = agora % 2 == 0 ? desktop::coresGrade::LinhaImpar : desktop::coresGrade::LinhaPar;
        QCOMPARE(w.modelo()->fundo(agora, 0), linhaPropria);
        QCOMPARE(w.modelo()->fundo(agora, 3), desktop::coresGrade::LinhaAtual);
        QVERIFY(!siopeIdNoBanco(147).isValid());

        mensagens().clear();
        QTest::mouseClick(w.BitSalvar, Qt::LeftButton);
        // Saving shows only the SALVO message, writes 14 to the database and moves the current row
        // back to 0.
        QCOMPARE(mensagens().texts(), QStringList{RelacionaSiope::SALVO});
        QCOMPARE(siopeIdNoBanco(147).toInt(), 14);
        QCOMPARE(w.linhaAtual(), 0);

        // Nothing pending: "&Fechar" closes through FECHA_FORM, no question.
        mensagens().clear();
        QTest::mouseClick(w.BitFechar, Qt::LeftButton);
        // Runs pending deferred deletions, so the window closed by "&Fechar" is really destroyed
        // before FRelacionaSIOPE is checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(mensagens().boxes().isEmpty());
        QVERIFY(principal.FRelacionaSIOPE.isNull());
        QCOMPARE(principal.quantidadeDeFilhos(), 0);
    }

    void perguntaCanceladaDepoisDuploClique()
    {
        TFRelacionaSIOPE w(dm());
        w.show();
        // Ficha 111 has sub-function 368. Group 1 then asks which SIOPE sub-function to list
        // instead of using the ficha's own.
        irParaFicha(w, 111); // 368, NV
        f2(w, [&](TFCampos *c) {
            // First answer "Cancelar": the list stays empty and the status label blank. The second
            // answer, "361", lists fields 1, 2, 8, 9 and 10.
            mensagens().answerChoice(QStringLiteral("Cancelar"));
            QTest::mouseClick(c->lblGrupos.at(0), Qt::LeftButton);
            QCOMPARE(c->DBGrid1->model()->rowCount(), 0);
            QVERIFY(c->lblStatus->text().isEmpty());
            mensagens().answerChoice(QStringLiteral("361"));
            QTest::mouseClick(c->lblGrupos.at(0), Qt::LeftButton);
            QCOMPARE(idsDoPicker(c), (QList<qint64>{1, 2, 8, 9, 10}));
            const QRect segunda = c->DBGrid1->visualRect(c->DBGrid1->model()->index(1, 0));
            // A single click makes row 1 (field 2) current. The double-click then picks it and
            // closes the picker, which is why 2 ends up in the ficha.
            QTest::mouseClick(c->DBGrid1->viewport(), Qt::LeftButton, {}, segunda.center());
            QTest::mouseDClick(c->DBGrid1->viewport(), Qt::LeftButton, {}, segunda.center());
        });
        // Two choices were asked, one for each click on group 1.
        QCOMPARE(mensagens().choices().size(), 2);
        QCOMPARE(mensagens().choices().first().text, QStringLiteral("Qual SubFunção do SIOPE deseja utilizar?"));
        QCOMPARE(campoDaFicha(w, 111).toInt(), 2);
        QCOMPARE(w.lblDescricaoSiope->text(), QStringLiteral("Ensino Fundamental - Transporte Escolar"));
    }

    void okSemEscolhaEVoltarNaoMudam()
    {
        TFRelacionaSIOPE w(dm());
        w.show();
        irParaFicha(w, 109);
        // OK before any group was clicked.
        f2(w, [](TFCampos *c) { QTest::mouseClick(c->BitOK, Qt::LeftButton); });
        QCOMPARE(campoDaFicha(w, 109).toInt(), 5);
        // OK on an empty list (group 3 has no field for 366).
        f2(w, [](TFCampos *c) {
            // Group 3 has no field for 366, so OK on the empty list changes nothing.
            QTest::mouseClick(c->lblGrupos.at(2), Qt::LeftButton);
            QCOMPARE(c->DBGrid1->model()->rowCount(), 0);
            QTest::mouseClick(c->BitOK, Qt::LeftButton);
        });
        // "&Voltar" after choosing.
        f2(w, [](TFCampos *c) {
            QTest::mouseClick(c->lblGrupos.at(8), Qt::LeftButton);
            QCOMPARE(idsDoPicker(c), QList<qint64>{21});
            // "&Voltar" drops the field 21 just listed.
            QTest::mouseClick(c->BitVoltar, Qt::LeftButton);
        });
        QCOMPARE(campoDaFicha(w, 109).toInt(), 5);
        // None of the three picker runs left a change pending.
        QVERIFY(!w.dados().pendentes());
    }

    void ajudaDoPicker()
    {
        TFRelacionaSIOPE w(dm());
        w.show();
        irParaFicha(w, 109);
        f2(w, [](TFCampos *c) {
            // Help is modal over the modal picker, so its handler is registered from inside the
            // picker's handler, before the click that opens it.
            quandoModal<TfrmHelp>([](TfrmHelp *ajuda) {
                QCOMPARE(ajuda->size(), QSize(438, 638));
                QCOMPARE(ajuda->Label1->text(),
                         QStringLiteral("Relacione a ficha de despesa da subfunção do tipo 36X de acordo com a sua "
                                        "área \ndentro do SIOPE.\n\nOBS: Caso a ficha não seja relacionada, ela será "
                                        "unificada dentro do campo principal, \nna figura acima, por exemplo, ficará "
                                        "dentro do campo \nENSINO FUNDAMENTAL - EXCETO FUNDEB."));
                QCOMPARE(ajuda->Label1->font().family(), QStringLiteral("Tahoma"));
                QVERIFY(!ajuda->Image1->pixmap().isNull());
                QVERIFY(!(ajuda->windowFlags() & Qt::WindowMaximizeButtonHint));
                QVERIFY(!(ajuda->windowFlags() & Qt::WindowMinimizeButtonHint));
                ajuda->close();
            });
            QTest::mouseClick(c->BitHelp, Qt::LeftButton);
            // The picker must be closed here for f2 to return. reject closes it without choosing.
            c->reject();
        });
    }

    void tituloReordenaELimpar()
    {
        TFRelacionaSIOPE w(dm());
        w.show();
        irParaFicha(w, 120);
        // Clicks 5 px inside the FICHA header section. The table is re-sorted by FICHA (101 first,
        // 167 last) and the current row goes back to 0.
        QTest::mouseClick(w.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(w.DBGrid1->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        QCOMPARE(w.linhaAtual(), 0);
        const ds::Table &t = w.dados().cdsRelaciona();
        QCOMPARE(t.text(0, "FICHA"), QStringLiteral("101"));
        QCOMPARE(t.text(t.rowCount() - 1, "FICHA"), QStringLiteral("167"));

        irParaFicha(w, 109);
        // Clears only the current row's field and records exactly one change.
        w.LimparCampo1->trigger();
        QVERIFY(!campoDaFicha(w, 109).isValid());
        QVERIFY(w.lblNomeGrupo->text().isEmpty());
        QCOMPARE(t.changes().size(), 1);
        // Clears every row at once: all first cells lose their relation colour, and grid updates
        // are enabled again afterwards.
        w.LimparTodos1->trigger();
        QCOMPARE(w.linhaAtual(), 0);
        for (int i = 0; i < t.rowCount(); ++i)
            QCOMPARE(w.modelo()->fundo(i, 0), desktop::coresGrade::SemRelacao);
        QVERIFY(w.DBGrid1->updatesEnabled());
    }

    void fecharComPendentes()
    {
        TfrmPrincipalSIOPE2017 principal(dm(), QStringLiteral("JOAO"));
        principal.show();
        // Yes to the question the menu asks before opening the window.
        mensagens().answer(ui::Button::Yes);
        principal.este1->trigger();
        TFRelacionaSIOPE *w = principal.FRelacionaSIOPE;
        QVERIFY(w);
        irParaFicha(*w, 109);
        // Leaves a change pending, so closing must ask PERGUNTA.
        w->LimparCampo1->trigger();

        // "&Fechar", No: closed, nothing stored.
        mensagens().clear();
        // No to PERGUNTA closes the window and discards the change: the stored field stays 5.
        mensagens().answer(ui::Button::No);
        QTest::mouseClick(w->BitFechar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(mensagens().texts(), QStringList{RelacionaSiope::PERGUNTA});
        QCOMPARE(mensagens().last().icon, ui::Icon::Question);
        QCOMPARE(principal.quantidadeDeFilhos(), 0);
        QCOMPARE(siopeIdNoBanco(109).toInt(), 5);

        // "Sair" with changes pending asks too; Yes saves without the success box.
        mensagens().answer(ui::Button::Yes);
        principal.este1->trigger();
        w = principal.FRelacionaSIOPE;
        irParaFicha(*w, 109);
        w->LimparCampo1->trigger();
        mensagens().clear();
        mensagens().answer(ui::Button::Yes);
        // "Sair" with changes pending asks the same question. Yes saves without the SALVO box: the
        // stored field becomes null, and the main window stays open.
        principal.SpeedButton1->click();
        QCOMPARE(mensagens().texts(), QStringList{RelacionaSiope::PERGUNTA});
        QCOMPARE(principal.quantidadeDeFilhos(), 0);
        QVERIFY(!siopeIdNoBanco(109).isValid());
        QVERIFY(principal.isVisible());

        // Yes, but the save fails: the window stays with its changes, and
        // "GERAR SIOPE" does not replace it.
        dm().Conexao.execute(QStringLiteral("INSERT INTO SIOPE_TIPO VALUES (99, 6, NULL, 'N', '366', "
                                            "'Educação de Jovens e Adultos', '1199')"));
        mensagens().answer(ui::Button::Yes);
        principal.este1->trigger();
        w = principal.FRelacionaSIOPE;
        QVERIFY(w->dados().definirCampo(linhaDaFicha(*w, 109), 99));
        dm().Conexao.execute(QStringLiteral("DELETE FROM SIOPE_TIPO WHERE SIOPE_ID = 99"));
        mensagens().clear();
        mensagens().answer(ui::Button::Yes);
        // Yes to PERGUNTA, but the save fails: the window stays active with its changes, and
        // generation is not opened.
        principal.spGera->click();
        QCOMPARE(mensagens().texts().first(), RelacionaSiope::PERGUNTA);
        QVERIFY(mensagens().last().text.contains(QStringLiteral("Erro de chave estrangeira")));
        QCOMPARE(principal.filhoAtivo(), w);
        QVERIFY(principal.frmGerarBimestral.isNull());
        QVERIFY(w->dados().pendentes());
    }

    // The desktop's box for the picker's questions: the buttons in order,
    // the first as default, Esc as the cancel option.
    void perguntaComBotoesProprios_data()
    {
        QTest::addColumn<QString>("clicar"); // empty: Esc
        QTest::addColumn<int>("resposta");
        // "363" is index 2 of the options.
        QTest::newRow("363") << "363" << 2;
        QTest::newRow("Cancelar") << "Cancelar" << 5;
        // Esc returns 5, the cancel index passed to choose, the same as clicking "Cancelar".
        QTest::newRow("Esc") << "" << 5;
    }

    void perguntaComBotoesProprios()
    {
        QFETCH(QString, clicar);
        QFETCH(int, resposta);
        // The real Qt message port, not the scripted one, so an actual QMessageBox appears.
        desktop::QtMessages caixas;
        const QStringList opcoes{"361", "362", "363", "364", "365", "Cancelar"};
        QStringList vistos;
        QString padrao;
        quandoModal<QMessageBox>([&](QMessageBox *caixa) {
            for (QAbstractButton *b : caixa->buttons())
                vistos << b->text();
            padrao = caixa->defaultButton() ? caixa->defaultButton()->text() : QString();
            if (clicar.isEmpty()) {
                QTest::keyClick(caixa, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : caixa->buttons())
                if (b->text() == clicar)
                    b->click();
        });
        // Title, text, icon, the six options, 0 as default index and 5 as cancel index.
        const int i = caixas.choose({QStringLiteral("Atenção"), QStringLiteral("Qual SubFunção do SIOPE deseja utilizar?"),
                                     ui::Icon::Question, opcoes, 0, 5});
        QCOMPARE(i, resposta);
        // Both lists are sorted, so only the set of button texts is compared, not the order the
        // box lays them out in.
        vistos.sort();
        QStringList esperados = opcoes;
        esperados.sort();
        QCOMPARE(vistos, esperados);
        QCOMPARE(padrao, QStringLiteral("361"));
    }

    // The check of sub-functions 366 to 368 opens the window with only those
    // fichas; related and saved there, the next run goes on and the ficha's
    // amounts land in the line of its field.
    void geracaoAbreJanelaFiltradaEPara()
    {
        desktop::QtWindows janelas;
        // The real window port is installed, so the generation run can open the relationship
        // window as a modal window.
        ui::installPorts({&mensagens(), &janelas, &m_apoio->espera});
        // Ficha 109 (sub-function 366) becomes unrelated, which makes generation stop and ask for
        // the relationship.
        dm().Conexao.execute(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 109"));

        TfrmGerarBimestral g(dm());
        g.show();
        const QString saida = m_apoio->pasta.file(QStringLiteral("siope.csv"));
        g.cboReferencia->setCurrentIndex(1);
        g.edCaminho->setText(saida);
        // With revenue unchecked, the run covers expenses only.
        g.chReceitas->setChecked(false);

        bool abriu = false;
        quandoModal<TFRelacionaSIOPE>([&](TFRelacionaSIOPE *w) {
            abriu = true;
            QVERIFY(w->isWindow());
            // Only the 10 fichas of sub-functions 366 to 368 are loaded, against 44 from the menu.
            QCOMPARE(w->status(), QStringLiteral("10 Registros Encontrados..."));
            QVERIFY(!w->erro_366);
            const ds::Table &t = w->dados().cdsRelaciona();
            for (int i = 0; i < t.rowCount(); ++i)
                QVERIFY(QStringList({"366", "367", "368"}).contains(t.text(i, "SUBFUNCAO")));
            irParaFicha(*w, 109);
            // Group 1 for 366 lists only field 5, which OK stores in memory. Save and close then
            // hand control back to the run.
            f2(*w, [](TFCampos *c) {
                QTest::mouseClick(c->lblGrupos.at(0), Qt::LeftButton);
                QCOMPARE(idsDoPicker(c), QList<qint64>{5});
                QTest::mouseClick(c->BitOK, Qt::LeftButton);
            });
            QTest::mouseClick(w->BitSalvar, Qt::LeftButton);
            QTest::mouseClick(w->BitFechar, Qt::LeftButton);
        });
        QTest::mouseClick(g.btnGeraArq, Qt::LeftButton);
        QVERIFY(abriu);
        // The first run ends as Interrompido: it shows the warning, the relationship is saved, and
        // no file is written.
        QCOMPARE(g.ultimoResultado(), std::optional<Resultado>(Resultado::Interrompido));
        QCOMPARE(mensagens().texts().first(),
                 QStringLiteral("Existem Fichas com SubFunções 366 ou 367 ou 368 sem relacionar, por favor relacione !"));
        QCOMPARE(mensagens().texts().at(1), RelacionaSiope::SALVO);
        QVERIFY(!QFile::exists(saida));
        QCOMPARE(siopeIdNoBanco(109).toInt(), 5);

        // Opened from the menu afterwards: every education ficha again.
        TFRelacionaSIOPE menu(dm());
        menu.show();
        QCOMPARE(menu.status(), QStringLiteral("44 Registros Encontrados..."));

        // The next run goes on; ficha 109 (3.1.90.11.00, dotação 480.000,00)
        // is the only one of field 5, whose line is "14".
        mensagens().clear();
        // The first question of the next run is answered No.
        mensagens().answer(ui::Button::No); // the not-importable list is not shown
        QTest::mouseClick(g.btnGeraArq, Qt::LeftButton);
        QCOMPARE(g.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
        QFile arquivo(saida);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QStringList linhas14;
        for (const QByteArray &linha : arquivo.readAll().split('\n')) {
            const QStringList campos = QString::fromLatin1(linha).trimmed().split(QLatin1Char(';'));
            // Lines are split on ';'. Column 2 holds the line code, and columns 5 to 8 hold the
            // amounts, with decimal commas turned into points, e.g. "480000,00" becomes
            // "480000.00". Lines of 8 or fewer columns are skipped.
            if (campos.size() > 8 && campos.at(2) == QLatin1String("14"))
                linhas14 << campos.mid(5, 4).join(QLatin1Char(';')).replace(QLatin1Char(','), QLatin1Char('.'));
        }
        // Budget, then committed, liquidated and paid up to 30/04.
        QCOMPARE(linhas14, QStringList{QStringLiteral("480000.00;160000.00;120000.00;80000.00")});
    }
};

// Generates main(), which creates the application and runs every private slot of the class as a
// test, calling init and cleanup around each one.
QTEST_MAIN(TesteCamposJanela)
#include "tst_desktop_campos.moc"
