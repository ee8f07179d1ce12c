// What a killed or interrupted command leaves behind, and what the next
// command does with it: a run killed at each step of putting its files in
// place is completed by whatever command comes next, even one refused
// before it starts; a signal at the end of a run gives the success or the
// stop, never both; a file past the size limit (ulimit -f) is a write that
// failed, said in Portuguese.
#include "ProgramaTeste.h"
#include "generation/GeracaoBimestral.h"
#include "platform/firebird/Connection.h"
#include "platform/os/FileWrite.h"
#include "platform/os/PendingFiles.h"
#include "support/Amostra.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using programa::Saida;
using testsupport::conteudo;

QStringList gerar(const QString &instalacao, int bimestre, const QString &saida)
{
    return {QStringLiteral("--pasta"), instalacao, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
            QString::number(bimestre), QStringLiteral("--saida"), saida, QStringLiteral("--nao")};
}

// The files a run writes in the data folder (packets, lists, settings,
// identification, history), by name: the folder's own files but the
// databases, the locks, and what is hidden.
QMap<QString, QByteArray> arquivosDaGeracao(const QString &pastaDados)
{
    QMap<QString, QByteArray> r;
    for (const QString &nome : QDir(pastaDados).entryList(QDir::Files)) {
        if (nome.endsWith(QLatin1String(".FDB"), Qt::CaseInsensitive) || nome.endsWith(QLatin1String(".LCK")))
            continue;
        r.insert(nome, conteudo(pastaDados + u'/' + nome));
    }
    return r;
}

// What a dead writer could have left in `pasta`.
QStringList restos(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral("*.gravando.*"), QStringLiteral(".pending*")},
                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The desktop module opened on the installation (offscreen) until it holds
// the installation, then closed by SIGTERM: its status.
int abrirEFecharDesktop(const QString &instalacao)
{
    QProcessEnvironment env = programa::ambiente();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SIOPE_PROGRAMA), {QStringLiteral("--pasta"), instalacao});
    if (!p.waitForStarted())
        return -1;
    const QString trava = instalacao + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK");
    QElapsedTimer espera;
    espera.start();
    while (QFileInfo(trava).size() == 0 && espera.elapsed() < 30000 && p.state() == QProcess::Running)
        QTest::qWait(100);
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

ino_t inode(const QString &arquivo)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
}

// Kill points of a commit: renames done when the process dies.
constexpr int ESCREVENDO_O_DIARIO = -1;
constexpr int DEPOIS_DA_ULTIMA = -2;

} // namespace

class TstCliInterrupcoes : public QObject
{
    Q_OBJECT

    testsupport::TempFolder m_outra;
    // A run of another bimester: what the killed run puts in place.
    QByteArray m_csvNovo;
    QMap<QString, QByteArray> m_dadosNovos;

private Q_SLOTS:
    void initTestCase()
    {
        const QString dir = testsupport::criarAmostra(m_outra);
        const QString saida = m_outra.file(QStringLiteral("siope.csv"));
        const Saida s = programa::rodar(gerar(dir, 5, saida));
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        m_csvNovo = conteudo(saida);
        m_dadosNovos = arquivosDaGeracao(dir + QStringLiteral("/ARQ2017"));
        QVERIFY(m_dadosNovos.size() > 3);
    }

    // A run killed while putting its files in place (while its journal is
    // written, before the first rename, between renames, after the last),
    // then a command refused before it starts, or the desktop module opened.
    // Either completes the putting in place first: the import file and every file of the data
    // folder are the killed run's (the previous run's when its journal was
    // never written), never a mix; and what the dead run left (journal,
    // staged files, the journal's temporary file) is gone.
    void commitMortoERecusa_data()
    {
        QTest::addColumn<int>("passo");
        QTest::addColumn<QStringList>("recusado"); // {dir}: the installation, {tmp}: the test folder
        QTest::addColumn<QString>("motivo");
        const QList<QPair<int, const char *>> passos{{ESCREVENDO_O_DIARIO, "escrevendo o diário"},
                                                     {0, "antes da primeira troca"},
                                                     {1, "depois da primeira troca"},
                                                     {3, "entre as trocas"},
                                                     {DEPOIS_DA_ULTIMA, "depois da última troca"}};
        const QList<std::tuple<const char *, QStringList, QString>> recusados{
            {"gerar de entidade desconhecida",
             {"gerar", "--bimestre", "6", "--nao", "--empresa", "999", "--saida", "{tmp}/outro.csv"},
             QStringLiteral("Entidade Contábil 999 não encontrada")},
            {"relatorio sobre a trava da geração",
             {"relatorio", "receita", "--pdf", "{dir}/ARQ2017/SIOPE_GERACAO.LCK"},
             QStringLiteral("da instalação e não pode ser substituído")},
            {"módulo desktop aberto e fechado", {}, QString()}};
        for (const auto &[passo, nomePasso] : passos)
            for (const auto &[nome, argumentos, motivo] : recusados)
                QTest::addRow("%s, %s", nomePasso, nome) << passo << argumentos << motivo;
    }
    void commitMortoERecusa()
    {
        QFETCH(int, passo);
        QFETCH(QStringList, recusado);
        QFETCH(QString, motivo);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString dados = dir + QStringLiteral("/ARQ2017");
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        const Saida primeira = programa::rodar(gerar(dir, 6, saida));
        QVERIFY2(primeira.status == 0, qPrintable(primeira.texto));
        const QByteArray csvAntigo = conteudo(saida);
        const QMap<QString, QByteArray> dadosAntigos = arquivosDaGeracao(dados);
        QVERIFY(csvAntigo != m_csvNovo);
        const QString diario = geracao::GeracaoBimestral::arquivoDiario(dados);

        // The run's own commit, in a process killed at that step.
        const pid_t filho = ::fork();
        QVERIFY(filho >= 0);
        if (filho == 0) {
            const int trocas = 1 + int(m_dadosNovos.size());
            os::testing::setSyncFault([passo](const QString &caminho) {
                if (passo == ESCREVENDO_O_DIARIO && caminho.endsWith(QLatin1String(".pending.journal")))
                    ::_exit(9);
                return 0;
            });
            os::testing::setCommitStep([passo, trocas](int feitas) {
                if (feitas == (passo == DEPOIS_DA_ULTIMA ? trocas : passo))
                    ::_exit(9);
            });
            os::PendingFiles pendentes(diario);
            os::writeFile(pendentes.file(saida), m_csvNovo);
            const QString preparados = pendentes.folder(dados);
            for (auto it = m_dadosNovos.cbegin(); it != m_dadosNovos.cend(); ++it)
                os::writeFile(preparados + it.key(), it.value());
            pendentes.commit();
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(filho, &status, 0), filho);
        QCOMPARE(WEXITSTATUS(status), 9);
        QVERIFY(!restos(dados).isEmpty());

        if (recusado.isEmpty()) {
            QCOMPARE(abrirEFecharDesktop(dir), 128 + SIGTERM);
        } else {
            recusado.replaceInStrings(QStringLiteral("{dir}"), dir);
            recusado.replaceInStrings(QStringLiteral("{tmp}"), pasta.path());
            const Saida s = programa::rodar(programa::naPasta(dir, recusado));
            QVERIFY2(s.status == 1, qPrintable(s.texto));
            QVERIFY2(s.texto.contains(motivo), qPrintable(s.texto));
        }

        const bool completou = passo != ESCREVENDO_O_DIARIO;
        QCOMPARE(conteudo(saida), completou ? m_csvNovo : csvAntigo);
        const QMap<QString, QByteArray> esperados = completou ? m_dadosNovos : dadosAntigos;
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            QVERIFY2(conteudo(dados + u'/' + it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(!QFile::exists(diario));
        QCOMPARE(restos(dados), QStringList());
    }

    // A signal at the very end of a run, as the files are put in place (sent
    // the moment the import file is replaced): either the run stops, with
    // 128 + the signal and no success said, or it finishes, with its success
    // and status 0; never the success followed by a stop's status.
    void sinalNoFimDaGeracao_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void sinalNoFimDaGeracao()
    {
        QFETCH(int, sinal);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(programa::rodar(gerar(dir, 6, saida)).status, 0);
        for (int vez = 0; vez < 3; ++vez) {
            const ino_t antes = inode(saida);
            QProcess p;
            p.setProcessEnvironment(programa::ambiente());
            p.start(QStringLiteral(SIOPE_PROGRAMA), gerar(dir, 5 - vez % 2, saida));
            QVERIFY(p.waitForStarted());
            QElapsedTimer espera;
            espera.start();
            // As close to the rename as the test can be.
            while (inode(saida) == antes && p.state() == QProcess::Running && espera.elapsed() < 120000)
                QThread::usleep(100);
            ::kill(pid_t(p.processId()), sinal);
            QVERIFY(p.waitForFinished(10000));
            const QString texto =
                QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            const bool sucesso = texto.contains(QStringLiteral("Arquivos Gerados Com Sucesso!"));
            if (p.exitCode() == 0) {
                QVERIFY2(sucesso, qPrintable(texto));
                QVERIFY2(!texto.contains(QStringLiteral("nterrompid")), qPrintable(texto));
            } else {
                QVERIFY2(p.exitCode() == 128 + sinal, qPrintable(texto));
                QVERIFY2(!sucesso, qPrintable(texto));
                QVERIFY2(texto.contains(QStringLiteral("Geração interrompida")), qPrintable(texto));
            }
            QCOMPARE(restos(dir + QStringLiteral("/ARQ2017")), QStringList());
        }
    }

    // A save that meets a run reading the installation (its tables reserved
    // for protected read, held here as a run holds them) waits for it and
    // says so in the README's words, through every door: a field changed
    // with "campos" and an exchange file of fields imported. It then saves;
    // stopped while it waits (before its point of no return, the commit), it
    // ends as stopped with nothing saved.
    void gravacaoEsperaAGeracao_data()
    {
        QTest::addColumn<bool>("importar");
        QTest::addColumn<bool>("parar");
        QTest::newRow("campos --gravar") << false << false;
        QTest::newRow("relacionamentos importar --tipo campos --gravar") << true << false;
        QTest::newRow("campos --gravar parado na espera") << false << true;
        QTest::newRow("relacionamentos importar parado na espera") << true << true;
    }
    void gravacaoEsperaAGeracao()
    {
        QFETCH(bool, importar);
        QFETCH(bool, parar);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString arquivo = pasta.file(QStringLiteral("campos.xml"));
        const auto campos = [&](const QStringList &argumentos) { return programa::naPasta(dir, argumentos); };
        // The file holds ficha 147 in field 14; the database, in 5.
        QCOMPARE(programa::rodar(campos({QStringLiteral("relacionamentos"), QStringLiteral("exportar"),
                                         QStringLiteral("--tipo"), QStringLiteral("campos"), arquivo}))
                     .status,
                 0);
        QCOMPARE(programa::rodar(campos({QStringLiteral("campos"), QStringLiteral("--ficha"), QStringLiteral("147"),
                                         QStringLiteral("--campo"), QStringLiteral("5"), QStringLiteral("--gravar")}))
                     .status,
                 0);
        const QStringList gravar =
            importar ? campos({QStringLiteral("relacionamentos"), QStringLiteral("importar"), QStringLiteral("--tipo"),
                               QStringLiteral("campos"), QStringLiteral("--gravar"), arquivo})
                     : campos({QStringLiteral("campos"), QStringLiteral("--ficha"), QStringLiteral("147"),
                               QStringLiteral("--campo"), QStringLiteral("14"), QStringLiteral("--gravar")});

        fb::Connection geracao;
        geracao.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        geracao.startProtectedRead({QStringLiteral("DESDIS")});
        QProcess p;
        p.setProcessEnvironment(programa::ambiente());
        p.start(QStringLiteral(SIOPE_PROGRAMA), gravar);
        const QString aviso = QStringLiteral("A geração está em andamento (nesta ou em outra estação): a gravação "
                                             "aguarda o fim dela...");
        QString lido;
        QElapsedTimer espera;
        espera.start();
        while (!lido.contains(aviso) && p.state() != QProcess::NotRunning && espera.elapsed() < 60000) {
            p.waitForReadyRead(100);
            lido += QString::fromUtf8(p.readAllStandardError());
        }
        const bool esperava = p.state() == QProcess::Running;
        if (parar) {
            // Stopped while the run still holds the tables.
            ::kill(pid_t(p.processId()), SIGTERM);
            p.waitForFinished(60000);
            QCOMPARE(p.state(), QProcess::NotRunning);
        }
        geracao.commit();
        p.waitForFinished(60000);
        QCOMPARE(p.state(), QProcess::NotRunning);
        lido += QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(esperava && lido.contains(aviso), qPrintable(lido));
        QVERIFY2(!lido.contains(QStringLiteral("Outra estação")), qPrintable(lido));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == (parar ? 128 + SIGTERM : 0), qPrintable(lido));
        QVERIFY2(lido.contains(QStringLiteral("Interrompido (SIGTERM)")) == parar, qPrintable(lido));
        QVERIFY2(!parar || !lido.contains(QStringLiteral("gravada")), qPrintable(lido));
        const Saida ficha = programa::rodar(campos({QStringLiteral("campos"), QStringLiteral("--ficha"), QStringLiteral("147")}));
        const QString campo = parar ? QStringLiteral("campo atual: 5 ") : QStringLiteral("campo atual: 14 ");
        QVERIFY2(ficha.out.contains(campo), qPrintable(ficha.texto));
    }

    // Past the size limit of files (ulimit -f), a write fails as on a full
    // disk: a Portuguese message naming the file, status 1, the file kept as
    // it was; the process is not killed by SIGXFSZ. The limit is above what
    // the database engine itself writes (its databases, its lock table); the
    // statement trace, appended to, is already past it.
    void limiteDeTamanho()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        const QString rastro = pasta.file(QStringLiteral("rastro.txt"));
        const QStringList comRastro = gerar(dir, 6, saida) + QStringList{QStringLiteral("--rastro"), rastro};
        QCOMPARE(programa::rodar(comRastro).status, 0);
        const qint64 limite = 16 * 1024 * 1024;
        {
            QFile f(rastro);
            QVERIFY(f.open(QIODevice::Append));
            const QByteArray linha("-- linha antiga do rastro\n");
            while (f.size() <= limite)
                QVERIFY(f.write(linha.repeated(4096)) > 0);
        }
        const QByteArray rastroAntes = conteudo(rastro);
        const QByteArray csvAntes = conteudo(saida);

        QProcess p;
        p.setProcessEnvironment(programa::ambiente());
        // sh's ulimit -f counts blocks of 512 bytes.
        p.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -f %1 && exec \"$0\" \"$@\"").arg(limite / 512),
                            QStringLiteral(SIOPE_PROGRAMA)}
                    + gerar(dir, 5, saida) + QStringList{QStringLiteral("--rastro"), rastro});
        QVERIFY(p.waitForFinished(180000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, "ended by a signal");
        QVERIFY2(p.exitCode() == 1, qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Não foi possível gravar o arquivo \"") + rastro
                                + QStringLiteral("\": não há espaço livre no disco")),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("Sucesso")), qPrintable(texto));
        QVERIFY(conteudo(rastro) == rastroAntes);
        QCOMPARE(conteudo(saida), csvAntes);
        QCOMPARE(restos(pasta.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstCliInterrupcoes)
#include "tst_cli_interrupcoes.moc"
