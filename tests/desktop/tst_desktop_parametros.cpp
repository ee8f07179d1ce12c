// The three parameter dialogs driven as the accountant drives them, on a
// sample installation of a state that chooses its fund sources by hand.
#include "ApoioDesktop.h"

#include "desktop/EDInfantil.h"
#include "desktop/GerarBimestral.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/QtWindows.h"
#include "desktop/RecursoProprio.h"
#include "desktop/Vinculo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Drives the three parameter dialogs, and the generation run that opens them, the way a user
// would. Each test function and data row gets a fresh sample installation for state PR, created in
// init().
class TesteJanelasParametros : public QObject
{
    Q_OBJECT

    // Runs `acao` on the modal dialog of class T once it shows (polled from
    // the dialog's own event loop) while `dono` lives.
    template <class T>
    static void quandoModal(QObject *dono, std::function<void(T *)> acao)
    {
        // The timer is parented to dono, so it dies with dono if no matching dialog ever shows. An
        // interval of 0 fires on each pass of any running event loop, including the modal dialog's
        // own exec loop, which is how acao reaches a dialog that blocks its caller.
        auto *vigia = new QTimer(dono);
        vigia->setInterval(0);
        connect(vigia, &QTimer::timeout, dono, [vigia, acao] {
            if (T *dialogo = qobject_cast<T *>(QApplication::activeModalWidget())) {
                // The timer is stopped and scheduled for deletion before acao runs. This way acao
                // runs at most once, even though it spins the event loop itself, for example by
                // clicking a button that closes the dialog.
                vigia->stop();
                vigia->deleteLater();
                acao(dialogo);
            }
        });
        vigia->start();
    }

    // Created in init() and reset in cleanup(), so no test sees another test's database changes.
    std::unique_ptr<ApoioDesktop> m_apoio;

    Tdm &dm() { return *m_apoio->dm; }
    // Statements go to Conexao, the current year's database. The tests reach the following year's
    // database through dm().ConexaoSeg directly.
    void sql(const QString &comando) { dm().Conexao.executeImmediate(comando); }
    QString umValor(const QString &consulta)
    {
        const fb::ResultSet r = dm().Conexao.query(consulta);
        // Reads the first column of the first row. SQL NULL becomes the text "<null>" so that
        // QCOMPARE can tell it apart from an empty string.
        return r.rows.at(0).value(0).isNull() ? QStringLiteral("<null>") : r.rows.at(0).value(0).toString();
    }
    static QStringList marcados(const QListWidget *lista)
    {
        // Keeps the first three characters of each checked item, which is its code prefix. "220 -
        // ..." gives "220", and the two-character fund code "01 - ..." gives "01 ".
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked)
                textos.append(lista->item(i)->text().left(3));
        return textos;
    }
    static void marcar(QListWidget *lista, const QString &inicio, bool marcado)
    {
        // Matches by prefix. An empty inicio matches every item, which is how the tests untick the
        // whole list.
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().startsWith(inicio))
                lista->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }
    static bool temTexto(QWidget *janela, const QString &texto)
    {
        // Requires an exact match on some QLabel child, so line breaks and accents must agree
        // character for character.
        const QList<QLabel *> labels = janela->findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == texto; });
    }
    // Clicks the cell of the ficha's row in the given column of the grid.
    static void clicarCelula(TfrmEDInfantil &janela, qint64 ficha, int coluna)
    {
        // The click goes to the viewport at the cell's centre, as a user's would, so the grid's
        // own mouse handling decides what toggles.
        const int linha = janela.fichas.posicaoDaFicha(ficha);
        QVERIFY(linha >= 0);
        const QRect celula = janela.DBGrid1->visualRect(janela.DBGrid1->model()->index(linha, coluna));
        QTest::mouseClick(janela.DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
    }
    static QString celula(TfrmEDInfantil &janela, qint64 ficha, int coluna)
    {
        const QModelIndex i = janela.DBGrid1->model()->index(janela.fichas.posicaoDaFicha(ficha), coluna);
        // UserRole carries the stored mark, "S" or "N". The display role shows no letter at all.
        return i.data(Qt::UserRole).toString();
    }
    static qint64 glifo(TfrmEDInfantil &janela, qint64 ficha, int coluna)
    {
        const QModelIndex i = janela.DBGrid1->model()->index(janela.fichas.posicaoDaFicha(ficha), coluna);
        // Glyphs are compared by QIcon cacheKey against the icons returned by the glifo functions.
        return i.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    }

private Q_SLOTS:
    void init()
    {
        // The sample is built for state PR. conectar() opens the connections that every test
        // reaches through dm().
        amostra::Opcoes opcoes;
        opcoes.estado = QStringLiteral("PR");
        m_apoio = std::make_unique<ApoioDesktop>(opcoes);
        m_apoio->conectar();
    }
    void cleanup() { m_apoio.reset(); }

    void vinculo()
    {
        // "2202909" is read in groups of three: 220, 290 and a leftover "9", which the window
        // reports as ignored.
        sql(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = '2202909'"));
        TFrmVinculo janela(dm());
        janela.show();
        QCOMPARE(janela.windowTitle(), QStringLiteral("DESPESAS CUSTEADAS C/ RECURSO VINCULADO/"));
        for (const char *texto :
             {"GRUPO DE VINCULOS", "Selecione os Grupos de Vinculos que deseja Utilizar para a geração do Arquivo:",
              "DESPESAS CUSTEADAS C/ RECURSO VINCULADO.",
              // It says what a run does: none marked stops it.
              "A geração usa somente os grupos de vínculo marcados acima.\nSem nenhum grupo marcado, a "
              "geração das despesas para e pede que se marque ao menos um."})
            QVERIFY2(temTexto(&janela, QString::fromUtf8(texto)), texto);
        QCOMPARE(janela.btnApagar->text(), QStringLiteral("&Apagar Itens Selecionados"));
        QCOMPARE(janela.btnSalvar->text(), QStringLiteral("&Salvar"));
        QCOMPARE(janela.btnCancela->text(), QStringLiteral("&Cancela"));
        QVERIFY(janela.btnSalvar->isDefault());
        QVERIFY(janela.lista->item(0)->text().contains(QStringLiteral(" - ")));
        QCOMPARE(marcados(janela.lista), (QStringList{"220", "290"}));
        // The seventh character names no group: the window says it is ignored.
        QVERIFY(janela.lblIgnorado->isVisible());
        QCOMPARE(janela.lblIgnorado->text(),
                 QStringLiteral("O valor guardado \"2202909\" é lido em grupos de três caracteres: o final \"9\" "
                                "não forma um grupo e é ignorado."));

        // Nothing ticked: saved, the previous choice stays.
        marcar(janela.lista, QString(), false);
        janela.btnSalvar->click();
        QCOMPARE(m_apoio->mensagens.boxes().at(0).text, QStringLiteral("Parâmetros Salvos Com Sucesso!"));
        QCOMPARE(m_apoio->mensagens.boxes().at(0).caption, QStringLiteral("Atenção"));
        // Group 220 holds fichas of the own sources 01 and 04 that both
        // sheets take: saved, with the warning that they count twice.
        QCOMPARE(m_apoio->mensagens.boxes().size(), 2);
        QCOMPARE(m_apoio->mensagens.last().icon, ui::Icon::Warning);
        QVERIFY2(m_apoio->mensagens.last().text.contains(QStringLiteral("\n01 - TESOURO (grupo 220)")),
                 qPrintable(m_apoio->mensagens.last().text));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QVERIFY(!janela.isVisible());
        QCOMPARE(umValor("SELECT SIOPE_VINCULO FROM CADCLI"), QStringLiteral("2202909"));

        // Ticks are stored in list order.
        janela.show();
        // After unticking 290 and ticking 280, the stored value is "220280". Order follows the
        // list, not the clicks, and the leftover "9" is dropped, so the ignored label hides on the
        // next show.
        marcar(janela.lista, QStringLiteral("290"), false);
        marcar(janela.lista, QStringLiteral("280"), true);
        janela.btnSalvar->click();
        QCOMPARE(umValor("SELECT SIOPE_VINCULO FROM CADCLI"), QStringLiteral("220280"));
        janela.show();
        QVERIFY(!janela.lblIgnorado->isVisible());
        janela.hide();

        // "Apagar Itens Selecionados" clears at once; "&Cancela" does not undo it.
        janela.show();
        m_apoio->mensagens.clear();
        // Apagar writes NULL at once and keeps the dialog open. Cancela afterwards rejects without
        // restoring the old value, and no box is shown.
        janela.btnApagar->click();
        QVERIFY(janela.isVisible());
        QVERIFY(marcados(janela.lista).isEmpty());
        QCOMPARE(umValor("SELECT SIOPE_VINCULO FROM CADCLI"), QStringLiteral("<null>"));
        janela.btnCancela->click();
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        QCOMPARE(umValor("SELECT SIOPE_VINCULO FROM CADCLI"), QStringLiteral("<null>"));
        QVERIFY(m_apoio->mensagens.boxes().isEmpty());
    }

    void recursos()
    {
        // 07 is used only by a health ficha: never listed, never written.
        sql(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = 'N' WHERE FONCODIGO = '07'"));
        // Source 07 is set to 'N' and given only to ficha 182. With no education ficha, 07 must
        // stay out of the list.
        sql(QStringLiteral("UPDATE DESDIS SET FONCODIGO = '07' WHERE FICHA = 182"));
        TfrmRecursos janela(dm());
        janela.show();
        for (const char *texto :
             {"RECURSOS PRÓPRIOS", "Selecione os Recursos Próprios que deseja Utilizar para a geração do Arquivo:",
              "DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIAS.",
              "OBS : É de suma importância para a geração dos valores corretos, que sejam indicados os \nrecursos "
              "próprios da entidade."})
            QVERIFY2(temTexto(&janela, QString::fromUtf8(texto)), texto);
        // The codes are two characters wide, as tamFon says, so marcados yields "01 " and "04 ".
        QCOMPARE(marcados(janela.lista), (QStringList{"01 ", "04 "}));
        QCOMPARE(janela.tamFon, 2);

        // Cancel leaves every mark as it was.
        marcar(janela.lista, QString(), false);
        // A ticked code is stored as VINCULADO 'N' and an unticked one as 'S'. Source 01 was
        // ticked, so after Cancel it still reads 'N'.
        janela.btnCancela->click();
        QCOMPARE(umValor("SELECT VINCULADO FROM FONCODIGO WHERE FONCODIGO = '01'"), QStringLiteral("N"));

        // Every listed code rewritten; 07 (no education ficha) untouched.
        janela.show();
        marcar(janela.lista, QString(), false);
        marcar(janela.lista, QStringLiteral("05"), true);
        m_apoio->mensagens.clear();
        janela.btnSalvar->click();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        // With only 05 ticked, 01, 02 and 04 become 'S' and 05 becomes 'N'. Source 07 keeps the
        // 'N' from the setup because it is not listed. LIST over an ordered subquery turns the
        // five rows into one comparable string.
        QCOMPARE(umValor("SELECT LIST(FONCODIGO || VINCULADO, ' ') FROM (SELECT FONCODIGO, VINCULADO FROM FONCODIGO "
                         "WHERE FONCODIGO IN ('01','02','04','05','07') ORDER BY FONCODIGO)"),
                 QStringLiteral("01S 02S 04S 05N 07N"));
        // 05 pays fichas of the chosen groups 280 and 290 that both sheets
        // take (not those of the education-salary source 280/001, kind QE):
        // saved, and a warning naming the fichas that count twice.
        QCOMPARE(m_apoio->mensagens.boxes().size(), 2);
        // The success box comes first; the double-count warning is the last box.
        QCOMPARE(m_apoio->mensagens.boxes().at(0).text, QStringLiteral("Salvo Com Sucesso!"));
        const ui::MessageBox aviso = m_apoio->mensagens.last();
        QCOMPARE(aviso.icon, ui::Icon::Warning);
        QCOMPARE(aviso.caption, QStringLiteral("Atenção"));
        QVERIFY2(aviso.text.contains(QStringLiteral("somados duas vezes")), qPrintable(aviso.text));
        QVERIFY2(aviso.text.endsWith(QStringLiteral("\n05 - TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VINCULADOS (grupo 280): "
                                                    "fichas 130, 131"
                                                    "\n05 - TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS - VINCULADOS (grupo 290): "
                                                    "ficha 133")),
                 qPrintable(aviso.text));
    }

    void edInfantil()
    {
        // Ficha 106 gets both marks NULL, so it is not classified.
        sql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 106"));
        // Ficha 107 loses only the pre-school mark. One NULL is still shown as classified, with
        // that column unmarked.
        sql(QStringLiteral("UPDATE DESDIS SET EDPREESCOLA = NULL WHERE FICHA = 107"));
        TfrmEDInfantil janela(dm());
        QCOMPARE(janela.objectName(), QStringLiteral("frmEDInfantil"));
        janela.show();
        QVERIFY(temTexto(&janela, QStringLiteral("EDUCAÇÃO INFANTIL\nMarque as Fichas se \"Creche\" ou \"Pré-Escola\"")));
        QCOMPARE(janela.btnConfirmar->text(), QStringLiteral("&Confirmar"));
        QCOMPARE(janela.btnSair->text(), QStringLiteral("&Sair (Esc)"));
        QStringList titulos;
        for (int c = 0; c < janela.DBGrid1->model()->columnCount(); ++c)
            titulos.append(janela.DBGrid1->model()->headerData(c, Qt::Horizontal).toString());
        // The two mark columns come first, followed by the ficha's description columns.
        QCOMPARE(titulos, (QStringList{"Creche", "Pré-Escola", "TIPO", "FICHA", "PROGRAMA", "PROJ/ATIV."}));

        // Three glyphs: marked, unmarked, not classified (in both columns).
        const qint64 marcado = TfrmEDInfantil::glifoMarcado().cacheKey();
        const qint64 desmarcado = TfrmEDInfantil::glifoDesmarcado().cacheKey();
        const qint64 naoClassificado = TfrmEDInfantil::glifoNaoClassificado().cacheKey();
        QCOMPARE(glifo(janela, 105, TfrmEDInfantil::ColunaCreche), marcado);
        QCOMPARE(glifo(janela, 105, TfrmEDInfantil::ColunaPreEscola), desmarcado);
        QCOMPARE(glifo(janela, 106, TfrmEDInfantil::ColunaCreche), naoClassificado);
        QCOMPARE(glifo(janela, 106, TfrmEDInfantil::ColunaPreEscola), naoClassificado);
        // One mark NULL: classified, the NULL one shown unmarked.
        QCOMPARE(glifo(janela, 107, TfrmEDInfantil::ColunaCreche), marcado);
        QCOMPARE(glifo(janela, 107, TfrmEDInfantil::ColunaPreEscola), desmarcado);
        // Row 0 of the Creche column has no display value, only a glyph.
        QVERIFY(!janela.DBGrid1->model()->index(0, 0).data(Qt::DisplayRole).isValid()); // no letter

        // Clicks toggle; other columns do nothing.
        clicarCelula(janela, 106, TfrmEDInfantil::ColunaCreche);
        QCOMPARE(celula(janela, 106, TfrmEDInfantil::ColunaCreche), QStringLiteral("S"));
        QCOMPARE(glifo(janela, 106, TfrmEDInfantil::ColunaPreEscola), desmarcado);
        clicarCelula(janela, 106, TfrmEDInfantil::ColunaCreche);
        QCOMPARE(celula(janela, 106, TfrmEDInfantil::ColunaCreche), QStringLiteral("N"));
        QCOMPARE(celula(janela, 106, TfrmEDInfantil::ColunaPreEscola), QStringLiteral("N"));
        clicarCelula(janela, 105, TfrmEDInfantil::ColunaPreEscola);
        QCOMPARE(celula(janela, 105, TfrmEDInfantil::ColunaCreche), QStringLiteral("N"));
        clicarCelula(janela, 107, TfrmEDInfantil::ColunaFicha);
        QCOMPARE(celula(janela, 107, TfrmEDInfantil::ColunaCreche), QStringLiteral("S"));
        // The clicks stay in the model until confirmed, so the database still holds 105's old
        // creche 'S'.
        QCOMPARE(umValor("SELECT EDCRECHE FROM DESDIS WHERE FICHA = 105"), QStringLiteral("S"));

        // "&Confirmar" writes, reloads, stays open.
        janela.btnConfirmar->click();
        QVERIFY(janela.isVisible());
        QVERIFY(!janela.fichas.Q_FICHA.hasChanges());
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 105"), QStringLiteral("N/S"));
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 106"), QStringLiteral("N/N"));

        // Esc saves the clicks and closes.
        clicarCelula(janela, 107, TfrmEDInfantil::ColunaPreEscola);
        // Escape on the grid writes the pending click on 107 before closing.
        QTest::keyClick(janela.DBGrid1, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 107"), QStringLiteral("N/S"));
        QVERIFY(m_apoio->mensagens.boxes().isEmpty());
    }

    // The next year's fichas, whose budget the 6th bimester reports: the
    // year choice writes the clicks made, then lists and writes that year.
    void edInfantilAnoSeguinte()
    {
        // Only the following year's database loses 105's marks. The ficha therefore shows marked
        // for 2017 and unclassified after switching to 2018.
        dm().ConexaoSeg.executeImmediate(
            QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 105"));
        TfrmEDInfantil janela(dm());
        janela.show();
        QCOMPARE(janela.cbExercicio->currentText(), QStringLiteral("2017 - exercício atual"));
        QCOMPARE(janela.cbExercicio->itemText(1), QStringLiteral("2018 - exercício seguinte"));
        QCOMPARE(glifo(janela, 105, TfrmEDInfantil::ColunaCreche), TfrmEDInfantil::glifoMarcado().cacheKey());
        clicarCelula(janela, 107, TfrmEDInfantil::ColunaPreEscola);

        // Changing the year first writes the 2017 click on 107 to Conexao, then reloads the list
        // from the following year's database.
        janela.cbExercicio->setCurrentIndex(1);
        QVERIFY(janela.anoSeguinte());
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 107"), QStringLiteral("N/S"));
        QCOMPARE(glifo(janela, 105, TfrmEDInfantil::ColunaCreche),
                 TfrmEDInfantil::glifoNaoClassificado().cacheKey());
        clicarCelula(janela, 105, TfrmEDInfantil::ColunaCreche);
        QTest::keyClick(janela.DBGrid1, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        const fb::ResultSet r = dm().ConexaoSeg.query(
            QStringLiteral("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 105"));
        // The 2018 click lands in ConexaoSeg as "S/N". 105's current-year value, read through
        // umValor, is still "S/N" from the sample.
        QCOMPARE(r.rows.at(0).value(0).toString(), QStringLiteral("S/N"));
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 105"), QStringLiteral("S/N"));
        QVERIFY(m_apoio->mensagens.boxes().isEmpty());
    }

    // A ficha refused by the database: everything rolled back, the clicks
    // pending, the window open; "Sair (Esc)" then closes without them.
    void edInfantilRecusada()
    {
        // The trigger raises this exception for updates of ficha 106 only, so a confirm that
        // touches both 105 and 106 fails part way.
        sql(QStringLiteral("CREATE EXCEPTION E_TESTE_FICHA 'Ficha recusada no teste'"));
        sql(QStringLiteral("CREATE TRIGGER TESTE_DESDIS FOR DESDIS BEFORE UPDATE AS BEGIN "
                           "IF (NEW.FICHA = 106) THEN EXCEPTION E_TESTE_FICHA; END"));
        TfrmEDInfantil janela(dm());
        janela.show();
        clicarCelula(janela, 105, TfrmEDInfantil::ColunaPreEscola);
        clicarCelula(janela, 106, TfrmEDInfantil::ColunaCreche);
        janela.btnConfirmar->click();
        QVERIFY(janela.isVisible());
        QCOMPARE(m_apoio->mensagens.boxes().size(), 1);
        QVERIFY(m_apoio->mensagens.last().text.contains(QStringLiteral("Ficha recusada no teste")));
        // The failed write is undone as a whole: both clicks remain pending in the model, while
        // 105 still reads "S/N" in the database.
        QCOMPARE(janela.fichas.Q_FICHA.changes().size(), 2);
        QCOMPARE(celula(janela, 105, TfrmEDInfantil::ColunaPreEscola), QStringLiteral("S"));
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 105"), QStringLiteral("S/N"));

        // Sair shows one more box and closes, and 105 is left as stored.
        janela.btnSair->click();
        QVERIFY(!janela.isVisible());
        QCOMPARE(m_apoio->mensagens.boxes().size(), 2);
        QCOMPARE(umValor("SELECT EDCRECHE || '/' || EDPREESCOLA FROM DESDIS WHERE FICHA = 105"), QStringLiteral("S/N"));
    }

    // A generation in the window that misses a choice shows the message, opens
    // the dialog modally and ends; what the user stores there lets the next
    // run complete.
    void geracaoAbreDialogo_data()
    {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("faltaSeguinte"); // in the next year's database
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("dialogo");
        // Each row breaks one precondition of the run: no linked groups, every fund source marked
        // 'S', or ficha 106 unclassified in the current or the following year's database.
        const QString ficha106 = QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 106");
        QTest::newRow("vínculos") << "UPDATE CADCLI SET SIOPE_VINCULO = NULL" << ""
                                  << "Não Existem Recursos Vinculados Selecionados, por favor selecione !"
                                  << "FrmVinculo";
        QTest::newRow("recursos próprios") << "UPDATE FONCODIGO SET VINCULADO = 'S'" << ""
                                           << "Não Existem Recursos Próprios Selecionados, por favor selecione !"
                                           << "frmRecursos";
        QTest::newRow("função 365") << ficha106 << ""
                                    << "Existe Fichas de Educação Infantil, Informe se são \"Creche\" ou \"Pré-Escola\""
                                    << "frmEDInfantil 2017";
        QTest::newRow("função 365 do ano seguinte")
            << "" << ficha106
            << "Existe Fichas de Educação Infantil no Exercicio Seguinte (2018), Informe se são \"Creche\" ou "
               "\"Pré-Escola\""
            << "frmEDInfantil 2018";
    }
    void geracaoAbreDialogo()
    {
        QFETCH(QString, falta);
        QFETCH(QString, faltaSeguinte);
        QFETCH(QString, mensagem);
        QFETCH(QString, dialogo);
        using Resultado = geracao::GeracaoBimestral::Resultado;
        // An empty statement leaves that database as the sample built it.
        if (!falta.isEmpty())
            sql(falta);
        if (!faltaSeguinte.isEmpty())
            dm().ConexaoSeg.executeImmediate(faltaSeguinte);
        desktop::QtWindows janelas;
        // The real QtWindows port makes the run open the actual dialogs modally, while message
        // boxes still go to the scripted recorder.
        ui::installPorts({&m_apoio->mensagens, &janelas, &m_apoio->espera});
        TfrmGerarBimestral w(dm());
        w.show();
        w.cboReferencia->setCurrentIndex(5);
        // The output goes into the installation's temporary folder.
        w.edCaminho->setText(m_apoio->pasta.file(QStringLiteral("siope.csv")));
        w.chReceitas->setChecked(false);

        QString aberta;
        // All three watchers are parented to vigias. Whichever dialog opens is handled, and the
        // unused watchers are deleted with vigias when the test returns.
        QObject vigias;
        quandoModal<TFrmVinculo>(&vigias, [&](TFrmVinculo *d) {
            aberta = d->objectName();
            marcar(d->lista, QStringLiteral("290"), true);
            d->btnSalvar->click();
        });
        quandoModal<TfrmRecursos>(&vigias, [&](TfrmRecursos *d) {
            aberta = d->objectName();
            marcar(d->lista, QStringLiteral("01"), true);
            d->btnSalvar->click();
        });
        quandoModal<TfrmEDInfantil>(&vigias, [&](TfrmEDInfantil *d) {
            // The year is added to the name so the 2017 and 2018 rows can tell which list the
            // dialog opened.
            aberta = d->objectName() + (d->anoSeguinte() ? QStringLiteral(" 2018") : QStringLiteral(" 2017"));
            clicarCelula(*d, 106, TfrmEDInfantil::ColunaPreEscola);
            d->btnSair->click();
        });
        // The first run must stop as Interrompido after showing the message and the dialog.
        QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
        QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Interrompido));
        QVERIFY2(m_apoio->mensagens.texts().contains(mensagem), qPrintable(m_apoio->mensagens.texts().join('|')));
        QCOMPARE(aberta, dialogo);

        // The not-importable list offered at the end: seen and closed.
        QTimer fechaPrevia;
        // The second run offers the preview of the not-importable list as a modal dialog. This
        // timer rejects it so the click can return, and it is stopped right after so it cannot
        // touch later dialogs.
        connect(&fechaPrevia, &QTimer::timeout, this, [] {
            if (auto *previa = qobject_cast<desktop::TfrmPreviaRelatorio *>(QApplication::activeModalWidget()))
                previa->reject();
        });
        fechaPrevia.start(0);
        QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
        fechaPrevia.stop();
        QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
        QCOMPARE(m_apoio->mensagens.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    }

    // The window port opens the real dialogs modally; the function 365
    // dialog that exists already is the one shown.
    void portaAbreModal_data()
    {
        QTest::addColumn<int>("janela");
        QTest::addColumn<QString>("nome");
        QTest::newRow("vínculos") << int(ui::FixWindow::Vinculo) << "FrmVinculo";
        QTest::newRow("recursos") << int(ui::FixWindow::Recursos) << "frmRecursos";
        QTest::newRow("função 365") << int(ui::FixWindow::EdInfantil) << "frmEDInfantil";
        QTest::newRow("função 365 do ano seguinte") << int(ui::FixWindow::EdInfantilSeguinte) << "frmEDInfantil";
    }
    void portaAbreModal()
    {
        QFETCH(int, janela);
        QFETCH(QString, nome);
        QPointer<TfrmEDInfantil> existente;
        // For EdInfantil only, a window is created beforehand. The port must show that existing
        // window, and the window must be gone afterwards.
        if (ui::FixWindow(janela) == ui::FixWindow::EdInfantil)
            existente = new TfrmEDInfantil(dm());
        QString aberta;
        bool modal = false;
        QPointer<QWidget> vista;
        // The single shot fires inside openModal's modal loop, records the active dialog and
        // closes it with Escape.
        QTimer::singleShot(0, [&] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            aberta = w->objectName();
            modal = w->isModal();
            vista = w;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        desktop::QtWindows().openModal(ui::FixWindow(janela));
        QCOMPARE(aberta, nome);
        QVERIFY(modal);
        // QPointer becomes null once the widget is deleted, which shows that openModal does not
        // keep the dialog alive.
        QVERIFY(!vista); // destroyed after use
        if (ui::FixWindow(janela) == ui::FixWindow::EdInfantil)
            QVERIFY(!existente);
    }
};

QTEST_MAIN(TesteJanelasParametros)
#include "tst_desktop_parametros.moc"
