// The file services a run relies on: pending files that replace their
// targets only on commit (also when the program is killed in the middle of
// it), checked and synced writes, the output door, the counted folder lock.
#include "platform/os/FileWrite.h"
#include "platform/os/FolderLock.h"
#include "platform/os/Output.h"
#include "platform/os/PendingFiles.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::conteudo;

namespace {

// Every sync of a path holding `trecho` fails with EIO while it lives.
class SyncQueFalha
{
public:
    explicit SyncQueFalha(const QString &trecho)
    {
        os::testing::setSyncFault([trecho](const QString &caminho) { return caminho.contains(trecho) ? EIO : 0; });
    }
    ~SyncQueFalha() { os::testing::setSyncFault({}); }
};

QStringList nomes(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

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
            os::appendFile(QStringLiteral("/dev/full"), QByteArray(100000, 'x'));
            QFAIL("a write to /dev/full did not fail");
        } catch (const os::WriteError &e) {
            QCOMPARE(e.path(), QStringLiteral("/dev/full"));
            QCOMPARE(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"/dev/full\": não há espaço "
                                                 "livre no disco."));
        }
    }

    // The new content takes the file's name only after it was synced: a
    // sync that fails leaves the previous file and no temporary one. (A
    // rename before the sync would leave the new content in place.)
    void syncAntesDoNome_data()
    {
        QTest::addColumn<bool>("pendente");
        QTest::newRow("arquivo gravado") << false;
        QTest::newRow("pendentes confirmados") << true;
    }
    void syncAntesDoNome()
    {
        QFETCH(bool, pendente);
        testsupport::TempFolder pasta;
        const QString alvo = pasta.file(QStringLiteral("saida.csv"));
        os::writeFile(alvo, "antigo\r\n");
        try {
            if (pendente) {
                os::PendingFiles pendentes(pasta.file(QStringLiteral("diario")));
                os::writeFile(pendentes.file(alvo), "novo\r\n");
                const SyncQueFalha falha(QStringLiteral(".pending"));
                pendentes.commit();
            } else {
                const SyncQueFalha falha(QStringLiteral("saida.csv"));
                os::writeFile(alvo, "novo\r\n");
            }
            QFAIL("the failed sync was not reported");
        } catch (const os::WriteError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("erro de leitura ou gravação no disco")), qPrintable(e.message()));
        }
        QCOMPARE(conteudo(alvo), QByteArray("antigo\r\n"));
        QCOMPARE(nomes(pasta.path()), QStringList{QStringLiteral("saida.csv")});
    }

    // A commit killed after its journal is on disk is finished by the next
    // start (recover), whichever rename it stopped before; killed before
    // the journal, nothing changed. The program is killed for real: a child
    // process that _exit()s at that step. A rename that fails after the
    // journal is the same: once what stood in its way is gone, recover()
    // finishes the commit.
    void commitMorto_data()
    {
        QTest::addColumn<int>("passo"); // renames done when killed; -1: before the journal
        QTest::addColumn<bool>("falha"); // not killed: the next rename fails (its target is a folder)
        QTest::newRow("antes do diário") << -1 << false;
        QTest::newRow("antes da primeira troca") << 0 << false;
        QTest::newRow("entre as trocas") << 1 << false;
        QTest::newRow("depois da última troca") << 3 << false;
        // The failed commit must leave the pending files the journal names
        // (a clean-up that removes them loses the new B.INI for good).
        QTest::newRow("troca que falha no meio") << 2 << true;
    }
    void commitMorto()
    {
        QFETCH(int, passo);
        QFETCH(bool, falha);
        testsupport::TempFolder pasta;
        const QString alvo = pasta.file(QStringLiteral("saida.csv"));
        const QString dados = pasta.file(QStringLiteral("dados/"));
        const QString diario = pasta.file(QStringLiteral("dados/.diario"));
        QVERIFY(QDir().mkpath(dados));
        os::writeFile(alvo, "antigo");
        os::writeFile(dados + QStringLiteral("A.XML"), "antigo");
        os::writeFile(dados + QStringLiteral("B.INI"), "antigo");
        if (falha) {
            QVERIFY(QFile::remove(dados + QStringLiteral("B.INI")));
            QVERIFY(QDir().mkpath(dados + QStringLiteral("B.INI/ocupado")));
        }

        const pid_t filho = ::fork();
        QVERIFY(filho >= 0);
        if (filho == 0) {
            os::testing::setSyncFault([passo](const QString &caminho) {
                if (passo < 0 && caminho.contains(QLatin1String(".diario")))
                    ::_exit(9);
                return 0;
            });
            os::testing::setCommitStep([passo, falha](int feitas) {
                if (feitas == passo && !falha)
                    ::_exit(9);
            });
            try {
                os::PendingFiles pendentes(diario);
                os::writeFile(pendentes.file(alvo), "novo");
                const QString p = pendentes.folder(dados);
                os::writeFile(p + QStringLiteral("A.XML"), "novo");
                os::writeFile(p + QStringLiteral("B.INI"), "novo");
                pendentes.commit();
            } catch (const os::WriteError &) {
                ::_exit(9); // after the set was destroyed
            }
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(filho, &status, 0), filho);
        QCOMPARE(WEXITSTATUS(status), 9);
        QCOMPARE(QFile::exists(diario), passo >= 0);
        if (falha)
            QVERIFY(QDir(dados + QStringLiteral("B.INI")).removeRecursively());

        QCOMPARE(os::PendingFiles::recover(diario), passo >= 0);
        const QByteArray esperado = passo >= 0 ? "novo" : "antigo";
        QCOMPARE(conteudo(alvo), esperado);
        QCOMPARE(conteudo(dados + QStringLiteral("A.XML")), esperado);
        QCOMPARE(conteudo(dados + QStringLiteral("B.INI")), esperado);
        QVERIFY(!QFile::exists(diario));
        QVERIFY(!os::PendingFiles::recover(diario));
    }

    // A writer killed in the middle of a write leaves its temporary file;
    // the next write in that folder removes it, never the temporary of a
    // writer still at work (in this process or another).
    void temporariosDeEscritoresMortos()
    {
        testsupport::TempFolder pasta;
        const QString p = pasta.path();
        const auto temporarios = [p] {
            return QDir(p).entryList({QStringLiteral("*.gravando.*")}, QDir::Files | QDir::Hidden, QDir::Name);
        };
        // Dies while its file is half made.
        const pid_t morto = ::fork();
        QVERIFY(morto >= 0);
        if (morto == 0) {
            os::testing::setSyncFault([](const QString &) -> int { ::_exit(9); });
            os::writeFile(p + QStringLiteral("/.morto.pdf.pending"), "meio");
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(morto, &status, 0), morto);
        QCOMPARE(temporarios().size(), 1);
        // At work in another process: stops at its sync until killed.
        int pronto[2];
        QCOMPARE(::pipe(pronto), 0);
        const pid_t vivo = ::fork();
        QVERIFY(vivo >= 0);
        if (vivo == 0) {
            os::testing::setSyncFault([&pronto](const QString &) -> int {
                [[maybe_unused]] const ssize_t n = ::write(pronto[1], "x", 1);
                ::pause();
                return 0;
            });
            os::writeFile(p + QStringLiteral("/vivo.pdf"), "vivo");
            ::_exit(0);
        }
        char byte = 0;
        QCOMPARE(::read(pronto[0], &byte, 1), ssize_t(1));
        const QStringList doVivo = QStringList(temporarios()).filter(QStringLiteral(".vivo.pdf.gravando."));
        QCOMPARE(doVivo.size(), 1);

        // A write here, with its own temporary at work while it syncs.
        QStringList duranteAEscrita;
        os::testing::setSyncFault([&](const QString &caminho) {
            if (caminho.endsWith(QLatin1String("novo.pdf")))
                duranteAEscrita = temporarios();
            return 0;
        });
        os::writeFile(p + QStringLiteral("/novo.pdf"), "novo");
        os::testing::setSyncFault({});
        QCOMPARE(duranteAEscrita.size(), 2); // the live writer's and its own
        QVERIFY(duranteAEscrita.contains(doVivo.constFirst()));
        QCOMPARE(temporarios(), doVivo);
        QCOMPARE(conteudo(p + QStringLiteral("/novo.pdf")), QByteArray("novo"));

        ::kill(vivo, SIGKILL);
        QCOMPARE(::waitpid(vivo, &status, 0), vivo);
        os::removeDeadTemporaries(p);
        QCOMPARE(temporarios(), QStringList());
        ::close(pronto[0]);
        ::close(pronto[1]);
    }

    // The output door refuses every kind of forbidden target, each with its
    // reason in Portuguese, and changes nothing; it lets a file of its own
    // kind (or an empty one, or none) be replaced. A link to a file of the
    // user's is followed: that file gets the new content and the link stays
    // (renaming over the link itself would turn it into a copy).
    void portaDeSaida_data()
    {
        QTest::addColumn<QString>("alvo");     // in the test folder
        QTest::addColumn<QString>("motivo");   // empty: written
        const QString instalacao = QStringLiteral("é um arquivo da instalação e não pode ser substituído");
        QTest::newRow("arquivo da instalação") << "inst/TAVU.INI" << instalacao;
        QTest::newRow("outra caixa de letras") << "inst/tavu.ini" << "é o arquivo \"{p}/inst/TAVU.INI\" da instalação e não pode ser substituído";
        QTest::newRow("atalho para ele") << "atalho.pdf" << "é o arquivo \"{p}/inst/TAVU.INI\" da instalação e não pode ser substituído";
        QTest::newRow("pasta com atalho") << "link-inst/BASE.FDB" << "é o arquivo \"{p}/inst/BASE.FDB\" da instalação e não pode ser substituído";
        QTest::newRow("vínculo físico") << "vinculo.pdf" << "é o arquivo \"{p}/inst/BASE.FDB\" da instalação e não pode ser substituído";
        QTest::newRow("pasta") << "inst" << "é uma pasta; informe o nome de um arquivo";
        QTest::newRow("texto sem fim de linha") << "nota.txt" << "já existe e não é um relatório em PDF; não será substituído";
        QTest::newRow("outro PDF") << "antigo.pdf" << "";
        QTest::newRow("vazio") << "vazio.pdf" << "";
        QTest::newRow("novo") << "novo.pdf" << "";
        QTest::newRow("atalho para um PDF do usuário") << "meu-atalho.pdf" << "";
    }
    void portaDeSaida()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, motivo);
        testsupport::TempFolder pasta;
        const QString p = pasta.path();
        QVERIFY(QDir().mkpath(p + QStringLiteral("/inst")));
        os::writeFile(p + QStringLiteral("/inst/TAVU.INI"), "[TAVU]\r\nAno=2017\r\n");
        os::writeFile(p + QStringLiteral("/inst/BASE.FDB"), "base");
        os::writeFile(p + QStringLiteral("/nota.txt"), "uma nota sem fim de linha");
        os::writeFile(p + QStringLiteral("/antigo.pdf"), "%PDF-1.4 antigo");
        os::writeFile(p + QStringLiteral("/vazio.pdf"), {});
        QVERIFY(QFile::link(p + QStringLiteral("/inst/TAVU.INI"), p + QStringLiteral("/atalho.pdf")));
        QVERIFY(QFile::link(p + QStringLiteral("/inst"), p + QStringLiteral("/link-inst")));
        QVERIFY(QFile::link(p + QStringLiteral("/antigo.pdf"), p + QStringLiteral("/meu-atalho.pdf")));
        QVERIFY(::link(QFile::encodeName(p + QStringLiteral("/inst/BASE.FDB")).constData(),
                       QFile::encodeName(p + QStringLiteral("/vinculo.pdf")).constData())
                == 0);
        os::setProtectedFiles([p] { return QStringList{p + QStringLiteral("/inst/TAVU.INI"), p + QStringLiteral("/inst/BASE.FDB")}; });
        const auto antes = testsupport::retratoDaPasta(p);

        const QString caminho = p + QLatin1Char('/') + alvo;
        const QString apontado = QFileInfo(caminho).symLinkTarget();
        try {
            os::writeOutput(caminho, "%PDF-1.4 novo", os::pdfFile());
            os::setProtectedFiles({});
            QVERIFY2(motivo.isEmpty(), "refused target written");
            QCOMPARE(conteudo(caminho), QByteArray("%PDF-1.4 novo"));
            QCOMPARE(QFileInfo(caminho).symLinkTarget(), apontado);
            if (!apontado.isEmpty())
                QCOMPARE(conteudo(apontado), QByteArray("%PDF-1.4 novo"));
        } catch (const os::WriteError &e) {
            os::setProtectedFiles({});
            QCOMPARE(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"") + caminho + QStringLiteral("\": ")
                                      + QString(motivo).replace(QStringLiteral("{p}"), p) + QLatin1Char('.'));
            QCOMPARE(testsupport::retratoDaPasta(p), antes);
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
