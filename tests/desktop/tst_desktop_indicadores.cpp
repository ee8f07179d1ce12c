// The indicators window driven as the accountant does: choosing an
// indicator shows its parcels, choosing a parcel its lines of the file, an
// indicator below its limit stands out, the PDF holds the page; and the
// generation window offers "Indicadores" after a run, with the warnings of
// the checks before sending.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/GerarBimestral.h"
#include "desktop/IndicadoresJanela.h"
#include "desktop/ModeloTabela.h"
#include "generation/GeracaoManual.h"
#include "platform/ui/ScriptedFiles.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using manual::reais;

namespace
{

// The visible rows of a grid, each as its cells' texts joined by "|".
QStringList linhasVisiveis(const QTableView *g)
{
    QStringList r;
    const QAbstractItemModel *m = g->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c)
            celulas << m->index(i, c).data().toString();
        r << celulas.join(u'|');
    }
    return r;
}

int linhaCom(const QTableView *g, const QString &texto, int coluna)
{
    for (int i = 0; i < g->model()->rowCount(); ++i)
        if (g->model()->index(i, coluna).data().toString() == texto)
            return i;
    return -1;
}

void clicar(QTableView *g, int linha)
{
    const QRect r = g->visualRect(g->model()->index(linha, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TesteIndicadores : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // A hand-made run of 2021 whose FUNDEB remuneration is 800.000,00 of
    // 1.510.000,00 (52,98 %, under 70 %).
    void janelaDosIndicadores()
    {
        testsupport::TempFolder pasta;
        manual::Geracao g(6, QStringLiteral("20220110-000000-000"));
        g.receita(QStringLiteral("41112010000"), reais(1'000'000), reais(1'000'000))
            .receita(QStringLiteral("41724010000"), reais(1'500'000), reais(1'500'000))
            .receita(QStringLiteral("41325010502"), reais(10'000), reais(10'000))
            .receita(QStringLiteral("49510210102"), reais(200'000), reais(200'000))
            .despesa(QStringLiteral("7"), QStringLiteral("331901100"), QStringLiteral("EF"),
                     reais(400'000), reais(300'000), reais(200'000), reais(100'000))
            .despesa(QStringLiteral("32"), QStringLiteral("331901100"), QStringLiteral("FM"),
                     reais(900'000), reais(800'000), reais(700'000), reais(600'000))
            .despesa(QStringLiteral("32"), QStringLiteral("333903000"), QStringLiteral("FO"),
                     reais(500'000), reais(400'000), reais(300'000), reais(200'000));
        g.gravar(pasta.path());
        geracao::ResultadoIndicadores r =
            geracao::indicadoresDoBimestre(pasta.path(), {}, 2021, 6);
        const QList<geracao::AvisoEnvio> avisos =
            geracao::verificarEnvioDoBimestre(pasta.path(), 2021, 6, {}, QDate(2022, 1, 20));

        ui::ScriptedFiles arquivos;
        ui::ports().files = &arquivos;
        desktop::TfrmIndicadores j(std::move(r), avisos);
        j.show();
        QCOMPARE(j.windowTitle(),
                 QStringLiteral("Indicadores do SIOPE - 6º bimestre de 2021 (despesa empenhada)"));
        QVERIFY(j.frameGeometry().width() <= 1024 && j.frameGeometry().height() <= 768);

        // 1.2 chosen: its parcels only, and it stands out in red.
        const int fundeb = linhaCom(j.grdIndicadores, QStringLiteral("1.2"), 0);
        QVERIFY(fundeb >= 0);
        QCOMPARE(j.grdIndicadores->model()->index(fundeb, 4).data().toString(),
                 QStringLiteral("não atende"));
        QCOMPARE(j.grdIndicadores->model()->index(fundeb, 2).data().toString(),
                 QStringLiteral("52,98 %"));
        QCOMPARE(j.grdIndicadores->model()->index(fundeb, 0).data(Qt::ForegroundRole),
                 QVariant(QColor(160, 0, 0)));
        clicar(j.grdIndicadores, fundeb);
        const QStringList parcelas = linhasVisiveis(j.grdParcelas);
        QCOMPARE(parcelas.size(), 6); // FM and its total; three FUNDEB receipts and their total
        for (const QString &p : parcelas)
            QVERIFY2(p.startsWith(QStringLiteral("1.2|")), qPrintable(p));
        QVERIFY(linhasVisiveis(j.grdLinhas).isEmpty());

        // The FM parcel chosen: the one line of the file that makes it.
        const int fm = linhaCom(j.grdParcelas, QStringLiteral("FUNDEB_REMUNERACAO"), 4);
        QVERIFY(fm >= 0);
        clicar(j.grdParcelas, fm);
        const QStringList linhas = linhasVisiveis(j.grdLinhas);
        QCOMPARE(linhas.size(), 1);
        QVERIFY2(linhas.first().startsWith(QStringLiteral("Despesa|32|331901100|FM|")),
                 qPrintable(linhas.first()));
        QVERIFY(linhas.first().contains(desktop::formatarValor(geracao::paraCampo(reais(800'000)))));

        // The checks before sending: the previous bimesters and the deadline.
        QCOMPARE(j.lstAvisos->count(), avisos.size());
        QVERIFY(j.lstAvisos->item(0)->text().startsWith(QStringLiteral("1º bimestre: ")));
        QVERIFY(j.lstAvisos->item(j.lstAvisos->count() - 1)
                    ->text()
                    .endsWith(QStringLiteral("até 30/01/2022: faltam 10 dia(s).")));

        // The page saved as PDF.
        const QString pdf = pasta.file(QStringLiteral("indicadores.pdf"));
        arquivos.answer(pdf);
        QTest::mouseClick(j.btnSalvarPdf, Qt::LeftButton);
        QCOMPARE(arquivos.dialogs().size(), 1);
        QCOMPARE(arquivos.dialogs().first().title, QStringLiteral("Salvar Indicadores em PDF"));
        const QStringList paginas = testsupport::paginasPdf(pdf);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas.first().contains(QStringLiteral("não atende")));
        QVERIFY(paginas.first().contains(QStringLiteral("52,98 %")));
        ui::ports().files = nullptr;
    }

    // "Indicadores" beside the comparison, offered after a run; the window
    // opens on the run's indicators, and the checks' warnings are said under
    // the status.
    void geracaoOfereceIndicadores()
    {
        ApoioDesktop apoio;
        TfrmGerarBimestral w(apoio.conectar());
        w.show();
        QCOMPARE(w.btnIndicadores->text(), QStringLiteral("Indicad&ores"));
        QVERIFY(!w.btnIndicadores->isEnabled());
        QVERIFY(!w.lblAvisosEnvio->isVisible());

        w.cboReferencia->setCurrentIndex(5);
        w.edCaminho->setText(apoio.pasta.file(QStringLiteral("siope.csv")));
        apoio.mensagens.clear();
        apoio.mensagens.answer(ui::Button::No);
        apoio.mensagens.answer(ui::Button::No);
        QTest::mouseClick(w.btnGeraArq, Qt::LeftButton);
        QCOMPARE(w.ultimoResultado(), std::optional(geracao::GeracaoBimestral::Resultado::Gerado));
        QVERIFY(w.btnIndicadores->isEnabled());
        // Two lines committed above their appropriation, five bimesters never
        // generated, the codes out of the lists (revenue, expense), the deadline.
        QVERIFY(w.lblAvisosEnvio->isVisible());
        QCOMPARE(w.lblAvisosEnvio->text(),
                 QStringLiteral("10 aviso(s) das verificações do SIOPE nesta geração (não impedem "
                                "o arquivo): veja \"Indicadores\"."));

        QString titulo, mde;
        int avisos = -1;
        quandoModal<desktop::TfrmIndicadores>([&](desktop::TfrmIndicadores *j) {
            titulo = j->windowTitle();
            mde = j->grdIndicadores->model()->index(0, 2).data().toString();
            avisos = j->lstAvisos->count();
            QTest::mouseClick(j->btnFechar, Qt::LeftButton);
        });
        QTest::mouseClick(w.btnIndicadores, Qt::LeftButton);
        QCOMPARE(titulo, QStringLiteral("Indicadores do SIOPE - 6º bimestre de 2017 (despesa empenhada)"));
        QCOMPARE(mde, QStringLiteral("75,72 %"));
        QCOMPARE(avisos, 10);
    }
};

QTEST_MAIN(TesteIndicadores)
#include "tst_desktop_indicadores.moc"
