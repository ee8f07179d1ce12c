/*
 * Checks, row by row, that config::explicarFalhaDoMotor turns an engine message into a Portuguese
 * cause. Each row gives a FIREBIRD_LOCK value, the engine's text and the start the explanation
 * must have. The slot sets or clears the variable, builds an fb::EngineError with one fixed code
 * and the row's text, then clears the variable again. Only the prefix is compared, so wording
 * after the tested start may vary.
 */
#include "config/MotivoConexao.h"
#include "platform/firebird/EngineError.h"

#include <QtTest>

// Why a database does not open, from the engine's messages as Firebird 3
// formats them: the cause in Portuguese, the engine's words kept.
class TstMotivo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void motivo_data()
    {
        QTest::addColumn<QString>("lock"); // FIREBIRD_LOCK; empty: unset
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("inicio");
        // With FIREBIRD_LOCK unset, the folder named in the engine's message, /tmp/firebird/, is
        // the one the explanation must name, followed by the clause on what the engine coordinates
        // there.
        QTest::newRow("pasta de bloqueio padrão")
            << "" << "operating system directive access failed\n-Permission denied\n-/tmp/firebird/"
            << "o motor do Firebird não pode usar a pasta de bloqueio /tmp/firebird/, onde coordena";
        QTest::newRow("pasta de FIREBIRD_LOCK")
            << "/srv/lock" << "operating system directive access failed\n-Permission denied\n-/srv/lock/"
            << "o motor do Firebird não pode usar a pasta de bloqueio /srv/lock/";
        QTest::newRow("arquivo sem permissão")
            << "" << "I/O error during \"open\" operation for file \"/b/TAVU2017.FDB\"\n-Error while trying to "
                     "open file\n-Permission denied"
            << "sem permissão de leitura e escrita no arquivo da base";
        // Shows how the engine's words are kept: its three lines come back in parentheses after
        // the cause, joined by " / " instead of newlines.
        QTest::newRow("arquivo que falta")
            << "" << "I/O error during \"open\" operation for file \"/b/TAVU2017.FDB\"\n-Error while trying to "
                     "open file\n-No such file or directory"
            << "o arquivo da base não existe (motor: I/O error during \"open\" operation for file "
               "\"/b/TAVU2017.FDB\" / -Error while trying to open file / -No such file or directory)";
        QTest::newRow("senha")
            << "" << "Your user name and password are not defined. Ask your database administrator to set up a "
                     "Firebird login."
            << "usuário ou senha da suíte recusados";
        QTest::newRow("não é base") << "" << "file /b/x.fdb is not a valid database"
                                    << "o arquivo não é uma base de dados Firebird";
        QTest::newRow("em uso") << "" << "Database already opened with engine instance, incompatible with current"
                                << "a base está em uso por outro processo";
        // A message matching no known cause yields only the engine's words, so "check\n-x" becomes
        // "check / -x".
        QTest::newRow("outra causa: as palavras do motor") << "" << "internal gds software consistency check\n-x"
                                                           << "internal gds software consistency check / -x";
    }
    void motivo()
    {
        QFETCH(QString, lock);
        QFETCH(QString, motor);
        QFETCH(QString, inicio);
        // An empty row value means the variable must be absent, not empty, so no value from the
        // environment or an earlier row reaches the function.
        if (lock.isEmpty())
            qunsetenv("FIREBIRD_LOCK");
        else
            qputenv("FIREBIRD_LOCK", lock.toLocal8Bit());
        const QString texto = config::explicarFalhaDoMotor(fb::EngineError(335544344, motor));
        // Cleared before the check, because a failing QVERIFY2 leaves the slot at once and would
        // keep the variable set for the next row.
        qunsetenv("FIREBIRD_LOCK");
        QVERIFY2(texto.startsWith(inicio), qPrintable(texto));
    }
};

QTEST_GUILESS_MAIN(TstMotivo)
#include "tst_config_motivo.moc"
