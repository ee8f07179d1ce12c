// Local mode when the engine runs with the system's configuration (the
// program's own could not be set up, or FIREBIRD names another): each
// database is held by the first process that opens it, so the module
// reserves the installation for its whole session, and a second program is
// told who holds it instead of that the database does not exist.
#include "AmbienteGeracao.h"
#include "config/TravaInstalacao.h"
#include "platform/firebird/EngineRoot.h"

#include <QFile>
#include <QProcess>
#include <QTest>

class TstSessaoLocal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessaoReservaAInstalacao()
    {
        AmbienteGeracao<> a;
        QVERIFY(!fb::embeddedSharesDatabases());
        QVERIFY(a.dm->travaLocal);
        // Not even a reader in another process gets it (flock -n: 1 when taken).
        QProcess leitor;
        leitor.start(QStringLiteral("flock"), {QStringLiteral("-n"), QStringLiteral("-s"),
                                               a.pastaDados() + u'/' + config::ARQ_TRAVA, QStringLiteral("true")});
        QVERIFY(leitor.waitForFinished(10000));
        QCOMPARE(leitor.exitCode(), 1);
    }
};

int main(int argc, char *argv[])
{
    // Before the client starts: the system's configuration.
    qputenv("FIREBIRD", QFile::encodeName(fb::api::systemEngineRoot()));
    QCoreApplication app(argc, argv);
    TstSessaoLocal t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_generation_sessao_local.moc"
