/*
 * Runs the verification command against sample installations built in a temporary folder and
 * checks both its exit status and the report it writes. The data-driven case first damages the
 * sample: it either deletes one database file or overwrites it with junk bytes. It then points the
 * program folder at the sample, scripts the message port and runs the command into a string. It
 * puts the ports and the folder back before comparing any lines. Two further cases cover a folder
 * with no settings file and a server mode whose host does not answer.
 */
#include "cli/Verificar.h"
#include "config/Locais.h"
#include "platform/ui/ScriptedMessages.h"
#include "support/Amostra.h"

#include <QFile>
#include <QtTest>

// The installation check on sample installations, complete or missing a
// database.
class TstVerificar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verificar_data()
    {
        // Path relative to the installation. A leading '+' means the file is overwritten with
        // non-database bytes instead of being deleted, and an empty value leaves the sample whole.
        QTest::addColumn<QString>("remover");
        // The command's return value: 0 in the row where every base opens, 1 in each damaged row.
        QTest::addColumn<int>("status");
        // Each entry must match one whole output line exactly. Lines not listed are not checked.
        QTest::addColumn<QStringList>("linhas");
        // False in the rows where the current year's base or the PCASP base is gone. True when
        // only the next year's base is missing or broken.
        QTest::addColumn<bool>("entidade");
        QTest::addColumn<QString>("motivo"); // the start of the line under the base that does not open
        QTest::newRow("completa") << QString() << 0
            << QStringList{"  TAVU2017.FDB (D): abre", "  TAVU2018.FDB (DS): abre", "  TCE_PCASP.FDB (TD): abre"}
            << true << QString();
        // Losing only the next year's base leaves the current year open, so the entity lines stay
        // and exactly one reason line appears.
        QTest::newRow("sem o ano seguinte") << "ARQ2018/TAVU2018.FDB" << 1
            << QStringList{"  TAVU2017.FDB (D): abre", "  TAVU2018.FDB (DS): não abre"} << true
            << "      motivo: o arquivo da base não existe (motor: ";
        // Without the current year's base the PCASP base is still reported as opening, but the
        // entity lines are gone.
        QTest::newRow("sem o ano") << "ARQ2017/TAVU2017.FDB" << 1
            << QStringList{"  TAVU2017.FDB (D): não abre", "  TCE_PCASP.FDB (TD): abre"} << false
            << "      motivo: o arquivo da base não existe (motor: ";
        QTest::newRow("sem o PCASP") << "TABDEF/TCE_PCASP.FDB" << 1
            << QStringList{"  TCE_PCASP.FDB (TD): não abre"} << false
            << "      motivo: o arquivo da base não existe (motor: ";
        // The '+' keeps the file in place but fills it with junk. The reason line then says the
        // file is not a database rather than that it is missing.
        QTest::newRow("ano seguinte não é uma base") << "+ARQ2018/TAVU2018.FDB" << 1
            << QStringList{"  TAVU2018.FDB (DS): não abre"} << true
            << "      motivo: o arquivo não é uma base de dados Firebird desta versão (motor: ";
    }
    void verificar()
    {
        QFETCH(QString, remover);
        QFETCH(int, status);
        QFETCH(QStringList, linhas);
        QFETCH(bool, entidade);
        QFETCH(QString, motivo);

        testsupport::TempFolder pasta;
        const QString instalacao = testsupport::criarAmostra(pasta);
        // The overwritten file exists and is not empty, so the failure shows up as a bad file
        // rather than a missing one.
        if (remover.startsWith(u'+')) {
            // Replaced by a file that is not a database.
            QFile f(instalacao + u'/' + remover.mid(1));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(16384, 'x'));
        } else if (!remover.isEmpty()) {
            QVERIFY(QFile::remove(instalacao + u'/' + remover));
        }
        // Makes the command read the sample's TAVU.INI. The setting is cleared to empty once the
        // command returns.
        config::definirPastaPrograma(instalacao);
        ui::ScriptedMessages mensagens;
        // Only the message port is replaced; every other port keeps its installed value. The
        // previous set is held in antes so it can be restored.
        const ui::Ports antes = ui::ports();
        ui::Ports portas = antes;
        portas.messages = &mensagens;
        ui::installPorts(portas);

        QString texto;
        QTextStream out(&texto);
        const int resultado = comandoVerificar(out);
        // Restored before any comparison. A failing QCOMPARE returns from the function, and it
        // would otherwise leave the scripted ports and the sample folder installed for the tests
        // that follow.
        ui::installPorts(antes);
        config::definirPastaPrograma({});

        QCOMPARE(resultado, status);
        const QStringList saida = texto.split(u'\n');
        QCOMPARE(saida.first(), QStringLiteral("Arquivo de configuração: ") + instalacao + QStringLiteral("/TAVU.INI"));
        QVERIFY(saida.contains(QStringLiteral("Modo: local")));
        // Each place line is two spaces, the code padded to width two plus one space, then the
        // folder with a trailing slash. For example, "B" becomes "  B  " and "DS" becomes "  DS ".
        QVERIFY(saida.contains(QStringLiteral("  B  ") + instalacao + QStringLiteral("/ARQ2017/")));
        QVERIFY(saida.contains(QStringLiteral("  DS ") + instalacao + QStringLiteral("/ARQ2018/")));
        QVERIFY(saida.contains(QStringLiteral("  TD ") + instalacao + QStringLiteral("/TABDEF/")));
        for (const QString &linha : linhas)
            QVERIFY2(saida.contains(linha), qPrintable(linha));
        QCOMPARE(saida.contains(QStringLiteral("Estado: SP")), entidade);
        QCOMPARE(saida.contains(QStringLiteral("Exercício: 2017")), entidade);
        QCOMPARE(texto.contains(QStringLiteral("Entidade: ")), entidade);
        QVERIFY(!texto.contains(QStringLiteral("mobr"), Qt::CaseInsensitive));
        // The command reports only through the stream. Any message box would have been captured by
        // mensagens.
        QVERIFY(mensagens.boxes().isEmpty());
        // Matching is by substring, so only the start of the reason is checked; the engine detail
        // after "motor: " is left free. At most one reason line may appear.
        const qsizetype linhasDeMotivo = saida.filter(QStringLiteral("      motivo: ")).size();
        QCOMPARE(linhasDeMotivo, motivo.isEmpty() ? 0 : 1);
        if (!motivo.isEmpty())
            QVERIFY2(!saida.filter(motivo).isEmpty(), qPrintable(texto));
    }

    // No settings file where the program looks: the folder and what to do,
    // nothing read from a file that is not there.
    void semTavuIni()
    {
        testsupport::TempFolder pasta;
        // The fresh temporary folder holds no TAVU.INI, so the command stops after saying where it
        // looked.
        config::definirPastaPrograma(pasta.path());
        QString texto;
        QTextStream out(&texto);
        const int resultado = comandoVerificar(out);
        config::definirPastaPrograma({});
        QCOMPARE(resultado, 1);
        const QStringList saida = texto.split(u'\n');
        // value(0) gives an empty string on empty output, so the comparison fails instead of
        // reading past the list.
        QCOMPARE(saida.value(0), QStringLiteral("TAVU.INI não encontrado em ") + pasta.path());
        QVERIFY(texto.contains(QStringLiteral("--pasta DIR")));
        QVERIFY(texto.contains(QStringLiteral("siope-gerador amostra DIR")));
        // "integer" would appear only in a conversion message, so its absence shows that no year
        // was parsed from the missing file.
        QVERIFY(!texto.contains(QStringLiteral("integer")));
    }

    // A server that does not answer: the places are the server's, nothing opens.
    void modoServidor()
    {
        testsupport::TempFolder pasta;
        amostra::Opcoes opcoes;
        opcoes.servidor = true;
        // Loopback host with "/1" appended. The test expects nothing to answer there, so every
        // base fails to open.
        opcoes.host = QStringLiteral("127.0.0.1/1");
        const QString instalacao = testsupport::criarAmostra(pasta, opcoes);
        config::definirPastaPrograma(instalacao);

        QString texto;
        QTextStream out(&texto);
        const int resultado = comandoVerificar(out);
        config::definirPastaPrograma({});

        QCOMPARE(resultado, 1);
        const QStringList saida = texto.split(u'\n');
        QVERIFY(saida.contains(QStringLiteral("Modo: servidor (127.0.0.1/1)")));
        // In server mode the B place is the host, a colon and the server-side folder. The D place
        // is the workstation folder ending in a backslash, so the same folder appears in two
        // forms.
        QVERIFY(saida.contains(QStringLiteral("  B  127.0.0.1/1:") + instalacao + QStringLiteral("/ARQ2017/")));
        QVERIFY(saida.contains(QStringLiteral("  D  ") + instalacao + QStringLiteral("/ARQ2017\\")));
        QVERIFY(saida.contains(QStringLiteral("  TAVU2017.FDB (D): não abre")));
        // The entity lines come only from an opened current-year base, and none opens here.
        QVERIFY(!texto.contains(QStringLiteral("Entidade: ")));
    }
};

QTEST_GUILESS_MAIN(TstVerificar)
#include "tst_cli_verificar.moc"
