// The file services a run relies on: pending files that replace their
// targets only on commit, checked writes, the counted folder lock.
#include "platform/os/FileWrite.h"
#include "platform/os/FolderLock.h"
#include "platform/os/PendingFiles.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::conteudo;

class TstOsArquivos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing replaced before commit(); everything after it; nothing left
    // when the set goes without commit().
    void pendentesSoNoCommit_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("confirmados") << true;
        QTest::newRow("abandonados") << false;
    }
    void pendentesSoNoCommit()
    {
        QFETCH(bool, confirmar);
        testsupport::TempFolder pasta;
        const QString alvo = pasta.file(QStringLiteral("saida.csv"));
        const QString dados = pasta.file(QStringLiteral("dados"));
        QVERIFY(QDir().mkpath(dados));
        os::writeFile(alvo, "antigo\r\n");
        os::writeFile(dados + QStringLiteral("/CONFIG.INI"), "A=1\r\n");
        os::writeFile(dados + QStringLiteral("/PACOTE.XML"), "<antigo/>");
        QVERIFY(QDir().mkpath(dados + QStringLiteral("/.pending")));
        os::writeFile(dados + QStringLiteral("/.pending/SOBRA.XML"), "de uma execução morta");
        {
            os::PendingFiles pendentes;
            const QString arquivo = pendentes.file(alvo);
            QCOMPARE(arquivo, pasta.file(QStringLiteral(".saida.csv.pending")));
            QCOMPARE(pendentes.file(alvo), arquivo);
            const QString pasta2 = pendentes.folder(dados, {QStringLiteral("CONFIG.INI"), QStringLiteral("FALTA.INI")});
            QCOMPARE(QDir(pasta2).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("CONFIG.INI")});
            os::writeFile(arquivo, "novo\r\n");
            os::writeFile(pasta2 + QStringLiteral("PACOTE.XML"), "<novo/>");
            os::writeFile(pasta2 + QStringLiteral("CONFIG.INI"), conteudo(pasta2 + QStringLiteral("CONFIG.INI")) + "B=2\r\n");
            QCOMPARE(conteudo(alvo), QByteArray("antigo\r\n"));
            QCOMPARE(conteudo(dados + QStringLiteral("/PACOTE.XML")), QByteArray("<antigo/>"));
            if (confirmar)
                pendentes.commit();
        }
        QCOMPARE(conteudo(alvo), confirmar ? QByteArray("novo\r\n") : QByteArray("antigo\r\n"));
        QCOMPARE(conteudo(dados + QStringLiteral("/PACOTE.XML")), confirmar ? QByteArray("<novo/>") : QByteArray("<antigo/>"));
        QCOMPARE(conteudo(dados + QStringLiteral("/CONFIG.INI")), confirmar ? QByteArray("A=1\r\nB=2\r\n") : QByteArray("A=1\r\n"));
        QVERIFY(!QFile::exists(dados + QStringLiteral("/SOBRA.XML")));
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("dados"), QStringLiteral("saida.csv")}));
        QCOMPARE(QDir(dados).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("CONFIG.INI"), QStringLiteral("PACOTE.XML")}));
    }

    // A write that fails (here the device that is always full) is an
    // error naming the file and the reason, never a short file reported as
    // written.
    void escritaQueFalha()
    {
        try {
            os::writeFile(QStringLiteral("/dev/full"), QByteArray(100000, 'x'));
            QFAIL("a write to /dev/full did not fail");
        } catch (const os::WriteError &e) {
            QCOMPARE(e.path(), QStringLiteral("/dev/full"));
            QVERIFY2(e.reason().contains(QStringLiteral("No space left")) || e.reason().contains(QStringLiteral("espaço")),
                     qPrintable(e.reason()));
        }
    }

    // Counted within the process; refused while another process holds it,
    // naming the holder; taken over when that process is gone.
    void trava()
    {
        testsupport::TempFolder pasta;
        const QString arquivo = pasta.file(QStringLiteral("X.LCK"));
        {
            os::FolderLock a, b;
            QVERIFY(a.tryLock(arquivo));
            QVERIFY(b.tryLock(arquivo));
            const os::FolderLock::Holder quem = os::FolderLock::readHolder(arquivo);
            QCOMPARE(quem.pid, qint64(QCoreApplication::applicationPid()));
            QVERIFY(quem.since.isValid());
            a.unlock();
            QCOMPARE(os::FolderLock::readHolder(arquivo).pid, quem.pid); // b still holds it
        }
        QCOMPARE(QFileInfo(arquivo).size(), 0);

        os::writeFile(arquivo, "outra-estacao\n99\n2017-12-01T07:08:09\n");
        os::FolderLock c;
        {
            const testsupport::TravaDeOutroProcesso outro(arquivo);
            QVERIFY(outro.travou());
            QVERIFY(!c.tryLock(arquivo));
            QCOMPARE(c.holder().host, QStringLiteral("outra-estacao"));
            QCOMPARE(c.holder().pid, qint64(99));
            QCOMPARE(c.holder().since.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), QStringLiteral("01/12/2017 07:08:09"));
        }
        QVERIFY(c.tryLock(arquivo));
    }

    // Shared holders run beside each other and keep an exclusive one out;
    // an exclusive holder keeps everyone out. Within the process a shared
    // lock becomes exclusive when nobody else shares it.
    void travaCompartilhada()
    {
        testsupport::TempFolder pasta;
        const QString arquivo = pasta.file(QStringLiteral("X.LCK"));
        using M = os::FolderLock::Mode;
        os::writeFile(arquivo, "");
        {
            const testsupport::TravaDeOutroProcesso leitor(arquivo, true);
            QVERIFY(leitor.travou());
            os::FolderLock a, b;
            QVERIFY(a.tryLock(arquivo, M::Shared));
            QVERIFY(!b.tryLock(arquivo, M::Exclusive));
            QCOMPARE(b.holder().pid, qint64(0));
            QVERIFY(a.tryLock(arquivo, M::Shared)); // still shared after the refusal
        }
        {
            os::FolderLock a, b;
            QVERIFY(a.tryLock(arquivo, M::Shared));
            QVERIFY(b.tryLock(arquivo, M::Exclusive));
            QCOMPARE(os::FolderLock::readHolder(arquivo).pid, qint64(QCoreApplication::applicationPid()));
        }
        os::writeFile(arquivo, "outra-estacao\n99\n2017-12-01T07:08:09\n");
        const testsupport::TravaDeOutroProcesso escritor(arquivo);
        QVERIFY(escritor.travou());
        os::FolderLock c;
        QVERIFY(!c.tryLock(arquivo, M::Shared));
        QCOMPARE(c.holder().host, QStringLiteral("outra-estacao"));
    }
};

QTEST_GUILESS_MAIN(TstOsArquivos)
#include "tst_os_arquivos.moc"
