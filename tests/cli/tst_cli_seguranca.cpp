// The program in processes of its own, under the faults of real use: a
// second run on the same installation, signals, a killed run, a full disk,
// an installation folder with accents, a diagnostic on an empty server
// folder, SIGTERM to the desktop module.
#include "ProgramaTeste.h"
#include "amostra/InstalacaoAmostra.h"
#include "platform/firebird/Connection.h"
#include "support/Amostra.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>
#include <sys/mount.h>

namespace {

using testsupport::conteudo;
using testsupport::retratoDaPasta;

const QString PROGRAMA = QStringLiteral(SIOPE_PROGRAMA);

// The tests' environment, with the language `lang` and no other locale
// variable nor installation chosen by the machine's own environment.
QProcessEnvironment ambiente(const QString &lang = QStringLiteral("pt_BR.UTF-8"))
{
    return programa::ambiente({QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"),
                               QStringLiteral("LC_MESSAGES"), QStringLiteral("LANGUAGE"),
                               QStringLiteral("SIOPE_PASTA"), QStringLiteral("LANG=") + lang});
}

using programa::Saida;

// The program, in this test's environment unless `env` says otherwise.
Saida rodar(const QStringList &argumentos, const QProcessEnvironment &env = ambiente())
{
    return programa::rodar(argumentos, env);
}

QStringList gerar(const QString &instalacao, int bimestre, const QString &saida)
{
    return {QStringLiteral("--pasta"), instalacao, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
            QString::number(bimestre), QStringLiteral("--saida"), saida, QStringLiteral("--nao")};
}

// Started, its output gathered until `trecho` shows up.
bool esperarTexto(QProcess &p, const QString &trecho, QString &lido, int ms = 120000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!lido.contains(trecho)) {
        if (relogio.elapsed() > ms || p.state() == QProcess::NotRunning)
            return false;
        p.waitForReadyRead(100);
        lido += QString::fromUtf8(p.readAll());
    }
    return true;
}

QStringList pendentes(const QString &pasta)
{
    QStringList achados;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String(".pending")))
            achados << caminho;
    }
    return achados;
}

// The rows of a few tables of each database of the installation: a
// database replaced or damaged no longer opens, or counts otherwise.
QStringList contagens(const QString &dir)
{
    QStringList c;
    const QList<QPair<QString, QString>> bases{
        {QStringLiteral("/ARQ2017/TAVU2017.FDB"), QStringLiteral("SELECT COUNT(*) AS N FROM RECTAB")},
        {QStringLiteral("/ARQ2017/TAVU2017.FDB"), QStringLiteral("SELECT COUNT(*) AS N FROM DESPES")},
        {QStringLiteral("/ARQ2018/TAVU2018.FDB"), QStringLiteral("SELECT COUNT(*) AS N FROM RECTAB")},
        {QStringLiteral("/TABDEF/TCE_PCASP.FDB"), QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS")}};
    for (const auto &[base, sql] : bases) {
        try {
            fb::Connection conexao;
            conexao.open(testsupport::parametrosSuite(dir + base));
            c << base + QLatin1Char(' ') + conexao.query(sql).value(0, QStringLiteral("N")).toString();
        } catch (const std::exception &e) {
            c << base + QStringLiteral(" não abre: ") + QString::fromLocal8Bit(e.what());
        }
    }
    return c;
}

// Every file of the installation but the databases (counted apart) and the
// report packet that "relatorio" writes for itself.
QMap<QString, QByteArray> retratoDaInstalacao(const QString &dir)
{
    QMap<QString, QByteArray> r = retratoDaPasta(dir);
    r.remove(QStringLiteral("ARQ2017/IMPORTAR_RECEITA_SIOPE_RELATORIO.XML"));
    return r;
}

QString hostLocal()
{
    char nome[256] = {};
    ::gethostname(nome, sizeof nome - 1);
    return QString::fromLocal8Bit(nome);
}

} // namespace

class TstCliSeguranca : public QObject
{
    Q_OBJECT

    // A bigger sample (a run of several seconds), for the tests that stop a
    // run in its middle.
    static QString amostraGrande(const testsupport::TempFolder &pasta)
    {
        amostra::Opcoes opcoes;
        opcoes.escala = 20;
        return testsupport::criarAmostra(pasta, opcoes);
    }

    testsupport::TempFolder m_protegida;
    QString m_instalacao; // one run done: packets, lists and SIOPETAVU.INI exist

private Q_SLOTS:
    void initTestCase()
    {
        m_instalacao = testsupport::criarAmostra(m_protegida);
        const Saida s = rodar(gerar(m_instalacao, 6, m_protegida.file(QStringLiteral("siope.csv"))));
        QVERIFY2(s.status == 0, qPrintable(s.texto));
    }

    // Every writer of the program, given a file of the installation (by its
    // name, in other letter case, through a link, a hard link) or a folder:
    // refused with a Portuguese message naming the file, and nothing of the
    // installation changed (its databases open and count the same rows).
    void escritoresRecusam_data()
    {
        QTest::addColumn<QStringList>("argumentos"); // "{alvo}": the target
        QTest::addColumn<QString>("alvo");           // relative to the installation ("../": the test folder)
        QTest::addColumn<QString>("motivo");
        const QString dir = m_instalacao;
        const QString pdfs = m_protegida.file(QStringLiteral("pdfs"));
        const QList<QPair<QString, QStringList>> escritores{
            {QStringLiteral("relatorio receita"), {"relatorio", "receita", "--pdf", "{alvo}"}},
            {QStringLiteral("relatorio despesa"), {"relatorio", "despesa", "--pdf", "{alvo}"}},
            {QStringLiteral("gerar --saida"), {"gerar", "--bimestre", "6", "--nao", "--saida", "{alvo}"}},
            {QStringLiteral("gerar --rastro"),
             {"gerar", "--bimestre", "6", "--nao", "--saida", m_protegida.file(QStringLiteral("outro.csv")), "--rastro",
              "{alvo}"}},
            {QStringLiteral("gerar --pdf"), // its first report's name: a link to the target
             {"gerar", "--bimestre", "6", "--nao", "--saida", m_protegida.file(QStringLiteral("outro.csv")), "--pdf",
              pdfs}},
            // A name without ".xml" gets it: the target through a link.
            {QStringLiteral("relacionamentos exportar"),
             {"relacionamentos", "exportar", "--tipo", "despesa", pdfs + QStringLiteral("/relacionamentos.xml")}},
        };
        const QString instalacao = QStringLiteral("da instalação e não pode ser substituído");
        const QList<QPair<QString, QString>> alvos{
            {QStringLiteral("TAVU.INI"), instalacao},
            {QStringLiteral("ARQ2017/TAVU2017.FDB"), instalacao},
            {QStringLiteral("ARQ2018/TAVU2018.FDB"), instalacao},
            {QStringLiteral("TABDEF/TCE_PCASP.FDB"), instalacao},
            {QStringLiteral("TABDEF/SIOPE_DESPESA_2017.XML"), instalacao},
            {QStringLiteral("ARQ2017/IMPORTAR_DESPESA_SIOPE.XML"), instalacao},
            {QStringLiteral("ARQ2017/SIOPETAVU.INI"), instalacao},
            // Both locks: a file in their place would free the installation.
            {QStringLiteral("ARQ2017/SIOPE_GERADOR.LCK"), instalacao},
            {QStringLiteral("ARQ2017/SIOPE_GERACAO.LCK"), instalacao},
            {QStringLiteral("arq2017/tavu2017.fdb"), instalacao},
            {QStringLiteral("../ligacao.pdf"), instalacao},
            {QStringLiteral("../vinculo.pdf"), instalacao},
            {QStringLiteral("ARQ2017"), QStringLiteral("pasta")},
        };
        for (const auto &[nome, argumentos] : escritores)
            for (const auto &[alvo, motivo] : alvos)
                QTest::addRow("%s / %s", qPrintable(nome), qPrintable(alvo))
                    << (QStringList{QStringLiteral("--pasta"), dir} + argumentos) << alvo << motivo;
    }
    void escritoresRecusam()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, alvo);
        QFETCH(QString, motivo);
        const QString dir = m_instalacao;
        const QString ligacao = m_protegida.file(QStringLiteral("ligacao.pdf"));
        const QString vinculo = m_protegida.file(QStringLiteral("vinculo.pdf"));
        const QString pdfs = m_protegida.file(QStringLiteral("pdfs"));
        // A case-insensitive file system would give "arq2017" the same folder.
        if (!QFileInfo::exists(dir + QStringLiteral("/arq2017"))) {
            QVERIFY(QFile::link(dir + QStringLiteral("/ARQ2017"), dir + QStringLiteral("/arq2017")));
            QVERIFY(QFile::link(dir + QStringLiteral("/TAVU.INI"), ligacao));
            QVERIFY(::link(QFile::encodeName(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")).constData(),
                           QFile::encodeName(vinculo).constData())
                    == 0);
        }
        const QString caminho = QDir::cleanPath(dir + u'/' + alvo);
        QDir(pdfs).removeRecursively();
        QVERIFY(QDir().mkpath(pdfs));
        QVERIFY(QFile::link(caminho, pdfs + QStringLiteral("/receitas-nao-importadas.pdf")));
        QVERIFY(QFile::link(caminho, pdfs + QStringLiteral("/relacionamentos.xml")));
        argumentos.replaceInStrings(QStringLiteral("{alvo}"), caminho);

        const auto antes = retratoDaInstalacao(dir);
        const QStringList linhasAntes = contagens(dir);
        const Saida s = rodar(argumentos);
        QVERIFY2(s.status != 0, qPrintable(s.texto));
        QVERIFY2(s.texto.contains(motivo), qPrintable(s.texto));
        QVERIFY2(s.texto.contains(QStringLiteral("Não foi possível gravar")) || s.texto.contains(QStringLiteral("--saida"))
                     || s.texto.contains(QStringLiteral("O arquivo de saída")),
                 qPrintable(s.texto));
        for (const char *ingles : {"cannot", "not found", "Unable", "No such", "denied"})
            QVERIFY2(!s.texto.contains(QLatin1String(ingles)), qPrintable(s.texto));
        QCOMPARE(retratoDaInstalacao(dir), antes);
        QCOMPARE(contagens(dir), linhasAntes);
        QVERIFY(!contagens(dir).join(u'\n').contains(QStringLiteral("não abre")));
    }

    // The sample installation written over the installation the program is
    // set up for: refused before any file is touched.
    void amostraSobreAInstalacao()
    {
        const auto antes = retratoDaInstalacao(m_instalacao);
        const QStringList linhasAntes = contagens(m_instalacao);
        const Saida s = rodar({QStringLiteral("--pasta"), m_instalacao, QStringLiteral("amostra"), m_instalacao,
                               QStringLiteral("--substituir")});
        QVERIFY2(s.status != 0, qPrintable(s.texto));
        QVERIFY2(s.texto.contains(QStringLiteral("da instalação e não pode ser substituído")), qPrintable(s.texto));
        QCOMPARE(retratoDaInstalacao(m_instalacao), antes);
        QCOMPARE(contagens(m_instalacao), linhasAntes);
    }

    // A folder holding a link to the year folder of a real installation:
    // "amostra" finds that installation through the link and refuses; with
    // --substituir it refuses to reach out of the folder through the link.
    // The linked database stays the same file, untouched, and nothing is
    // made in the folder.
    void amostraComPastaLigada_data()
    {
        QTest::addColumn<bool>("substituir");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sem --substituir") << false << "já tem uma instalação";
        QTest::newRow("--substituir")
            << true << "\": leva, por uma ligação simbólica, a \"{inst}/ARQ2017/TAVU2017.FDB\", fora da pasta \"{am}\"";
    }
    void amostraComPastaLigada()
    {
        QFETCH(bool, substituir);
        QFETCH(QString, motivo);
        testsupport::TempFolder pasta;
        const QString am = pasta.file(QStringLiteral("am"));
        QVERIFY(QDir().mkpath(am));
        QVERIFY(QFile::link(m_instalacao + QStringLiteral("/ARQ2017"), am + QStringLiteral("/ARQ2017")));
        const QString base = m_instalacao + QStringLiteral("/ARQ2017/TAVU2017.FDB");
        const auto antes = retratoDaInstalacao(m_instalacao);
        const QStringList linhasAntes = contagens(m_instalacao);
        const QDateTime alterada = QFileInfo(base).lastModified();

        QStringList argumentos{QStringLiteral("amostra"), am};
        if (substituir)
            argumentos << QStringLiteral("--substituir");
        const Saida s = rodar(argumentos);
        QVERIFY2(s.status == 1, qPrintable(s.texto));
        motivo.replace(QStringLiteral("{inst}"), m_instalacao).replace(QStringLiteral("{am}"), am);
        QVERIFY2(s.texto.contains(motivo), qPrintable(s.texto));
        QCOMPARE(QFileInfo(base).lastModified(), alterada);
        QCOMPARE(retratoDaInstalacao(m_instalacao), antes);
        QCOMPARE(contagens(m_instalacao), linhasAntes);
        QCOMPARE(QDir(am).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ARQ2017")});
    }

    // The program copied into a sample installation and run from there,
    // with no installation chosen (no --pasta, no SIOPE_PASTA): "amostra"
    // replaces the installation it runs from when asked with --substituir,
    // and only then.
    void amostraDeDentroDaInstalacao()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString copia = dir + QStringLiteral("/siope-gerador");
        QVERIFY(QFile::copy(PROGRAMA, copia));
        QVERIFY(QFile::setPermissions(copia, QFile::permissions(PROGRAMA)));
        // An installed program's data files, beside it as a package puts them.
        QVERIFY(QDir().mkpath(pasta.file(QStringLiteral("share"))));
        QVERIFY(QFile::link(qEnvironmentVariable("SIOPE_SAMPLE_DIR"), pasta.file(QStringLiteral("share/siope-gerador"))));
        const auto rodarCopia = [&](const QStringList &argumentos) {
            QProcess p;
            p.setProcessEnvironment(ambiente());
            p.start(copia, argumentos);
            p.closeWriteChannel();
            const bool terminou = p.waitForFinished(180000);
            return qMakePair(terminou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                             QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
        };
        const auto recusada = rodarCopia({QStringLiteral("amostra"), dir});
        QVERIFY2(recusada.first == 1, qPrintable(recusada.second));
        QVERIFY2(recusada.second.contains(QStringLiteral("já tem uma instalação")), qPrintable(recusada.second));

        const QDateTime antes = QFileInfo(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")).lastModified();
        const auto substituida = rodarCopia({QStringLiteral("amostra"), dir, QStringLiteral("--substituir")});
        QVERIFY2(substituida.first == 0, qPrintable(substituida.second));
        QVERIFY2(substituida.second.contains(QStringLiteral("Instalação de exemplo criada")), qPrintable(substituida.second));
        QVERIFY(QFileInfo(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")).lastModified() != antes);
        QVERIFY2(!contagens(dir).join(u'\n').contains(QStringLiteral("não abre")), qPrintable(contagens(dir).join(u'\n')));
    }

    // Local mode: a second run while the first is in its middle is told who
    // holds the installation, not that the database does not exist. The
    // first is held at its start by a save left open here (a run waits for
    // the saves it finds under way), and goes on when it ends.
    void segundaExecucaoLocal()
    {
        testsupport::TempFolder pasta;
        const QString dir = amostraGrande(pasta);
        fb::Connection gravando;
        gravando.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        gravando.startTransaction();
        gravando.execute(QStringLiteral("UPDATE CADCLI SET CLNT1 = CLNT1"));
        QProcess primeira;
        primeira.setProcessEnvironment(ambiente());
        primeira.setProcessChannelMode(QProcess::MergedChannels);
        primeira.start(PROGRAMA, gerar(dir, 6, pasta.file(QStringLiteral("a.csv"))));
        QString lido;
        QVERIFY2(esperarTexto(primeira, QStringLiteral("a leitura começa quando ela terminar"), lido), qPrintable(lido));
        const qint64 pid = primeira.processId();

        const Saida segunda = rodar(gerar(dir, 6, pasta.file(QStringLiteral("b.csv"))));
        gravando.rollback();
        QVERIFY(primeira.waitForFinished(180000));
        QCOMPARE(segunda.status, 1);
        QVERIFY2(!segunda.texto.contains(QStringLiteral("Base de Dados do Sistema não encontrada")), qPrintable(segunda.texto));
        QVERIFY2(segunda.texto.contains(QStringLiteral("A instalação está em uso por outra execução do Gerador de "
                                                       "Arquivos - SIOPE (computador ")
                                        + hostLocal() + QStringLiteral(", processo ")
                                        + QString::number(pid)),
                 qPrintable(segunda.texto));
        QVERIFY(segunda.texto.contains(QStringLiteral(", iniciada em ")));
        QVERIFY(!QFile::exists(pasta.file(QStringLiteral("b.csv"))));
        QCOMPARE(primeira.exitCode(), 0);
    }

    // Stopped in its middle: SIGINT or SIGTERM stop it at the next row, it
    // says so and exits 128 + the signal; killed outright after its first
    // lines, it cannot clean up. Either way the previous import file and
    // data files are whole, and the next run leaves no pending file.
    void paradaNoMeio_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::addColumn<QString>("depoisDe");
        QTest::newRow("SIGINT") << int(SIGINT) << "[gerado]";
        QTest::newRow("SIGTERM") << int(SIGTERM) << "[gerado]";
        QTest::newRow("SIGKILL") << int(SIGKILL) << "[gerado] Gerando o Arquivo CSV da Receita";
    }
    void paradaNoMeio()
    {
        QFETCH(int, sinal);
        QFETCH(QString, depoisDe);
        testsupport::TempFolder pasta;
        const QString dir = amostraGrande(pasta);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        QCOMPARE(rodar(gerar(dir, 6, saida)).status, 0);
        const auto antes = retratoDaPasta(pasta.path());

        QProcess p;
        p.setProcessEnvironment(ambiente());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(PROGRAMA, gerar(dir, 5, saida));
        QString lido;
        QVERIFY2(esperarTexto(p, depoisDe, lido), qPrintable(lido));
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(10000));
        lido += QString::fromUtf8(p.readAll());
        QVERIFY(!lido.contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
        auto depois = retratoDaPasta(pasta.path());
        if (sinal == SIGKILL) {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            for (const QString &pendente : pendentes(pasta.path()))
                depois.remove(QDir(pasta.path()).relativeFilePath(pendente));
        } else {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 128 + sinal);
            const QString aviso = QStringLiteral("Geração interrompida (") + QString::fromLatin1(QTest::currentDataTag());
            QVERIFY2(lido.contains(aviso), qPrintable(lido));
            QCOMPARE(pendentes(pasta.path()), QStringList());
        }
        QCOMPARE(depois, antes);

        QCOMPARE(rodar(gerar(dir, 5, saida)).status, 0);
        QCOMPARE(pendentes(pasta.path()), QStringList());
    }

    // A full disk: the run stops with a message naming the reason, the
    // previous import file, packets, lists, SIOPETAVU.INI and reports stay
    // whole; an export keeps the previous exchange file.
    void discoCheio_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<int>("livre"); // KB left free; -1: half of what the command writes
        QTest::newRow("cheio") << "gerar" << 0;   // SIOPETAVU.INI cannot be written
        QTest::newRow("12 KB") << "gerar" << 12;  // a packet cannot
        QTest::newRow("24 KB") << "gerar" << 24;  // a later packet cannot
        QTest::newRow("relatórios em PDF") << "gerar --pdf" << -1;
        QTest::newRow("exportação") << "exportar" << -1;
        QTest::newRow("rastro") << "gerar --rastro" << 0; // the trace is the first file written
    }
    void discoCheio()
    {
        QFETCH(QString, comando);
        QFETCH(int, livre);
        testsupport::TempFolder pasta;
        const QString ponto = pasta.file(QStringLiteral("disco"));
        QVERIFY(QDir().mkpath(ponto));
        if (::mount("tmpfs", QFile::encodeName(ponto).constData(), "tmpfs", 0, "size=24m") != 0)
            QSKIP("a small file system cannot be mounted here (needs CAP_SYS_ADMIN)");
        struct Desmontar
        {
            QByteArray ponto;
            ~Desmontar() { ::umount2(ponto.constData(), MNT_DETACH); }
        } desmontar{QFile::encodeName(ponto)};

        testsupport::TempFolder origem;
        const QString modelo = testsupport::criarAmostra(origem);
        const QString dir = ponto + QStringLiteral("/TAVU_8");
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), modelo, dir}), 0);
        amostra::escreverTavuIni(dir); // its own places, on the small file system
        const QString saida = ponto + QStringLiteral("/siope.csv");
        const QString pdfs = ponto + QStringLiteral("/pdfs");
        const QString exportado = ponto + QStringLiteral("/despesa.xml");
        auto argumentos = [&](int bimestre) {
            if (comando == QLatin1String("exportar"))
                return QStringList{QStringLiteral("--pasta"), dir, QStringLiteral("relacionamentos"),
                                   QStringLiteral("exportar"), QStringLiteral("--tipo"), QStringLiteral("despesa"),
                                   exportado};
            QStringList a = gerar(dir, bimestre, saida);
            if (comando == QLatin1String("gerar --pdf"))
                a << QStringLiteral("--pdf") << pdfs;
            // The trace of the run that fills it; none for the first.
            if (comando == QLatin1String("gerar --rastro") && bimestre != 6)
                a << QStringLiteral("--rastro") << ponto + QStringLiteral("/rastro.txt");
            return a;
        };
        QCOMPARE(rodar(argumentos(6)).status, 0);
        const auto antes = retratoDaPasta(ponto);
        if (livre < 0) {
            // What the command wrote: the exchange file, or the import
            // file, the data folder's files and the reports.
            qint64 escrito = QFileInfo(exportado).size();
            if (comando != QLatin1String("exportar"))
                for (auto it = antes.cbegin(); it != antes.cend(); ++it)
                    if (!it.key().contains(QLatin1String("TABDEF")) && !it.key().endsWith(QLatin1String("TAVU.INI")))
                        escrito += QFileInfo(ponto + u'/' + it.key()).size();
            livre = int(escrito / 2 / 1024);
        }

        // Fill what is left.
        QFile enchimento(ponto + QStringLiteral("/enchimento"));
        QVERIFY(enchimento.open(QIODevice::WriteOnly));
        const QByteArray bloco(64 * 1024, 'x');
        while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
        }
        QByteArray byte("x");
        while (enchimento.write(byte) == 1 && enchimento.flush()) {
        }
        enchimento.close();
        QVERIFY(enchimento.resize(enchimento.size() - livre * 1024));

        const Saida s = rodar(argumentos(5));
        QFile::remove(ponto + QStringLiteral("/enchimento"));
        QVERIFY2(s.status != 0, qPrintable(s.texto));
        QVERIFY2(!s.texto.contains(QStringLiteral("Sucesso!")), qPrintable(s.texto));
        QVERIFY2(!s.texto.contains(QStringLiteral("Relatório gravado")), qPrintable(s.texto));
        QVERIFY2(s.texto.contains(QStringLiteral("Não foi possível gravar o arquivo")), qPrintable(s.texto));
        // In Portuguese whatever the locale.
        QVERIFY2(s.texto.contains(QStringLiteral("não há espaço livre no disco")), qPrintable(s.texto));
        QCOMPARE(retratoDaPasta(ponto), antes);
        QCOMPARE(pendentes(ponto), QStringList());
    }

    // A sample installation created and used in a folder with accents,
    // whatever the locale's character set.
    void pastaComAcentos_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("LANG=C") << "C";
        QTest::newRow("LANG=pt_BR.UTF-8") << "pt_BR.UTF-8";
    }
    void pastaComAcentos()
    {
        QFETCH(QString, lang);
        testsupport::TempFolder pasta;
        const QString dir = pasta.file(QStringLiteral("Instalação Açaí/TAVU_8"));
        const QProcessEnvironment env = ambiente(lang);
        const Saida criada = rodar({QStringLiteral("amostra"), dir}, env);
        QVERIFY2(criada.status == 0, qPrintable(criada.texto));
        const Saida verificada = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("verificar")}, env);
        QVERIFY2(verificada.texto.contains(QStringLiteral("TAVU2017.FDB (D): abre")), qPrintable(verificada.texto));
        QVERIFY2(verificada.texto.contains(QStringLiteral("TCE_PCASP.FDB (TD): abre")), qPrintable(verificada.texto));
        const QString saida = pasta.file(QStringLiteral("Instalação Açaí/siope çã.csv"));
        const Saida s = rodar(gerar(dir, 6, saida), env);
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        QVERIFY(conteudo(saida).contains("V;1;1;4.11.12.01.00.00;"));
    }

    // verificar with an empty server folder creates nothing anywhere.
    void verificarNaoCria_data()
    {
        QTest::addColumn<bool>("pastaVazia"); // else the key is empty
        QTest::newRow("pasta do servidor vazia") << true;
        QTest::newRow("chave vazia") << false;
    }
    void verificarNaoCria()
    {
        QFETCH(bool, pastaVazia);
        if (!pastaVazia && QFileInfo::exists(QStringLiteral("/TABDEF")))
            QSKIP("/TABDEF already exists on this machine");
        testsupport::TempFolder pasta;
        const QString vazia = pasta.file(QStringLiteral("servidor"));
        QVERIFY(QDir().mkpath(vazia));
        const QString ini = pasta.file(QStringLiteral("TAVU.INI"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[TAVU]\r\nServidor=127.0.0.1/1\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/TAVU_8/\r\n"
                    "Ano=2017\r\nDiretorio_Servidor=");
            if (pastaVazia)
                f.write(QFile::encodeName(vazia) + '/');
            f.write("\r\n");
        }
        const Saida s = rodar({QStringLiteral("--pasta"), pasta.path(), QStringLiteral("verificar")});
        QVERIFY2(s.texto.contains(QStringLiteral("TABDEF")), qPrintable(s.texto));
        QVERIFY(QDir(vazia).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        const bool criou = QFileInfo::exists(QStringLiteral("/TABDEF"));
        if (!pastaVazia && criou)
            QDir(QStringLiteral("/TABDEF")).removeRecursively();
        QVERIFY(pastaVazia || !criou);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("servidor"), QStringLiteral("TAVU.INI")}));
    }

    // SIGTERM to the desktop module (offscreen): it closes as on "Sair"
    // within a few seconds, with 128 + the signal.
    void sinalAoDesktop()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        QProcessEnvironment env = ambiente();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(PROGRAMA, {QStringLiteral("--pasta"), dir});
        QVERIFY(p.waitForStarted());
        // Up when the module holds the installation (local mode) and its
        // window had time to show.
        const QString trava = dir + QStringLiteral("/ARQ2017/SIOPE_GERADOR.LCK");
        QElapsedTimer espera;
        espera.start();
        while (QFileInfo(trava).size() == 0 && espera.elapsed() < 30000 && p.state() == QProcess::Running)
            QTest::qWait(100);
        QTest::qWait(1500);
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), SIGTERM);
        const bool terminou = p.waitForFinished(5000);
        if (!terminou) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(terminou, "o módulo desktop não terminou em 5 s depois de SIGTERM");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
        QCOMPARE(QFileInfo(trava).size(), 0); // released
    }
};

QTEST_GUILESS_MAIN(TstCliSeguranca)
#include "tst_cli_seguranca.moc"
