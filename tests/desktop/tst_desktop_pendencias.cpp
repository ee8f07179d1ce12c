// "Verificar Pendências" of the generation window: the list of the
// check-only run, a double-click that opens the window that fixes a
// problem, and the list checked again when that window closes.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/GerarBimestral.h"
#include "desktop/Pendencias.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionarJanela.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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
        QCOMPARE(depois,
                 (QStringList{QStringLiteral("Códigos de receita que o SIOPE não importará (1)"),
                              QStringLiteral("Códigos de despesa que o SIOPE não importará (2)")}));
        QCOMPARE(apoio.janelas.opened(),
                 (QList<ui::FixWindow>{ui::FixWindow::Vinculo, ui::FixWindow::RelacionarDespesa}));
        QCOMPARE(resumo, QStringLiteral("3 pendência(s) encontrada(s). Nada foi gravado."));
        // Nothing shown by the generation window itself.
        QVERIFY(apoio.mensagens.boxes().isEmpty());
    }

    // A relationship problem opens the editor of its kind, modally.
    void editorDeRelacionamento()
    {
        ApoioDesktop apoio;
        apoio.conectar();
        QString titulo;
        quandoModal<TFRelacionar>([&](TFRelacionar *editor) {
            titulo = editor->lblTitulo->text();
            editor->reject();
        });
        desktop::QtWindows().openModal(ui::FixWindow::RelacionarDeducao);
        QCOMPARE(titulo, QStringLiteral("Relacionamento dos Códigos SIOPE [RECEITA DEDUÇÃO]"));
        QVERIFY(apoio.mensagens.boxes().isEmpty());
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
