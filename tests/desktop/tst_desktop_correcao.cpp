// The windows a generation run opens to fix what stopped it, driven as the
// accountant drives them: the run has ended when the window opens, so what
// is related there is saved, and the next run starts.
#include "ApoioDesktop.h"
#include "QuandoModal.h"

#include "desktop/GerarBimestral.h"
#include "desktop/ListaJanela.h"
#include "desktop/QtWait.h"
#include "desktop/QtWindows.h"
#include "desktop/RelacionarJanela.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using Resultado = geracao::GeracaoBimestral::Resultado;

class TesteCorrecao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relacionarOndeAGeracaoParou_data();
    void relacionarOndeAGeracaoParou();
};

void TesteCorrecao::relacionarOndeAGeracaoParou_data()
{
    QTest::addColumn<QString>("tabela");  // the table and
    QTest::addColumn<QString>("chave");   // the condition of the row left without SIOPE code
    QTest::addColumn<QString>("linha");   // the row the editor opens on (ficha or code)
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("receita") << "RECDIS" << "FICHA = 2" << "2"
                             << "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual.";
    QTest::newRow("dedução") << "RECORC_DEDUCOES" << "FICHA = 32" << "32"
                             << "Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do "
                                "Exercicio Atual.";
    QTest::newRow("despesa") << "TABCATEC" << "CATEC = '3.3.90.36.00'" << "3.3.90.36.00"
                             << "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual.";
}

// The run stops with its message; the editor then opens on the row, with
// the keyboard on it; F2 and the picker relate the row again to the code
// it had (or the first entry under it); "Salvar" stores it (while a run held its reading, the save was
// refused: "A geração está em andamento..."); the next run goes through.
void TesteCorrecao::relacionarOndeAGeracaoParou()
{
    QFETCH(QString, tabela);
    QFETCH(QString, chave);
    QFETCH(QString, linha);
    QFETCH(QString, mensagem);
    ApoioDesktop apoio;
    Tdm &dm = apoio.conectar();
    const QString consulta = QStringLiteral("SELECT CONTA_SIOPE FROM %1 WHERE %2").arg(tabela, chave);
    const QString conta = dm.Conexao.query(consulta).value(0, QStringLiteral("CONTA_SIOPE")).toString();
    QVERIFY(!conta.isEmpty());
    dm.Conexao.execute(QStringLiteral("UPDATE %1 SET CONTA_SIOPE = NULL WHERE %2").arg(tabela, chave));

    // The desktop's own windows and waiting window: the editor reads and
    // saves apart, as in the program.
    desktop::QtWindows janelas;
    desktop::QtWait espera;
    ui::installPorts({&apoio.mensagens, &janelas, &espera});
    TfrmGerarBimestral geracao(dm);
    geracao.show();
    QVERIFY(QTest::qWaitForWindowActive(&geracao));
    geracao.cboReferencia->setCurrentIndex(1);
    geracao.edCaminho->setText(apoio.pasta.path() + QStringLiteral("/siope-correcao.csv"));

    bool abriu = false, emExecucao = true;
    QString linhaAtual, escolhida;
    QStringList antes, aoSalvar;
    bool focoNaGrade = false, focoVoltou = false;
    quandoModal<TFRelacionar>([&](TFRelacionar *editor) {
        abriu = true;
        emExecucao = geracao.emExecucao();
        (void)QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; });
        QTableView *grade = editor->gradeVisivel();
        antes = apoio.mensagens.texts();
        // Column 1: the ficha of a revenue or deduction, the code of an expense.
        linhaAtual = grade->currentIndex().siblingAtColumn(1).data().toString();
        focoNaGrade = QApplication::focusWidget() == grade;
        quandoModal<TFLista>([&](TFLista *lista) {
            lista->edCodigo->setText(conta);
            QTest::keyClick(lista->edCodigo, Qt::Key_Return);
            // The code the row had, or the first entry under it.
            const ds::Table &t = lista->lista().tabela();
            for (int i = 0; i < t.rowCount() && escolhida.isEmpty(); ++i) {
                const QString codigo = t.text(i, QStringLiteral("CODIGO"));
                if (codigo.startsWith(conta) && !relacionamento::ehTitulo(t.text(i, QStringLiteral("CHAVE")))) {
                    lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(i, 0));
                    escolhida = codigo;
                }
            }
            lista->btnOK->click();
        });
        QTest::keyClick(grade, Qt::Key_F2);
        apoio.mensagens.clear();
        // The picker gives the keyboard back to the grid.
        focoVoltou = QTest::qWaitFor([grade] { return QApplication::focusWidget() == grade; });
        // An access key clicks as an animation: its box comes a moment later.
        QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return !apoio.mensagens.texts().isEmpty(); }, 3000);
        aoSalvar = apoio.mensagens.texts();
        editor->reject();
    });
    apoio.mensagens.answer({ui::Button::No, ui::Button::No, ui::Button::No, ui::Button::No});
    geracao.btnGeraArq->click();

    QCOMPARE(geracao.ultimoResultado(), std::optional<Resultado>(Resultado::Interrompido));
    QVERIFY(abriu);
    QCOMPARE(antes, QStringList{mensagem});
    QVERIFY2(!emExecucao, "o editor abriu com a geração ainda em andamento");
    QCOMPARE(linhaAtual, linha);
    QVERIFY(focoNaGrade);
    QVERIFY(focoVoltou);
    QVERIFY(escolhida.startsWith(conta));
    QVERIFY2(aoSalvar.size() == 1 && aoSalvar.first().startsWith(QStringLiteral("Alteração Salva Com Sucesso")) && !aoSalvar.first().contains(QStringLiteral("andamento")),
             qPrintable(aoSalvar.join(QLatin1Char('|'))));
    QCOMPARE(dm.Conexao.query(consulta).value(0, QStringLiteral("CONTA_SIOPE")).toString(), escolhida);

    // The next run goes past that check, to the end.
    apoio.mensagens.clear();
    apoio.mensagens.answer({ui::Button::No, ui::Button::No, ui::Button::No, ui::Button::No});
    geracao.btnGeraArq->click();
    QVERIFY2(!apoio.mensagens.texts().contains(mensagem), qPrintable(apoio.mensagens.texts().join(QLatin1Char('|'))));
    QCOMPARE(geracao.ultimoResultado(), std::optional<Resultado>(Resultado::Gerado));
}

QTEST_MAIN(TesteCorrecao)
#include "tst_desktop_correcao.moc"
