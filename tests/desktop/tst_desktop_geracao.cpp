/*
 * Qt Test suite that drives the bimonthly generation window the way a user would, then checks what
 * it shows, writes and reports. initTestCase connects once through ApoioDesktop, and every test
 * shares that connection and its scripted message port. init gives each test a fresh, shown
 * TfrmGerarBimestral with no saved SIOPETAVU.INI and an empty message log. Tests queue box answers
 * with mensagens.answer and register quandoModal handlers before the click that opens a dialog.
 * Those handlers record what they see into locals and close the dialog, so the click returns and
 * the locals are compared afterwards, together with ultimoResultado().
 */
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/GerarBimestral.h"
#include "desktop/PesquisaEmpresa.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/PrincipalSIOPE.h"
#include "generation/ConfiguracaoSiope.h"
#include "generation/Periodo.h"
#include "platform/ui/ScriptedFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using Resultado = geracao::GeracaoBimestral::Resultado;

// Qt Test runs initTestCase once, init before every test slot, and feeds each row of a *_data slot
// to the test of the same name.
class TesteGeracao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void controles();
    void caminhoSalvoAoMostrar();
    void escolhaDoArquivo_data();
    void escolhaDoArquivo();
    void imprimirTravaExportacoes();
    void saidaDaEmpresa_data();
    void saidaDaEmpresa();
    void pesquisaDeEmpresa_data();
    void pesquisaDeEmpresa();
    void coresDaPesquisa_data();
    void coresDaPesquisa();
    void geracaoDaReceita();
    void geracaoRecusaSegundaExecucaoEFechamento();
    void bimestreNaoEscolhido();
    void imprimirRelatorios();
    void nadaParaImprimir();
    void saidaQueEBaseDoExercicio();

private:
    // Created once in initTestCase and kept for the whole run; init only clears its message log,
    // so data written by one test stays for the next.
    std::unique_ptr<ApoioDesktop> m_apoio;
    // Rebuilt by init for every test; a few tests build their own window beside it instead.
    std::unique_ptr<TfrmGerarBimestral> m_janela;
    // Installation folder for the 2017 exercise, where the window's SIOPETAVU.INI and the
    // TAVU2017.FDB database are found.
    QString pastaDados() const { return m_apoio->instalacao + QStringLiteral("/ARQ2017"); }
};

void TesteGeracao::initTestCase()
{
    m_apoio = std::make_unique<ApoioDesktop>();
    m_apoio->conectar();
}

void TesteGeracao::cleanupTestCase()
{
    // The window is built on m_apoio->dm, so it goes first, before the connection it was given.
    m_janela.reset();
    m_apoio.reset();
}

void TesteGeracao::init()
{
    m_janela.reset();
    // With no INI left from an earlier test, the new window starts with an empty path, which
    // controles checks.
    QFile::remove(QDir(pastaDados()).filePath(QStringLiteral("SIOPETAVU.INI")));
    // Each test's texts() and boxes() comparisons then see only the boxes its own actions raised.
    m_apoio->mensagens.clear();
    m_janela = std::make_unique<TfrmGerarBimestral>(*m_apoio->dm);
    m_janela->show();
}

void TesteGeracao::controles()
{
    TfrmGerarBimestral &w = *m_janela;
    QCOMPARE(w.lblTitulo->text(), QStringLiteral("SIOPE - BIMESTRAL"));
    // A bimester is chosen, never typed: a digit picks an item; nothing
    // chosen shows the prompt and is no bimester.
    QVERIFY(!w.cboReferencia->isEditable());
    QCOMPARE(w.cboReferencia->placeholderText(), QStringLiteral(" <Escolha o Bimestre>"));
    // Index -1 is the placeholder state; its text maps to bimester 0, which later makes a run stop
    // with "Escolha o Bimestre de Referência !".
    QCOMPARE(w.cboReferencia->currentIndex(), -1);
    QCOMPARE(geracao::bimestreDaReferencia(w.cboReferencia->currentText()), 0);
    QStringList itens;
    for (int i = 0; i < w.cboReferencia->count(); ++i)
        itens << w.cboReferencia->itemText(i);
    QCOMPARE(itens, (QStringList{QStringLiteral("1º Bimestre (Janeiro -  Fevereiro)"),
                                 QStringLiteral("2º Bimestre (Março - Abril)"), QStringLiteral("3º Bimestre (Maio - Junho)"),
                                 QStringLiteral("4º Bimestre (Julho - Agosto)"),
                                 QStringLiteral("5º Bimestre (Setembro - Outubro)"),
                                 QStringLiteral("6º Bimestre (Novembro - Dezembro)")}));

    // The month combo is hidden yet filled with the twelve months, and it starts on the last one.
    QVERIFY(!w.cbMesRef->isVisible());
    QCOMPARE(w.cbMesRef->count(), 12);
    QCOMPARE(w.cbMesRef->itemText(0), QStringLiteral("01 - Janeiro"));
    QCOMPARE(w.cbMesRef->itemText(2), QStringLiteral("03 - Março"));
    QCOMPARE(w.cbMesRef->currentText(), QStringLiteral("12 - Dezembro"));

    QStringList grupos;
    for (const QGroupBox *g : w.findChildren<QGroupBox *>())
        grupos << g->title();
    // "&" marks the access key in each group title.
    QCOMPARE(grupos, (QStringList{QStringLiteral(" Salvo Arquivos &em: "), QStringLiteral(" E&ntidade Contábil: ")}));
    QCOMPARE(w.lblNome->text(), QStringLiteral(". . . "));

    QCOMPARE(w.chReceitas->text(), QStringLiteral("Exportar Re&ceitas"));
    QCOMPARE(w.chDespesas->text(), QStringLiteral("Exportar &Despesas"));
    QCOMPARE(w.chImprimir->text(), QStringLiteral("&Imprimir Relatórios"));
    QVERIFY(w.chReceitas->isChecked());
    QVERIFY(w.chDespesas->isChecked());
    QVERIFY(!w.chImprimir->isChecked());
    QCOMPARE(w.btnGeraArq->text(), QStringLiteral("Gerar &Arquivos"));

    QStringList colunas;
    for (int i = 0; i < w.lstStatus->columnCount(); ++i)
        colunas << w.lstStatus->headerItem()->text(i);
    QCOMPARE(colunas, (QStringList{QStringLiteral("Arquivo Gerado"), QStringLiteral("Ocorrência"),
                                   QStringLiteral("Data"), QStringLiteral("Erros")}));
    QCOMPARE(w.lstStatus->columnWidth(0), 440);
    QStringList legenda;
    // Labels are looked up by object name and read in the order 1, 0, 2, 3; legenda1 holds "Gerado
    // com Sucesso" and legenda0 "Dados incorretos no arquivo".
    for (int i : {1, 0, 2, 3})
        legenda << w.findChild<QLabel *>(QStringLiteral("legenda%1").arg(i))->text();
    QCOMPARE(legenda, (QStringList{QStringLiteral("Gerado com Sucesso"), QStringLiteral("Dados incorretos no arquivo"),
                                   QStringLiteral("Sendo Preenchido"),
                                   QStringLiteral("Nenhuma Informação Encontrada")}));
    QCOMPARE(w.GParte->text(), QStringLiteral("0%"));
    QCOMPARE(w.GTodos->text(), QStringLiteral("0%"));
    QVERIFY(w.edCaminho->text().isEmpty()); // no SIOPETAVU.INI yet
}

// The output file is chosen through the file port, starting from the path
// in the window; a name without an extension gets ".csv", a cancel keeps
// the path.
void TesteGeracao::escolhaDoArquivo_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("caminho");
    QTest::newRow("sem extensão") << "/tmp/saida/siope" << "/tmp/saida/siope.csv";
    QTest::newRow("com extensão") << "/tmp/saida/siope.txt" << "/tmp/saida/siope.txt";
    QTest::newRow("cancelada") << "" << "/tmp/antes.csv";
}

void TesteGeracao::escolhaDoArquivo()
{
    QFETCH(QString, resposta);
    QFETCH(QString, caminho);
    // The scripted port returns this text as the chosen file; an empty text acts as a cancel.
    ui::ScriptedFiles arquivos;
    arquivos.answer(resposta);
    const ui::Ports anteriores = ui::ports();
    // Only the files port is replaced; the messages, windows and wait ports of the running suite
    // are kept.
    ui::installPorts({anteriores.messages, anteriores.windows, anteriores.wait, &arquivos});
    m_janela->edCaminho->setText(QStringLiteral("/tmp/antes.csv"));
    QTest::mouseClick(m_janela->btnAbrir, Qt::LeftButton);
    // Restored before any QCOMPARE, so a failing check cannot leave the scripted port installed
    // for later tests.
    ui::installPorts(anteriores);
    // For example, the answer "/tmp/saida/siope" becomes "/tmp/saida/siope.csv", and the cancel
    // row keeps "/tmp/antes.csv".
    QCOMPARE(m_janela->edCaminho->text(), caminho);
    QCOMPARE(arquivos.dialogs().size(), 1);
    QCOMPARE(arquivos.dialogs().first().title, QStringLiteral("Salvando Arquivo Texto"));
    // The filter is given as "description|pattern".
    QCOMPARE(arquivos.dialogs().first().filter, QStringLiteral("Arquivo CSV|*.csv"));
}

void TesteGeracao::caminhoSalvoAoMostrar()
{
    geracao::Escolhas anteriores;
    // The spaces and non-ASCII letters check that the path survives the round trip through the
    // INI.
    anteriores.caminho = QStringLiteral("/tmp/SIOPE ÇÃO/siope.csv");
    geracao::gravarConfiguracaoSiope(pastaDados(), anteriores);
    TfrmGerarBimestral w(*m_apoio->dm);
    // A window that has been built but not shown has not read the saved path yet; show() loads it.
    QVERIFY(w.edCaminho->text().isEmpty());
    w.show();
    QCOMPARE(w.edCaminho->text(), anteriores.caminho);
}

void TesteGeracao::imprimirTravaExportacoes()
{
    TfrmGerarBimestral &w = *m_janela;
    // Despesas is unchecked first, to show that ticking Imprimir checks it again.
    w.chDespesas->setChecked(false);
    QTest::mouseClick(w.chImprimir, Qt::LeftButton);
    QVERIFY(w.chImprimir->isChecked());
    QVERIFY(w.chReceitas->isChecked());
    QVERIFY(w.chDespesas->isChecked());
    QVERIFY(!w.chReceitas->isEnabled());
    QVERIFY(!w.chDespesas->isEnabled());
    // Locked: a click does not uncheck them.
    QTest::mouseClick(w.chDespesas, Qt::LeftButton);
    QVERIFY(w.chDespesas->isChecked());

    // Unticking Imprimir unlocks both boxes but leaves them checked; only a later click clears
    // them.
    QTest::mouseClick(w.chImprimir, Qt::LeftButton);
    QVERIFY(!w.chImprimir->isChecked());
    QVERIFY(w.chReceitas->isEnabled());
    QVERIFY(w.chDespesas->isEnabled());
    QVERIFY(w.chReceitas->isChecked());
    QVERIFY(w.chDespesas->isChecked());
    QTest::mouseClick(w.chReceitas, Qt::LeftButton);
    QVERIFY(!w.chReceitas->isChecked());
}

void TesteGeracao::saidaDaEmpresa_data()
{
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("nome");
    // An empty company resets the name to "...", which differs from the ". . . " shown when the
    // window opens.
    QTest::newRow("vazia") << QString() << QStringLiteral("...");
    QTest::newRow("preenchida") << QStringLiteral("2") << QStringLiteral("FUNDO");
}

void TesteGeracao::saidaDaEmpresa()
{
    QFETCH(QString, empresa);
    QFETCH(QString, nome);
    TfrmGerarBimestral &w = *m_janela;
    w.lblNome->setText(QStringLiteral("FUNDO"));
    w.edEmpresa->setText(empresa);
    // Focus goes only to an active window, so the window is activated and the QTRY macros spin the
    // event loop until focus settles.
    w.activateWindow();
    w.edEmpresa->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.edEmpresa->hasFocus());
    // Moving focus away from edEmpresa is what triggers the handler that rewrites lblNome.
    w.edCaminho->setFocus();
    QTRY_VERIFY(!w.edEmpresa->hasFocus());
    QCOMPARE(w.lblNome->text(), nome);
}

void TesteGeracao::pesquisaDeEmpresa_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("linha");
    QTest::newRow("Ok na primeira") << true << 0;
    QTest::newRow("duplo clique na segunda") << true << 1;
    QTest::newRow("Cancela") << false << 1;
}

void TesteGeracao::pesquisaDeEmpresa()
{
    QFETCH(bool, ok);
    QFETCH(int, linha);
    // This query gives the expected rows in NOME order; row linha of the grid is compared against
    // row linha of this result.
    const fb::ResultSet empresas =
        m_apoio->dm->Conexao.query(QStringLiteral("select EMPRESA, NOME from TABEMPRESA order by NOME"));
    // The row to be chosen must exist, or the data row would pick beyond the list.
    QVERIFY(empresas.size() > linha);

    TfrmGerarBimestral &w = *m_janela;
    // Sentinel values let the cancel row prove that nothing was written back.
    w.edEmpresa->setText(QStringLiteral("77"));
    w.lblNome->setText(QStringLiteral("ANTES"));
    QStringList titulo;
    int linhas = -1;
    // The handler runs while btnEntidadeClick is blocked in the modal dialog, and that call
    // returns once the handler has closed it.
    quandoModal<TFrmPesquisaEmpresa>([&](TFrmPesquisaEmpresa *pesquisa) {
        titulo << pesquisa->windowTitle() << pesquisa->btnOk->text() << pesquisa->BitBtn1->text();
        linhas = pesquisa->gridpesquisa->model()->rowCount();
        if (!ok) {
            // Escape rejects the dialog; the checks further down then expect the sentinels to be
            // untouched.
            QTest::keyClick(pesquisa, Qt::Key_Escape);
            return;
        }
        // The grid must be exposed before visualRect gives real coordinates for the clicks.
        QVERIFY(QTest::qWaitForWindowExposed(pesquisa));
        pesquisa->gridpesquisa->selectRow(linha);
        if (linha == 0) {
            pesquisa->btnOk->click();
        } else {
            const QModelIndex celula = pesquisa->gridpesquisa->model()->index(linha, 1);
            const QPoint ponto = pesquisa->gridpesquisa->visualRect(celula).center();
            // A double click follows the press of its first click.
            QTest::mouseClick(pesquisa->gridpesquisa->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(pesquisa->gridpesquisa->viewport(), Qt::LeftButton, {}, ponto);
        }
        if (pesquisa->isVisible()) // the click did not close it: fail, do not hang
            pesquisa->done(QDialog::Rejected);
    });
    w.btnEntidadeClick();

    QCOMPARE(titulo, (QStringList{QStringLiteral("Pesquisa de Empresas"), QStringLiteral("&Ok"), QStringLiteral("&Cancela")}));
    QCOMPARE(linhas, empresas.size());
    if (ok) {
        QCOMPARE(w.edEmpresa->text(), empresas.value(linha, QStringLiteral("EMPRESA")).toString());
        QCOMPARE(w.lblNome->text(), empresas.value(linha, QStringLiteral("NOME")).toString());
    } else {
        QCOMPARE(w.edEmpresa->text(), QStringLiteral("77"));
        QCOMPARE(w.lblNome->text(), QStringLiteral("ANTES"));
    }
    // After it closes, the dialog is no longer a child of the window.
    QVERIFY(w.findChildren<TFrmPesquisaEmpresa *>().isEmpty()); // destroyed
}

void TesteGeracao::coresDaPesquisa_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QColor>("cor");
    // Odd and even rows alternate between two colours; a row that is selected or focused gets the
    // marked colour whatever its parity, as the rows for 2 and 3 show.
    const QColor impar(239, 239, 230), par(247, 247, 239), marcada(247, 222, 156);
    QTest::newRow("ímpar") << 1 << int(QStyle::State_Enabled) << impar;
    QTest::newRow("par") << 2 << int(QStyle::State_Enabled) << par;
    QTest::newRow("selecionada") << 2 << int(QStyle::State_Selected) << marcada;
    QTest::newRow("com foco") << 3 << int(QStyle::State_HasFocus) << marcada;
    QTest::newRow("ambos") << 4 << int(QStyle::State_Selected | QStyle::State_HasFocus) << marcada;
}

void TesteGeracao::coresDaPesquisa()
{
    QFETCH(int, linha);
    QFETCH(int, estado);
    QFETCH(QColor, cor);
    QCOMPARE(TFrmPesquisaEmpresa::corDaLinha(linha, QStyle::State(estado)), cor);
}

void TesteGeracao::geracaoDaReceita()
{
    TfrmGerarBimestral &w = *m_janela;
    const QString saida = m_apoio->pasta.file(QStringLiteral("siope.csv"));
    // Index 2 is the 3rd bimester; with despesas off, only revenue is generated.
    w.cboReferencia->setCurrentIndex(2);
    w.edCaminho->setText(saida);
    w.chDespesas->setChecked(false);

    // Offered a not-importable list: the user sees it, then closes it.
    m_apoio->mensagens.answer(ui::Button::Yes);
    int linhasDaPrevia = -1;
    QString tituloDaPrevia;
    bool maximizada = false, salvaPdf = true;
    QString entidade;
    quandoModal<desktop::TfrmPreviaRelatorio>([&](desktop::TfrmPreviaRelatorio *previa) {
        const report::Report &r = previa->relatorio();
        linhasDaPrevia = r.sections.first().data->rowCount();
        tituloDaPrevia = r.pageHeader.elements.first().text;
        maximizada = previa->isMaximized();
        // The second header element is evaluated as it would be when printed, which gives the
        // entity name.
        entidade = r.pageHeader.elements.at(1).onPrint();
        // This list's preview has no save-as-PDF action, unlike the report previews in
        // imprimirRelatorios.
        salvaPdf = previa->acSalvarPdf != nullptr;
        previa->reject();
    });
    QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);

    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
    QCOMPARE(m_apoio->mensagens.last().caption, QStringLiteral("Atenção"));
    QCOMPARE(m_apoio->mensagens.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));

    // Two status rows: the revenue trial balance, then the CSV writing step.
    QCOMPARE(w.lstStatus->topLevelItemCount(), 2);
    const QTreeWidgetItem *balancete = w.lstStatus->topLevelItem(0);
    QCOMPARE(balancete->text(0), QStringLiteral("Balancete da Receita - Exercicio 2017"));
    // Column 1 holds a count, column 2 today's date and column 3 the number of errors.
    QVERIFY(balancete->text(1).toInt() > 0);
    QCOMPARE(balancete->text(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(balancete->text(3), QStringLiteral("0"));
    // State 1 is the number shared with legenda1, "Gerado com Sucesso".
    QCOMPARE(w.estadoDaLinha(0), 1);
    const QTreeWidgetItem *texto = w.lstStatus->topLevelItem(1);
    QCOMPARE(texto->text(0), QStringLiteral("Gerando o Arquivo CSV da Receita"));
    QCOMPARE(w.estadoDaLinha(1), 1);

    QFile arquivo(saida);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    // The CSV status row's count equals the number of lines written to the file.
    QCOMPARE(arquivo.readAll().count('\n'), texto->text(1).toInt());

    // The sample has revenue codes that SIOPE does not know: the list was
    // offered and shown.
    QCOMPARE(m_apoio->mensagens.boxes().size(), 2);
    QCOMPARE(m_apoio->mensagens.boxes().first().caption, QStringLiteral(" Aviso"));
    QVERIFY(linhasDaPrevia > 0);
    QCOMPARE(tituloDaPrevia, QStringLiteral("Lista das Receitas que Não Foram Importadas para o SIOPE"));
    QVERIFY(maximizada);
    QVERIFY(!salvaPdf);
    // No company chosen: the list names the installation's entity, not the
    // label's placeholder.
    QCOMPARE(entidade, QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO JACARANDÁ"));

    // Final reset.
    QCOMPARE(w.GParte->value(), 0);
    QCOMPARE(w.GTodos->value(), 0);
    QVERIFY(w.lblStatus->text().isEmpty());
    QVERIFY(w.btnGeraArq->isEnabled());
    QVERIFY(!w.emExecucao());
}

void TesteGeracao::geracaoRecusaSegundaExecucaoEFechamento()
{
    // Opened through the main window so that its "Sair" and "GERAR SIOPE" buttons can be tried
    // while the run is going.
    TfrmPrincipalSIOPE2017 principal(*m_apoio->dm, QStringLiteral("JOAO"));
    principal.show();
    principal.spGera->click();
    QPointer<TfrmGerarBimestral> w = principal.frmGerarBimestral;
    QVERIFY(w);
    w->cboReferencia->setCurrentIndex(0);
    w->edCaminho->setText(m_apoio->pasta.file(QStringLiteral("siope.csv")));
    w->chDespesas->setChecked(false);
    // One No, presumably for the single box this revenue-only run raises.
    m_apoio->mensagens.answer(ui::Button::No);

    std::optional<Resultado> segunda;
    bool fechou = true;
    // rowsInserted fires while the first click is still inside the run; the segunda guard makes
    // the reentry happen only once, although later rows fire again.
    connect(w->lstStatus->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (segunda)
            return;
        QTest::mouseClick(w->btnGeraArq, Qt::LeftButton);
        segunda = w->ultimoResultado();
        // Neither "Sair" nor "GERAR SIOPE" may take the window from the run.
        principal.SpeedButton1->click();
        principal.spGera->click();
        // The QPointer becomes null if the window was deleted, so fechou records whether either
        // button closed it mid-run.
        fechou = w.isNull();
    });
    QTest::mouseClick(w->btnGeraArq, Qt::LeftButton);

    QCOMPARE(segunda, std::optional<Resultado>(Resultado::EmExecucao));
    QVERIFY(!fechou);
    QVERIFY(w);
    QCOMPARE(w->ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
    // Clicking spGera during the run did not open a second child window.
    QCOMPARE(principal.quantidadeDeFilhos(), 1);
    principal.SpeedButton1->click();
    // Once the run has ended, "Sair" does close the window.
    QVERIFY(w.isNull());
}

void TesteGeracao::bimestreNaoEscolhido()
{
    TfrmGerarBimestral &w = *m_janela;
    w.edCaminho->setText(m_apoio->pasta.file(QStringLiteral("nada.csv")));
    // cboReferencia is still at -1 from init, so the run stops before any file or status row is
    // created.
    QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Interrompido));
    QCOMPARE(m_apoio->mensagens.texts(), QStringList{QStringLiteral("Escolha o Bimestre de Referência !")});
    QVERIFY(!QFile::exists(m_apoio->pasta.file(QStringLiteral("nada.csv"))));
    QCOMPARE(w.lstStatus->topLevelItemCount(), 0);
}

// "Imprimir Relatórios": the revenue report, then the expense report, each
// in a preview that prints and saves a PDF.
void TesteGeracao::imprimirRelatorios()
{
    TfrmGerarBimestral &w = *m_janela;
    // Index 5 is the 6th bimester.
    w.cboReferencia->setCurrentIndex(5);
    w.edCaminho->setText(m_apoio->pasta.file(QStringLiteral("imprimir.csv")));
    w.chImprimir->setChecked(true);
    // Two No answers, one for each box this run raises before the previews.
    m_apoio->mensagens.answer({ui::Button::No, ui::Button::No});

    QStringList vistos;
    const QString pdf = m_apoio->pasta.file(QStringLiteral("receita.pdf"));
    bool gravou = false, maximizada = true;
    QString sugerido;
    // A std::function so that the handler can register itself again for the second preview; each
    // preview is rejected after it is recorded.
    std::function<void(desktop::TfrmPreviaRelatorio *)> ver = [&](desktop::TfrmPreviaRelatorio *previa) {
        vistos << previa->windowTitle();
        // Combined with AND, so a single maximized preview would make it true; both report
        // previews are expected not to be maximized.
        maximizada = maximizada && previa->isMaximized();
        QVERIFY(previa->acImprimir);
        QVERIFY(previa->acSalvarPdf);
        QVERIFY(previa->paginas() >= 1);
        if (vistos.size() == 1) {
            // Replaces the PDF file prompt: it keeps the suggested name and writes to the
            // temporary folder.
            previa->escolherArquivoPdf = [&pdf, &sugerido](const QString &nome) {
                sugerido = nome;
                return pdf;
            };
            previa->acSalvarPdf->trigger();
            gravou = QFileInfo(pdf).size() > 0;
            // Registered before reject(), so the handler is in place when the expense preview
            // opens right after.
            quandoModal<desktop::TfrmPreviaRelatorio>(ver);
        }
        previa->reject();
    };
    quandoModal<desktop::TfrmPreviaRelatorio>(ver);
    QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);

    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
    // Titles and the PDF's name in the accountant's words, not the layouts' names.
    QCOMPARE(vistos, (QStringList{QStringLiteral("Visualização de Impressão - Relatório de Receita"),
                                  QStringLiteral("Visualização de Impressão - Relatório de Despesa")}));
    QCOMPARE(QFileInfo(sugerido).fileName(), QStringLiteral("relatorio-receita.pdf"));
    QVERIFY(!maximizada);
    QVERIFY(gravou);
    QVERIFY(!m_apoio->mensagens.texts().contains(QStringLiteral("Não existe dados a ser impressos!")));
}

// A company with no revenue and no expense: nothing to print.
void TesteGeracao::nadaParaImprimir()
{
    TfrmGerarBimestral &w = *m_janela;
    w.cboReferencia->setCurrentIndex(5);
    w.edCaminho->setText(m_apoio->pasta.file(QStringLiteral("vazio.csv")));
    // Company 999 has no revenue or expense, so the run exports nothing.
    w.edEmpresa->setText(QStringLiteral("999"));
    w.chImprimir->setChecked(true);
    bool abriu = false;
    quandoModal<desktop::TfrmPreviaRelatorio>([&](desktop::TfrmPreviaRelatorio *previa) {
        abriu = true;
        previa->reject();
    });
    QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::NadaExportado));
    // mid() keeps only the last two boxes, whatever the run showed before them.
    QCOMPARE(m_apoio->mensagens.texts().mid(m_apoio->mensagens.texts().size() - 2),
             (QStringList{QStringLiteral("Nenhum Arquivo para Ser Exportado....!"),
                          QStringLiteral("Não existe dados a ser impressos!")}));
    QVERIFY(!abriu);
}

// The output file chosen in the window is the year's database: refused
// with its message, the database untouched, the focus on the path.
void TesteGeracao::saidaQueEBaseDoExercicio()
{
    TfrmGerarBimestral &w = *m_janela;
    const QString base = pastaDados() + QStringLiteral("/TAVU2017.FDB");
    QFile arquivo(base);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    // The database bytes are kept so the check below can prove the file was not changed.
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    w.cboReferencia->setCurrentIndex(5);
    w.edCaminho->setText(base);
    QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
    QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Interrompido));
    QCOMPARE(m_apoio->mensagens.texts(),
             QStringList{QStringLiteral("O arquivo de saída \"") + base
                         + QStringLiteral("\" é um arquivo da instalação e não pode ser substituído.\r"
                                          "Escolha outro nome para o arquivo de importação.")});
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    QVERIFY(arquivo.readAll() == antes);
    // Focus is put back on the path field so the user can type another name.
    QVERIFY(w.edCaminho->hasFocus());
}

QTEST_MAIN(TesteGeracao)
#include "tst_desktop_geracao.moc"
