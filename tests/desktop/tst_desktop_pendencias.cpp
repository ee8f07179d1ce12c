// "Verificar Pendências" of the generation window: the list of the
// check-only run, a double-click that opens the window that fixes a
// problem, and the list checked again when that window closes.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/GerarBimestral.h"
#include "desktop/Pendencias.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionarJanela.h"
#include "generation/Acompanhamento.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Pendencias.h"
#include "generation/Referencias.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTableView>
#include <QTreeWidget>

namespace
{

QStringList grupos(const QTreeWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        r.append(lista->topLevelItem(i)->text(0));
    return r;
}

QTreeWidgetItem *grupo(const QTreeWidget *lista, const QString &inicio)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(0).startsWith(inicio))
            return lista->topLevelItem(i);
    return nullptr;
}

} // namespace

class TestePendenciasJanela : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void listaCorrigeEAtualiza()
    {
        amostra::Opcoes opcoes;
        opcoes.estado = QStringLiteral("PR");
        ApoioDesktop apoio(opcoes);
        Tdm &dm = apoio.conectar();
        dm.Conexao.execute(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = NULL"));
        // The user chooses the groups in the window the double-click opens.
        apoio.janelas.setUser([&dm](ui::FixWindow janela) {
            if (janela == ui::FixWindow::Vinculo)
                dm.Conexao.execute(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = '280290'"));
        });

        TfrmGerarBimestral janela(dm);
        janela.show();
        QCOMPARE(janela.btnPendencias->text(), QStringLiteral("&Verificar Pendências"));
        janela.cboReferencia->setCurrentIndex(1);

        QStringList antes, depois;
        QString resumo;
        bool viu = false;
        auto *vigia = new QTimer(this);
        vigia->setInterval(0);
        connect(vigia, &QTimer::timeout, this, [&] {
            auto *dialogo = qobject_cast<TfrmPendencias *>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            vigia->stop();
            viu = true;
            antes = grupos(dialogo->lstPendencias);
            QTreeWidgetItem *vinculos =
                grupo(dialogo->lstPendencias, QStringLiteral("Recursos vinculados"));
            if (vinculos && vinculos->childCount() == 2) {
                // The first child says how to fix; the second is the problem.
                Q_EMIT dialogo->lstPendencias->itemDoubleClicked(vinculos->child(1), 0);
            }
            depois = grupos(dialogo->lstPendencias);
            // A kind whose window is not in this version opens through the port all the same.
            if (QTreeWidgetItem *despesas =
                    grupo(dialogo->lstPendencias, QStringLiteral("Códigos de despesa")))
                Q_EMIT dialogo->lstPendencias->itemDoubleClicked(despesas, 0);
            resumo = dialogo->lblResumo->text();
            dialogo->reject();
        });
        vigia->start();
        QTest::mouseClick(janela.btnPendencias, Qt::LeftButton);

        QVERIFY(viu);
        QCOMPARE(antes,
                 (QStringList{QStringLiteral("Recursos vinculados não escolhidos (1)"),
                              QStringLiteral("Códigos de receita que o SIOPE não importará (1)"),
                              QStringLiteral("Códigos de despesa que o SIOPE não importará (2)")}));
        // With the linked groups chosen, the sheets' selection is known: the
        // sample's ficha without field shows up.
        QCOMPARE(depois,
                 (QStringList{QStringLiteral("Códigos de receita que o SIOPE não importará (1)"),
                              QStringLiteral("Códigos de despesa que o SIOPE não importará (2)"),
                              QStringLiteral("Fichas da educação que ficam fora do arquivo (sem campo do SIOPE) (1)")}));
        QCOMPARE(apoio.janelas.opened(),
                 (QList<ui::FixWindow>{ui::FixWindow::Vinculo, ui::FixWindow::RelacionarDespesa}));
        // Only the warnings left: the run can go ahead.
        QCOMPARE(resumo, QStringLiteral("Nenhuma pendência impede a geração: a geração pode ser feita. "
                                        "4 aviso(s), que não impedem a geração. Nada foi gravado."));
        // Nothing shown by the generation window itself.
        QVERIFY(apoio.mensagens.boxes().isEmpty());
    }

    // A relationship problem opens the editor of its kind, modally, on the
    // problem's year and row.
    void editorDeRelacionamento()
    {
        ApoioDesktop apoio;
        apoio.conectar();
        QString titulo;
        relacionamento::Exercicio exercicio = relacionamento::Exercicio::Atual;
        QString ficha;
        quandoModal<TFRelacionar>([&](TFRelacionar *editor) {
            titulo = editor->lblTitulo->text();
            exercicio = editor->exercicioVisivel();
            ficha = editor->gradeVisivel()->model()->data(
                editor->gradeVisivel()->model()->index(editor->gradeVisivel()->currentIndex().row(), 1)).toString();
            editor->reject();
        });
        desktop::QtWindows().openModalAt(ui::FixWindow::RelacionarDeducao, {true, QStringLiteral("34")});
        QCOMPARE(titulo, QStringLiteral("Relacionamento dos Códigos SIOPE [RECEITA DEDUÇÃO]"));
        QCOMPARE(exercicio, relacionamento::Exercicio::Seguinte);
        QCOMPARE(ficha, QStringLiteral("34"));
        QVERIFY(apoio.mensagens.boxes().isEmpty());
    }

    // Enter (or a double-click) on a relationship problem asks the window
    // port for the editor of its kind on its year and row; the generation's
    // own stop does the same.
    void problemaAbreAnoELinha_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("seguinte");
        QTest::addColumn<QString>("grupoProblema");
        QTest::addColumn<int>("janela");
        QTest::addColumn<QString>("linha");
        QTest::newRow("dedução seguinte")
            << "UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL WHERE FICHA = 32" << true << "Deduções"
            << int(ui::FixWindow::RelacionarDeducao) << "32";
        QTest::newRow("receita atual") << "UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 2" << false
                                       << "Fichas de receita" << int(ui::FixWindow::RelacionarReceita) << "2";
        QTest::newRow("despesa seguinte")
            << "UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.1.90.13.00'" << true << "Elementos"
            << int(ui::FixWindow::RelacionarDespesa) << "3.1.90.13.00";
    }
    void problemaAbreAnoELinha()
    {
        QFETCH(QString, sql);
        QFETCH(bool, seguinte);
        QFETCH(QString, grupoProblema);
        QFETCH(int, janela);
        QFETCH(QString, linha);
        ApoioDesktop apoio;
        Tdm &dm = apoio.conectar();
        (seguinte ? dm.ConexaoSeg : dm.Conexao).execute(sql);
        geracao::Escolhas escolhas;
        escolhas.referencia = geracao::itensReferencia().at(5);
        TfrmPendencias pendencias([&] { return geracao::verificarPendencias(dm, escolhas); });
        pendencias.atualizar();
        pendencias.show();
        QTreeWidgetItem *g = grupo(pendencias.lstPendencias, grupoProblema);
        QVERIFY(g);
        QVERIFY(pendencias.lblResumo->text().contains(QStringLiteral("impede(m) a geração")));
        pendencias.lstPendencias->setCurrentItem(g->child(1));
        QTest::keyClick(pendencias.lstPendencias, Qt::Key_Return);
        QCOMPARE(apoio.janelas.opened(), QList<ui::FixWindow>{ui::FixWindow(janela)});
        QCOMPARE(apoio.janelas.place(0), (ui::FixPlace{seguinte, linha}));

        // The run stops with its message and opens the same place.
        apoio.janelas.clear();
        geracao::Escolhas corrida = escolhas;
        corrida.caminho = apoio.pasta.file(QStringLiteral("siope.csv"));
        geracao::SemAcompanhamento acompanhamento;
        geracao::GeracaoBimestral geracao(dm, acompanhamento);
        geracao.definirParteDespesa(geracao::criarParteDespesa());
        QCOMPARE(geracao.btnGeraArqClick(corrida), geracao::GeracaoBimestral::Resultado::Interrompido);
        QCOMPARE(apoio.janelas.opened(), QList<ui::FixWindow>{ui::FixWindow(janela)});
        QCOMPARE(apoio.janelas.place(0), (ui::FixPlace{seguinte, linha}));
    }

    void semBimestre()
    {
        ApoioDesktop apoio;
        TfrmGerarBimestral janela(apoio.conectar());
        janela.show();
        QTest::mouseClick(janela.btnPendencias, Qt::LeftButton);
        QCOMPARE(apoio.mensagens.texts(),
                 QStringList{QStringLiteral("Escolha o Bimestre de Referência !")});
    }
};

QTEST_MAIN(TestePendenciasJanela)
#include "tst_desktop_pendencias.moc"
