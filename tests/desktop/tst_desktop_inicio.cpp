/*
 * Tests the desktop start-up on a sample installation built by ApoioDesktop, whose scripted
 * message boxes record everything shown. With the database file removed, creating the module ends
 * the program with status 1 after a single error box, and leaves no data module and no main
 * window. A normal start builds the data module and a hidden main window. Once shown, that
 * window's status panels come from CADCLI, the version and the user name. The caption gains the
 * update date when the program file is present, and argument parsing decides between opening the
 * window and running a command.
 */
#include "ApoioDesktop.h"

#include "desktop/Desktop.h"
#include "desktop/PrincipalSIOPE.h"

#include <QApplication>
#include <QFile>
#include <QTest>

class TesteInicio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bancoAusenteTerminaAntesDaJanela();
    void inicioCriaModuloDepoisJanela();
    void captionComProgramaAtualizado_data();
    void captionComProgramaAtualizado();
    void opcoes_data();
    void opcoes();
};

// Counts the top-level widgets that are main windows, so a test can show that none outlive a
// failed or finished start. qobject_cast gives nullptr for any other widget, so each comparison
// adds 0 or 1.
static int janelasPrincipais()
{
    int n = 0;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        n += qobject_cast<TfrmPrincipalSIOPE2017 *>(w) != nullptr;
    return n;
}

void TesteInicio::bancoAusenteTerminaAntesDaJanela()
{
    ApoioDesktop apoio;
    // Deleting the sample's database file is what makes criarModulo fail. QVERIFY also confirms
    // that the file existed at that path.
    QVERIFY(QFile::remove(apoio.instalacao + QStringLiteral("/ARQ2017/TAVU2017.FDB")));

    int status = -1;
    // criarModulo reports the fatal case by throwing ui::ProgramEnd instead of returning. Reaching
    // QFAIL would mean it returned normally.
    try {
        desktop::criarModulo(QStringLiteral("MARIA"));
        QFAIL("the program should have ended");
    } catch (const ui::ProgramEnd &fim) {
        status = fim.status();
    }
    QCOMPARE(status, 1);
    QCOMPARE(apoio.mensagens.boxes().size(), 1);
    const ui::MessageBox &caixa = apoio.mensagens.last();
    QCOMPARE(caixa.caption, QStringLiteral("Erro na Base de Dados"));
    QCOMPARE(caixa.text, QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."));
    QCOMPARE(caixa.icon, ui::Icon::Error);
    // After the failure, neither the data module singleton nor any main window may remain.
    QVERIFY(Tdm::instancia() == nullptr);
    QCOMPARE(janelasPrincipais(), 0);
}

void TesteInicio::inicioCriaModuloDepoisJanela()
{
    ApoioDesktop apoio;
    {
        // The module lives only in this inner scope, so leaving the scope destroys the window and
        // the data module before the checks after the block.
        const std::unique_ptr<desktop::Modulo> modulo = desktop::criarModulo(QStringLiteral("MARIA"));
        QVERIFY(modulo->dm);
        QCOMPARE(Tdm::instancia(), modulo->dm.get());
        QVERIFY(modulo->principal);
        // criarModulo builds the window hidden. Showing it is left to the caller, and the panels
        // are read only after show().
        QVERIFY(!modulo->principal->isVisible());

        TfrmPrincipalSIOPE2017 &janela = *modulo->principal;
        janela.show();
        const fb::ResultSet cliente =
            modulo->dm->Conexao.query(QStringLiteral("select CLNT1, MEXER from CADCLI"));
        // Panels 0 and 1 must match the first row of CADCLI. The sample holds MEXER "2017" and a
        // non-empty CLNT1.
        QCOMPARE(janela.painel(0), cliente.value(0, QStringLiteral("MEXER")).toString());
        QCOMPARE(janela.painel(0), QStringLiteral("2017"));
        QCOMPARE(janela.painel(1), cliente.value(0, QStringLiteral("CLNT1")).toString());
        QVERIFY(!janela.painel(1).isEmpty());
        QCOMPARE(janela.painel(2), QStringLiteral("Versão : ") + QStringLiteral(SIOPE_VERSAO));
        QCOMPARE(janela.painel(3), QStringLiteral("Usuário: MARIA"));
        // No "SIOPE_TAVU8.EXE" beside the program: the design-time caption.
        QCOMPARE(janela.windowTitle(), TfrmPrincipalSIOPE2017::CAPTION);
        QVERIFY(janela.pcenter->isVisible());
        QVERIFY(apoio.mensagens.boxes().isEmpty());
    }
    // The window goes first, then the module and its connections.
    QVERIFY(Tdm::instancia() == nullptr);
    QCOMPARE(janelasPrincipais(), 0);
}

void TesteInicio::captionComProgramaAtualizado_data()
{
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QString>("quando");
    QTest::newRow("meia-noite") << QTime(0, 0) << QStringLiteral("15/03/2017");
    QTest::newRow("com hora") << QTime(14, 5, 9) << QStringLiteral("15/03/2017 14:05:09");
}

void TesteInicio::captionComProgramaAtualizado()
{
    QFETCH(QTime, hora);
    QFETCH(QString, quando);
    ApoioDesktop apoio;
    // Both executables are written with two bytes. The caption takes the date from the
    // modification time of SIOPE_TAVU8_2017.EXE, which is set below.
    for (const char *nome : {"SIOPE_TAVU8.EXE", "SIOPE_TAVU8_2017.EXE"}) {
        QFile f(apoio.instalacao + QLatin1Char('/') + QLatin1String(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("MZ");
    }
    QFile programa(apoio.instalacao + QStringLiteral("/SIOPE_TAVU8_2017.EXE"));
    QVERIFY(programa.open(QIODevice::ReadWrite));
    // The rows give 15/03/2017 at midnight, shown as the date alone, and at 14:05:09, shown as
    // "15/03/2017 14:05:09".
    QVERIFY(programa.setFileTime(QDateTime(QDate(2017, 3, 15), hora), QFileDevice::FileModificationTime));
    programa.close();

    // The window is built directly on the connection from apoio.conectar(), without going through
    // criarModulo.
    TfrmPrincipalSIOPE2017 janela(apoio.conectar(), QStringLiteral("MARIA"));
    janela.show();
    QCOMPARE(janela.windowTitle(), TfrmPrincipalSIOPE2017::CAPTION + QStringLiteral(" - Atualizado dia ") + quando
                                       + QStringLiteral("   Versão : ") + QStringLiteral(SIOPE_VERSAO));
}

void TesteInicio::opcoes_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("pasta");
    // Rows with desktop true yield options with usuario and an optional pasta, and "--usuario=ANA
    // PAULA" keeps its space. A positional command, "--usuario" with no value, or "--help" yields
    // nullopt.
    QTest::newRow("nada") << QStringList{} << true << QString() << QString();
    QTest::newRow("usuario") << QStringList{"--usuario", "ANA"} << true << "ANA" << QString();
    QTest::newRow("usuario=") << QStringList{"--usuario=ANA PAULA"} << true << "ANA PAULA" << QString();
    QTest::newRow("pasta e usuario") << QStringList{"--pasta", "/x/TAVU_8", "--usuario", "B"} << true << "B"
                                     << "/x/TAVU_8";
    QTest::newRow("comando") << QStringList{"gerar", "--bimestre", "6"} << false << QString() << QString();
    QTest::newRow("pasta e comando") << QStringList{"--pasta", "/x", "amostra"} << false << QString() << QString();
    QTest::newRow("usuario sem nome") << QStringList{"--usuario"} << false << QString() << QString();
    QTest::newRow("ajuda") << QStringList{"--help"} << false << QString() << QString();
}

void TesteInicio::opcoes()
{
    QFETCH(QStringList, argumentos);
    QFETCH(bool, desktop);
    QFETCH(QString, usuario);
    QFETCH(QString, pasta);
    const std::optional<desktop::Opcoes> o = desktop::lerOpcoes(argumentos);
    QCOMPARE(o.has_value(), desktop);
    if (!o)
        return;
    QCOMPARE(o->usuario, usuario);
    // pasta is optional, and an absent one compares as an empty QString.
    QCOMPARE(o->pasta.value_or(QString()), pasta);
}

QTEST_MAIN(TesteInicio)
#include "tst_desktop_inicio.moc"
