// "Comparar com o Bimestre Anterior" in the generation window, and the
// comparison window driven as the accountant does: the filter for the values
// that fell, sorting, and the PDF through the report engine.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/ComparacaoJanela.h"
#include "desktop/GerarBimestral.h"
#include "desktop/PreviaRelatorio.h"
#include "config/Locais.h"
#include "platform/ui/ScriptedFiles.h"
#include "support/TextoPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

using Resultado = geracao::GeracaoBimestral::Resultado;

class TesteComparacao : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void compararDepoisDeGerar();
    void bimestreEscolhidoNaJanela();

  private:
    // One run of `bimestre` from the window, the lists' questions answered No.
    static void gerar(TfrmGerarBimestral &w, ApoioDesktop &apoio, int bimestre)
    {
        w.cboReferencia->setCurrentIndex(bimestre - 1);
        w.edCaminho->setText(apoio.pasta.file(QStringLiteral("siope.csv")));
        apoio.mensagens.clear();
        apoio.mensagens.answer(ui::Button::No);
        apoio.mensagens.answer(ui::Button::No);
        QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
        QCOMPARE(w.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
    }
};

void TesteComparacao::compararDepoisDeGerar()
{
    ApoioDesktop apoio;
    ui::ScriptedFiles arquivos;
    ui::ports().files = &arquivos;
    TfrmGerarBimestral w(apoio.conectar());
    w.show();
    QCOMPARE(w.btnComparar->text(), QStringLiteral("Co&mparar com o Bimestre Anterior"));
    QVERIFY(!w.btnComparar->isEnabled()); // offered after a run

    // The 2nd bimester has nothing before it in the history: said in a box.
    gerar(w, apoio, 2);
    QVERIFY(w.btnComparar->isEnabled());
    apoio.mensagens.clear();
    QTest::mouseClick(w.btnComparar, Qt::LeftButton);
    QCOMPARE(apoio.mensagens.boxes().size(), 1);
    QCOMPARE(apoio.mensagens.last().text.section(u'\n', 0, 0),
             QStringLiteral("Nenhuma geração do 1º bimestre de todas as entidades no histórico da "
                            "pasta de dados para comparar com a do 2º bimestre."));
    QVERIFY(apoio.mensagens.last().text.contains(QStringLiteral("\nGerações guardadas:\n  2º bimestre")));

    // IPTU (ficha 1) realised less by June than by April.
    apoio.dm->Conexao.execute(
        QStringLiteral("INSERT INTO RECEIT (LANCAMENTO, FICHA, DTLAN, VAREC) SELECT NEXT VALUE "
                       "FOR GEN_LANCAMENTO, 1, '2017-05-15', -PREVISAO / 2 FROM RECDIS "
                       "WHERE FICHA = 1"));
    gerar(w, apoio, 3);

    const QString pdf = apoio.pasta.file(QStringLiteral("comparacao.pdf"));
    arquivos.answer(pdf);
    int todas = -1, filtradas = -1;
    QString queda, coluna, titulo;
    QSize tamanho;
    bool focoNoFiltro = false, menorPrimeiro = false;
    quandoModal<desktop::TfrmComparacao>([&](desktop::TfrmComparacao *j) {
        titulo = j->windowTitle();
        tamanho = j->frameGeometry().size();
        QAbstractItemModel *linhas = j->grdLinhas->model();
        todas = linhas->rowCount();
        // Keyboard: the filter is the window's focus, space turns it on.
        focoNoFiltro = j->focusWidget() == j->chSomenteQuedas;
        j->chSomenteQuedas->setFocus();
        QTest::keyClick(j->chSomenteQuedas, Qt::Key_Space);
        filtradas = linhas->rowCount();
        queda = linhas->index(0, 9).data().toString();
        coluna = linhas->index(0, 5).data().toString();
        QTest::mouseClick(j->btnSalvarPdf, Qt::LeftButton);

        // Sorted on the difference as amounts: the smallest first.
        QTest::keyClick(j->chSomenteQuedas, Qt::Key_Space);
        j->grdLinhas->horizontalHeader()->setSortIndicator(8, Qt::AscendingOrder);
        const double primeira = linhas->index(0, 8).data(Qt::UserRole).toDouble();
        menorPrimeiro = true;
        for (int i = 1; i < linhas->rowCount(); ++i)
            menorPrimeiro =
                menorPrimeiro && linhas->index(i, 8).data(Qt::UserRole).toDouble() >= primeira;
        QTest::mouseClick(j->btnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnComparar, Qt::LeftButton);

    QCOMPARE(titulo, QStringLiteral("Comparação do 3º bimestre com o 2º bimestre"));
    QVERIFY2(tamanho.width() <= 1024 && tamanho.height() <= 768,
             qPrintable(QString::number(tamanho.height())));
    QVERIFY(focoNoFiltro);
    QVERIFY(todas > 10);
    QCOMPARE(filtradas, 1);
    QCOMPARE(queda, QStringLiteral("Caiu"));
    QCOMPARE(coluna, QStringLiteral("Receitas Realizadas"));
    QVERIFY(menorPrimeiro);

    // The PDF holds what the grid showed: the one value that fell, then the totals.
    QCOMPARE(arquivos.dialogs().size(), 1);
    QCOMPARE(arquivos.dialogs().first().title, QStringLiteral("Salvar Comparação em PDF"));
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString texto = testsupport::paginasPdf(pdf).join(QLatin1Char('\n'));
    QVERIFY(texto.contains(QStringLiteral("Comparação do 3º bimestre com o 2º bimestre")));
    QCOMPARE(texto.count(QStringLiteral("Caiu")) >= 1, true);
    QCOMPARE(texto.count(QStringLiteral("Imposto sobre a Propriedade Predial")), 1);
    QVERIFY(texto.contains(QStringLiteral("Totais por planilha e por grupo de receita")));
    QVERIFY(texto.contains(QStringLiteral("Grupo 1 - RECEITAS CORRENTES")));
    ui::ports().files = nullptr;
}

// The window compares the bimester and the entity chosen in it, not the
// last run: after the 5th bimester, the 6th chosen has no run yet; once
// generated, the 6th against the 5th of the untouched sample marks nothing;
// company 2's 6th is compared with company 2's 5th only, also when the 5th
// was generated after it.
// A re-send of the 6th with the expense only: the comparison window says the
// revenue was left out, and its print preview is captioned in words.
void TesteComparacao::bimestreEscolhidoNaJanela()
{
    ApoioDesktop apoio;
    TfrmGerarBimestral w(apoio.conectar());
    w.show();
    gerar(w, apoio, 5);

    auto mensagemAoComparar = [&] {
        apoio.mensagens.clear();
        QTest::mouseClick(w.btnComparar, Qt::LeftButton);
        return apoio.mensagens.boxes().size() == 1 ? apoio.mensagens.last().text : QString();
    };
    w.cboReferencia->setCurrentIndex(5);
    QString texto = mensagemAoComparar();
    QCOMPARE(texto.section(u'\n', 0, 0),
             QStringLiteral("Nenhuma geração do 6º bimestre de todas as entidades no histórico da "
                            "pasta de dados."));
    QVERIFY(texto.contains(QStringLiteral("\n  5º bimestre, gerado em")));

    gerar(w, apoio, 6);
    QString titulo, resumo;
    int quedas = -1;
    quandoModal<desktop::TfrmComparacao>([&](desktop::TfrmComparacao *j) {
        titulo = j->windowTitle();
        resumo = j->lblResumo->text();
        j->chSomenteQuedas->setChecked(true);
        quedas = j->grdLinhas->model()->rowCount();
        QTest::mouseClick(j->btnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnComparar, Qt::LeftButton);
    QCOMPARE(titulo, QStringLiteral("Comparação do 6º bimestre com o 5º bimestre"));
    QCOMPARE(resumo, QStringLiteral("Nenhum valor acumulado caiu."));
    QCOMPARE(quedas, 0);

    // The 5th chosen again: compared with a 4th that was never generated.
    w.cboReferencia->setCurrentIndex(4);
    QVERIFY(mensagemAoComparar().startsWith(QStringLiteral("Nenhuma geração do 4º bimestre")));
    // Another entity chosen: its runs only, never those of all companies.
    w.cboReferencia->setCurrentIndex(5);
    w.edEmpresa->setText(QStringLiteral("2"));
    QVERIFY(mensagemAoComparar().startsWith(QStringLiteral("Nenhuma geração do 6º bimestre da entidade 2 ")));
    gerar(w, apoio, 6);
    QVERIFY(mensagemAoComparar().startsWith(QStringLiteral("Nenhuma geração do 5º bimestre da entidade 2 ")));
    gerar(w, apoio, 5);
    w.cboReferencia->setCurrentIndex(5);
    QString anterior;
    bool comAvisos = true;
    quedas = -1;
    quandoModal<desktop::TfrmComparacao>([&](desktop::TfrmComparacao *j) {
        titulo = j->windowTitle();
        anterior = j->lblAnterior->text();
        comAvisos = !j->lblAvisos->isHidden();
        j->chSomenteQuedas->setChecked(true);
        quedas = j->grdLinhas->model()->rowCount();
        QTest::mouseClick(j->btnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnComparar, Qt::LeftButton);
    QCOMPARE(titulo, QStringLiteral("Comparação do 6º bimestre com o 5º bimestre"));
    QVERIFY2(anterior.startsWith(QStringLiteral("Anterior: 5º bimestre")) &&
                 anterior.contains(QStringLiteral("entidade: 2")),
             qPrintable(anterior));
    QVERIFY(!comAvisos);
    QCOMPARE(quedas, 0);
    w.edEmpresa->clear();

    w.chReceitas->setChecked(false);
    gerar(w, apoio, 6);
    const QString pastaDados = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D")));
    desktop::TfrmComparacao reenvio(geracao::compararBimestre(pastaDados, 6, true));
    QCOMPARE(reenvio.windowTitle(), QStringLiteral("Comparação entre Gerações do 6º bimestre (Reenvio)"));
    QVERIFY(!reenvio.lblAvisos->isHidden());
    QCOMPARE(reenvio.lblAvisos->text(),
             QStringLiteral("As receitas não foram comparadas: só a geração anterior as exportou."));
    QCOMPARE(reenvio.lblResumo->text(), QStringLiteral("Nenhum valor acumulado caiu."));
    QString legenda;
    quandoModal<desktop::TfrmPreviaRelatorio>([&](desktop::TfrmPreviaRelatorio *p) {
        legenda = p->windowTitle();
        p->reject();
    });
    reenvio.visualizarImpressao();
    QCOMPARE(legenda, QStringLiteral("Visualização de Impressão - Comparação entre Gerações do 6º "
                                     "bimestre (Reenvio)"));
}

QTEST_MAIN(TesteComparacao)
#include "tst_desktop_comparacao.moc"
