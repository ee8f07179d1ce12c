/*
 * Exercises the Qt implementations of the program's UI ports: the message box, the save dialog's
 * translations, the nested waiting window, long work run under it, value formatting and the table
 * model of the non-imported list. Most slots build a port directly and either read its widgets or
 * drive it with keys. Modal boxes block the calling code, so a zero-interval timer or quandoModal
 * reaches them from inside their event loop. initTestCase runs first and sets the locale and Qt's
 * translations that the Portuguese captions depend on. trabalhoLongo replaces the globally
 * installed ports and puts the previous ones back at its end.
 */
#include "QuandoModal.h"
#include "generation/ColunasRelatorio.h"
#include "desktop/AguardeVista.h"
#include "desktop/ModeloTabela.h"
#include "desktop/QtMessages.h"
#include "desktop/QtWait.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/WaitScope.h"
#include "platform/firebird/Decimal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

// QTest::addColumn and QFETCH carry values in QVariant, so these enums must be registered as
// metatypes to serve as data columns.
Q_DECLARE_METATYPE(ui::Button)
Q_DECLARE_METATYPE(ui::Icon)

class TestePortas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void caixaDeMensagem_data();
    void caixaDeMensagem();
    void dialogoDeArquivo();
    void textoExibido_data();
    void textoExibido();
    void esperaAninhada();
    void trabalhoLongo();
    void barraDeProgresso_data();
    void barraDeProgresso();
    void valores_data();
    void valores();
    void previaDasNaoImportadas();
};

void TestePortas::initTestCase()
{
    // Qt Test runs initTestCase once, before every other slot, so this default locale and the
    // translations below hold for all rows. Both the captions and the comma-decimal values checked
    // later assume them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // As the program starts: Qt's own texts (the boxes' buttons) in Portuguese.
    QVERIFY(ui::installQtTranslations());
}

// Each row gives the port's icon, buttons and default button, the key pressed, the answer expected
// back, the QMessageBox icon the port's icon must map to, and the captions expected on the
// buttons.
void TestePortas::caixaDeMensagem_data()
{
    QTest::addColumn<ui::Icon>("icone");
    QTest::addColumn<QList<ui::Button>>("botoes");
    QTest::addColumn<ui::Button>("padrao");
    QTest::addColumn<int>("tecla"); // Enter answers the default, Esc the escape button
    QTest::addColumn<ui::Button>("resposta");
    QTest::addColumn<int>("iconeQt");
    QTest::addColumn<QStringList>("textos"); // the buttons' captions, without the "&" of the shortcut
    const QList<ui::Button> simNao{ui::Button::Yes, ui::Button::No};
    const QStringList sim_nao{QStringLiteral("Sim"), QStringLiteral("Não")};
    QTest::newRow("aviso, Enter") << ui::Icon::Information << QList<ui::Button>{ui::Button::Ok} << ui::Button::Ok
                                  << int(Qt::Key_Return) << ui::Button::Ok << int(QMessageBox::Information)
                                  << QStringList{"OK"};
    QTest::newRow("pergunta, Enter no Não") << ui::Icon::Question << simNao << ui::Button::No << int(Qt::Key_Return)
                                            << ui::Button::No << int(QMessageBox::Question) << sim_nao;
    QTest::newRow("pergunta, Enter no Sim") << ui::Icon::Question << simNao << ui::Button::Yes
                                            << int(Qt::Key_Return) << ui::Button::Yes << int(QMessageBox::Question)
                                            << sim_nao;
    // Esc ignores the default button. With Yes as the default, Esc still answers No.
    QTest::newRow("pergunta, Esc") << ui::Icon::Question << simNao << ui::Button::Yes << int(Qt::Key_Escape)
                                   << ui::Button::No << int(QMessageBox::Question) << sim_nao;
    // A box whose only button is Ok answers Ok to Esc as well. The Error icon must map to
    // QMessageBox::Critical.
    QTest::newRow("erro, Esc") << ui::Icon::Error << QList<ui::Button>{ui::Button::Ok} << ui::Button::Ok
                               << int(Qt::Key_Escape) << ui::Button::Ok << int(QMessageBox::Critical)
                               << QStringList{"OK"};
}

void TestePortas::caixaDeMensagem()
{
    QFETCH(ui::Icon, icone);
    QFETCH(QList<ui::Button>, botoes);
    QFETCH(ui::Button, padrao);
    QFETCH(int, tecla);
    QFETCH(ui::Button, resposta);
    QFETCH(int, iconeQt);
    QFETCH(QStringList, textos);

    QString titulo, texto;
    QStringList textosBotoes;
    int icon = -1, quantosBotoes = -1;
    // QtMessages::show below does not return until the box is answered. This timer fires inside
    // the box's modal loop and is the only way to inspect it and press the row's key.
    QTimer vigia;
    vigia.setInterval(0);
    connect(&vigia, &QTimer::timeout, this, [&] {
        // Until the box opens there is no modal QMessageBox, so the tick returns and the timer
        // keeps polling on each pass of the event loop.
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caixa)
            return;
        // The timer is stopped before the key is pressed, so a later tick cannot press it again on
        // another box.
        vigia.stop();
        titulo = caixa->windowTitle();
        texto = caixa->text();
        icon = int(caixa->icon());
        quantosBotoes = int(caixa->buttons().size());
        for (const QAbstractButton *b : caixa->buttons())
            textosBotoes << b->text().remove(u'&');
        QTest::keyClick(caixa, Qt::Key(tecla));
    });
    vigia.start();

    desktop::QtMessages mensagens;
    // The text mixes a lone CR and a CR LF pair. The box must show each of them as a single LF.
    const ui::Button r = mensagens.show({QStringLiteral("Atenção"), QStringLiteral("Linha 1\rLinha 2\r\nLinha 3"),
                                         icone, botoes, padrao});
    QCOMPARE(r, resposta);
    QCOMPARE(titulo, QStringLiteral("Atenção"));
    QCOMPARE(texto, QStringLiteral("Linha 1\nLinha 2\nLinha 3"));
    QCOMPARE(icon, iconeQt);
    QCOMPARE(quantosBotoes, botoes.size());
    // Both lists are sorted, so the check does not depend on the order in which the box lists its
    // buttons.
    textosBotoes.sort();
    textos.sort();
    QCOMPARE(textosBotoes, textos);
}

// The save dialog of the generation window speaks Portuguese too.
void TestePortas::dialogoDeArquivo()
{
    QFileDialog dialogo(nullptr, QStringLiteral("Salvando Arquivo Texto"));
    // The child widgets looked up below, "buttonBox", "lookInLabel" and "fileNameLabel", belong to
    // Qt's own widget-based dialog. A native dialog has no such children.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    const auto texto = [&](const char *nome) {
        const auto *rotulo = dialogo.findChild<QLabel *>(QLatin1String(nome));
        // A missing label yields an empty string, so the QCOMPARE fails with a message instead of
        // dereferencing null.
        return rotulo ? rotulo->text().remove(u'&') : QString();
    };
    const auto *botoes = dialogo.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(botoes);
    QCOMPARE(botoes->button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Salvar"));
    QCOMPARE(botoes->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    QCOMPARE(texto("lookInLabel"), QStringLiteral("Procurar em:"));
    QCOMPARE(texto("fileNameLabel"), QStringLiteral("Nome do arquivo:"));
}

void TestePortas::textoExibido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("exibido");
    QTest::newRow("CR") << "a\rb" << "a\nb";
    QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
    // Two CRs in a row give two line breaks, not one. Each CR, or each CR LF pair, maps to one LF.
    QTest::newRow("dois CR") << "a\r\rb" << "a\n\nb";
    QTest::newRow("LF") << "a\nb" << "a\nb";
}

void TestePortas::textoExibido()
{
    QFETCH(QString, texto);
    QFETCH(QString, exibido);
    QCOMPARE(desktop::QtMessages::textoExibido(texto), exibido);
}

void TestePortas::esperaAninhada()
{
    desktop::QtWait espera;
    // frmAguardeVista() returns the one current waiting window, or null when none is open.
    QVERIFY(TfrmAguardeVista::frmAguardeVista() == nullptr);
    espera.show();
    TfrmAguardeVista *janela = TfrmAguardeVista::frmAguardeVista();
    QVERIFY(janela);
    QVERIFY(janela->isVisible());
    QCOMPARE(janela->size(), QSize(400, 100));
    QCOMPARE(janela->lblCaption->text(), QStringLiteral("Aguarde..."));
    QCOMPARE(janela->Lmens1->text(), QStringLiteral("..."));
    QVERIFY(!janela->Progress->isVisible());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // A second show while the window is open reuses the same window and only replaces its caption
    // and message.
    espera.show(QStringLiteral(" Aguarde... Verificando Relacionamentos "), QStringLiteral("Receitas"));
    QCOMPARE(TfrmAguardeVista::frmAguardeVista(), janela);
    QCOMPARE(janela->lblCaption->text(), QStringLiteral(" Aguarde... Verificando Relacionamentos "));
    QCOMPARE(janela->Lmens1->text(), QStringLiteral("Receitas"));
    // show and hide nest. After two shows, the first hide keeps the window open, and only the
    // second closes it and removes the busy cursor.
    espera.hide();
    QCOMPARE(TfrmAguardeVista::frmAguardeVista(), janela);
    espera.hide();
    QVERIFY(TfrmAguardeVista::frmAguardeVista() == nullptr);
    QVERIFY(!QApplication::overrideCursor());
}

// Long work under the waiting window runs on a thread of its own. What it
// asks through the ports (a question, the waiting window again) opens on
// the windows' thread; a window open before it stays open until it ends;
// its result and its exception reach the caller.
void TestePortas::trabalhoLongo()
{
    desktop::QtMessages mensagens;
    desktop::QtWait espera;
    // The ports are global, so the ones installed before this slot are saved here and reinstalled
    // at its end. Only the messages and wait ports are set; the second is left null.
    const ui::Ports anteriores = ui::ports();
    ui::installPorts({&mensagens, nullptr, &espera});
    QWidget aberta;
    aberta.show();

    bool fechouDurante = true, esperaDuranteAPergunta = true;
    // This callback runs when the worker's question opens. It tries to close the other open
    // window, records whether the waiting window is visible, then answers No.
    quandoModal<QMessageBox>([&](QMessageBox *caixa) {
        fechouDurante = aberta.close();
        esperaDuranteAPergunta = TfrmAguardeVista::frmAguardeVista()->isVisible();
        caixa->button(QMessageBox::No)->click();
    });
    QThread *onde = nullptr;
    ui::Button resposta = ui::Button::Ok;
    {
        const ui::WaitScope fora;
        // run executes the lambda on another thread and returns its value, here the answer to the
        // question asked through the messages port.
        resposta = fora.run([&] {
            onde = QThread::currentThread();
            const ui::WaitScope dentro(QStringLiteral("Lendo"));
            return ui::ports().messages->show({QStringLiteral("Atenção"), QStringLiteral("Continuar?"),
                                               ui::Icon::Question, {ui::Button::Yes, ui::Button::No},
                                               ui::Button::Yes});
        });
        // The caption set by the inner scope is still shown after run returns, because the outer
        // scope keeps the window open until the block ends.
        QCOMPARE(TfrmAguardeVista::frmAguardeVista()->lblCaption->text(), QStringLiteral("Lendo"));
    }
    QVERIFY(onde && onde != QCoreApplication::instance()->thread());
    QCOMPARE(resposta, ui::Button::No);
    // The waiting window is hidden while the question is on screen.
    QVERIFY(!esperaDuranteAPergunta);
    // close() was refused while the work ran; the window closes normally once run has returned.
    QVERIFY(!fechouDurante);
    QVERIFY(aberta.isVisible());
    QVERIFY(aberta.close());
    QVERIFY(!TfrmAguardeVista::frmAguardeVista());

    const ui::WaitScope falha;
    // An exception thrown on the worker thread is thrown again by run in the caller.
    QVERIFY_THROWS_EXCEPTION(ui::Abort, falha.run([] { throw ui::Abort(); }));
    ui::installPorts(anteriores);
}

// Rows: the progress bar shows only when tag is 99 and the maximum is above 1. Tag 99 also resets
// the caption to "Aguarde...", while tag 0 keeps the caption set before show.
void TestePortas::barraDeProgresso_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<bool>("visivel");
    QTest::newRow("tag 99, máximo 5") << 99 << 5 << true;
    QTest::newRow("tag 99, máximo 1") << 99 << 1 << false;
    QTest::newRow("sem tag") << 0 << 5 << false;
}

void TestePortas::barraDeProgresso()
{
    QFETCH(int, tag);
    QFETCH(int, maximo);
    QFETCH(bool, visivel);
    TfrmAguardeVista janela;
    janela.tag = tag;
    janela.Progress->setMaximum(maximo);
    janela.lblCaption->setText(QStringLiteral("Outro"));
    janela.show();
    QCOMPARE(janela.Progress->isVisible(), visivel);
    QCOMPARE(janela.lblCaption->text(), tag == 99 ? QStringLiteral("Aguarde...") : QStringLiteral("Outro"));
    janela.hide();
    // A window shown directly, not through QtWait, must leave no override cursor once it is
    // hidden.
    QVERIFY(!QApplication::overrideCursor());
}

void TestePortas::valores_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("milhões") << QVariant(1234567.891) << "1.234.567,89";
    QTest::newRow("negativo") << QVariant(-1234.5) << "-1.234,50";
    QTest::newRow("meio centavo") << QVariant(0.125) << "0,13";
    QTest::newRow("meio centavo negativo") << QVariant(-0.125) << "-0,13";
    QTest::newRow("zero") << QVariant(0.0) << "0,00";
    QTest::newRow("decimal exato") << QVariant::fromValue(fb::Decimal{-1234505, 3}) << "-1.234,51";
    QTest::newRow("vazio") << QVariant() << "";
}

void TestePortas::valores()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QCOMPARE(desktop::formatarValor(valor), texto);
}

void TestePortas::previaDasNaoImportadas()
{
    ds::Table lista({{QStringLiteral("GRUPO"), ds::FieldType::Text, 3},
                     {QStringLiteral("NOME_GRUPO"), ds::FieldType::Text, 80},
                     {QStringLiteral("CODIGO"), ds::FieldType::Text, 20},
                     {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 80},
                     {QStringLiteral("VALOR1"), ds::FieldType::Float},
                     {QStringLiteral("VALOR2"), ds::FieldType::Float},
                     {QStringLiteral("VALOR3"), ds::FieldType::Float}});
    // VALOR3 is left unset, so column 6 must show an empty string rather than "0,00".
    lista.appendRow({{QStringLiteral("GRUPO"), QStringLiteral("1")},
                     {QStringLiteral("NOME_GRUPO"), QStringLiteral("RECEITAS CORRENTES")},
                     {QStringLiteral("CODIGO"), QStringLiteral("1112.01.00")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("IPTU")},
                     {QStringLiteral("VALOR1"), 1500.5},
                     {QStringLiteral("VALOR2"), -2.0}});
    const QStringList titulos{QStringLiteral("Previsão Atualizada 2017"), QStringLiteral("Receitas Realizadas 2017"),
                              QStringLiteral("Receitas Orçadas 2018")};
    const desktop::ModeloTabela modelo(lista, geracao::colunasNaoImportadas(titulos));
    const QAbstractItemModel *m = &modelo;
    QCOMPARE(m->rowCount(), 1);
    // Seven columns: the four text fields, then one value column for each of the three titles. The
    // titles become the headers of columns 4 to 6.
    QCOMPARE(m->columnCount(), 7);
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), titulos.at(0));
    QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), titulos.at(2));
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1112.01.00"));
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("1.500,50"));
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("-2,00"));
    QCOMPARE(m->index(0, 6).data().toString(), QString());
    // Value columns are right-aligned and vertically centred.
    QCOMPARE(m->index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // The expense list shows the sub-function as well.
    QCOMPARE(geracao::colunasNaoImportadas({"1", "2", "3", "4", "5"}).at(2).campo, QStringLiteral("SUBFUNCAO"));
}

QTEST_MAIN(TestePortas)
#include "tst_desktop_portas.moc"
