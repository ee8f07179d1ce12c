// The headless commands as a user runs them: the program itself in a
// process, on a sample installation; exit status and what it prints.
#include "ProgramaTeste.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using programa::rodar;
using programa::Saida;

// Each test builds a throwaway sample installation in a TempFolder, runs the real program on it
// through rodar, then checks the exit status and the printed text. Some tests also check the files
// or database rows the run left behind.
class TestComandos : public QObject
{
    Q_OBJECT

    static QByteArray ler(const QString &arquivo)
    {
        // Returns an empty array when the file cannot be opened. A missing output file then fails
        // the content checks that follow, not this read.
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A sample installation in `pasta`, `sql` run first on the year's database.
    static QString amostraCom(const testsupport::TempFolder &pasta, const QString &sql)
    {
        // An empty sql leaves the sample as criarAmostra made it. Otherwise the statement runs
        // once on the 2017 database, before any run of the program.
        const QString dir = testsupport::criarAmostra(pasta);
        if (!sql.isEmpty()) {
            fb::Connection c;
            c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
            c.executeImmediate(sql);
        }
        return dir;
    }

private Q_SLOTS:
    // Columns: the options appended after the fixed "gerar --bimestre 6 --saida", the SQL applied
    // to the sample first, the expected exit status, a text expected in the combined output, and
    // the expected NOME line of SIOPETAVU.INI.
    void gerar_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<QByteArray>("nome"); // NOME of SIOPETAVU.INI after a run that generated
        // Status 0 is a successful generation. The rows below expect 2 when nothing is exported
        // and 1 for a refusal or an error.
        QTest::newRow("6º bimestre completo") << QStringList{QStringLiteral("--nao")} << "" << 0
                                              << "Arquivos Gerados Com Sucesso!" << QByteArray("NOME=...\r\n");
        // The expected NOME is compared as raw bytes of the INI file, ending in CR LF, so the
        // file's encoding is part of the check.
        QTest::newRow("empresa 2: o nome dela no SIOPETAVU.INI")
            << QStringList{QStringLiteral("--nao"), QStringLiteral("--empresa"), QStringLiteral("2")} << "" << 0
            << "Arquivos Gerados Com Sucesso!" << QByteArray("NOME=FUNDO MUNICIPAL DE EDUCA\xc7\xc3O\r\n");
        // Turning off both receipts and expenses leaves nothing to export. That outcome has its
        // own status, 2, distinct from the error status 1.
        QTest::newRow("nada a exportar")
            << QStringList{QStringLiteral("--sem-receitas"), QStringLiteral("--sem-despesas")} << "" << 2
            << "Nenhum Arquivo para Ser Exportado....!" << QByteArray();
        // "1;2" is malformed as a company, so it is rejected as invalid rather than looked up.
        QTest::newRow("empresa inválida") << QStringList{QStringLiteral("--empresa"), QStringLiteral("1;2")}
                                          << "" << 1 << "Entidade Contábil inválida" << QByteArray();
        // A well-formed but absent company must be refused before generation starts; gerar checks
        // that SIOPETAVU.INI was never created.
        QTest::newRow("empresa que não existe, recusada antes da geração")
            << QStringList{QStringLiteral("--empresa"), QStringLiteral("99")} << "" << 1
            << "Entidade Contábil 99 não encontrada" << QByteArray();
        // Clearing SIOPE_ID for sub-function 366 makes the pre-run check fail. The message must
        // name, in quotes, the window menu that sets that field.
        QTest::newRow("verificação aponta o menu que corrige")
            << QStringList{} << "UPDATE DESDIS SET SIOPE_ID = NULL WHERE SUBFUNCAO = '366'" << 1
            << "\"Relacionamento dos Campos da Despesa no SIOPE\"" << QByteArray();
        // Dropping a table the run reads makes a database error reach the user, and it is expected
        // translated into Portuguese.
        QTest::newRow("erro da base em português")
            << QStringList{} << "DROP TABLE TCERS_PARAM" << 1 << "A Tabela \"TCERS_PARAM\" não foi encontrada"
            << QByteArray();
    }
    void gerar()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, sql);
        QFETCH(int, status);
        QFETCH(QString, mostra);
        QFETCH(QByteArray, nome);
        testsupport::TempFolder pasta;
        const QString dir = amostraCom(pasta, sql);
        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        const Saida s = rodar(QStringList{QStringLiteral("--pasta"), dir, QStringLiteral("gerar"),
                                          QStringLiteral("--bimestre"), QStringLiteral("6"),
                                          QStringLiteral("--saida"), saida}
                              + opcoes);
        // The output is checked before the status, so a failing row prints what the program
        // actually said.
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
        QCOMPARE(s.status, status);
        const QString ini = dir + QStringLiteral("/ARQ2017/SIOPETAVU.INI");
        // Only a refusal on an unmodified sample proves nothing was written. The SQL rows fail
        // inside the run, so the INI is not checked for them.
        if (status == 1 && sql.isEmpty())
            QVERIFY(!QFile::exists(ini)); // refused before the run
        if (status == 0) {
            // The success line must be the very last thing on standard output, carrying the exact
            // path given to --saida.
            QVERIFY(s.out.endsWith(QStringLiteral("Arquivo gerado: ") + saida + u'\n'));
            QVERIFY(ler(saida).startsWith("V;"));
            // This receipt line is only required when every company is exported. A single
            // company's file is not held to it.
            if (!opcoes.contains(QStringLiteral("--empresa")))
                QVERIFY(ler(saida).contains("V;1;1;4.11.12.01.00.00;"));
            // A missing INI reads as empty, so this fails with the INI's content as the message.
            QVERIFY2(ler(ini).contains(nome), ler(ini).constData());
        }
    }

    // The decimal separator follows the regional setting for numbers; with
    // none (C, POSIX or unset), the Brazilian comma.
    void separadorDecimal_data()
    {
        // Over the tests' own environment: "NOME=valor" sets, "NOME" removes.
        QTest::addColumn<QStringList>("ambiente");
        // The expected separator character, "," or ".".
        QTest::addColumn<QString>("separador");
        // The reason verificar prints after the separator.
        QTest::addColumn<QString>("motivo");
        // ambiente sets LC_NUMERIC itself, so all three names must be removed for a row to have no
        // regional setting. The removals run before the row's own "LANG=..." entries, which then
        // add LANG back.
        const QStringList nenhuma{QStringLiteral("LC_ALL"), QStringLiteral("LC_NUMERIC"), QStringLiteral("LANG")};
        QTest::newRow("LANG=C") << nenhuma + QStringList{"LANG=C"} << ","
                                << "LANG=C não indica uma configuração regional: vírgula, como o SIOPE lê";
        QTest::newRow("LANG=C.UTF-8") << nenhuma + QStringList{"LANG=C.UTF-8"} << ","
                                      << "LANG=C.UTF-8 não indica uma configuração regional";
        QTest::newRow("nenhuma") << nenhuma << "," << "nenhuma configuração regional definida";
        // LC_ALL overrides the Brazilian LANG here, so the dot is expected.
        QTest::newRow("LC_ALL=en_US.UTF-8") << QStringList{"LC_ALL=en_US.UTF-8", "LANG=pt_BR.UTF-8"} << "."
                                            << "configuração regional LC_ALL=en_US.UTF-8";
        // pt_BR through LANG alone still gives the comma. The reason now names the setting instead
        // of the fallback.
        QTest::newRow("LANG=pt_BR.UTF-8") << nenhuma + QStringList{"LANG=pt_BR.UTF-8"} << ","
                                          << "configuração regional LANG=pt_BR.UTF-8";
        // With LC_ALL removed, LC_NUMERIC wins over LANG. This value also replaces the pt_BR one
        // that ambiente sets by default.
        QTest::newRow("LC_NUMERIC=en_US.UTF-8 vale mais que LANG")
            << QStringList{"LC_ALL", "LC_NUMERIC=en_US.UTF-8", "LANG=pt_BR.UTF-8"} << "."
            << "configuração regional LC_NUMERIC=en_US.UTF-8";
    }
    void separadorDecimal()
    {
        QFETCH(QStringList, ambiente);
        QFETCH(QString, separador);
        QFETCH(QString, motivo);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QProcessEnvironment env = programa::ambiente(ambiente);

        // verificar prints the separator it will use and why, and must exit 0 on the sample.
        const Saida v = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("verificar")}, env);
        QCOMPARE(v.status, 0);
        // With a setting, the reason follows the opening parenthesis, e.g. ("," (configuração
        // regional LANG=pt_BR.UTF-8).
        const QString linha = QStringLiteral("Separador decimal dos valores: \"") + separador + QStringLiteral("\" (");
        QVERIFY2(v.out.contains(linha + motivo), qPrintable(v.out));

        const QString saida = pasta.file(QStringLiteral("siope.csv"));
        const Saida g =
            rodar({QStringLiteral("--pasta"), dir, QStringLiteral("gerar"),
                   QStringLiteral("--bimestre"), QStringLiteral("2"), QStringLiteral("--saida"),
                   saida, QStringLiteral("--sem-despesas"), QStringLiteral("--nao")},
                  env);
        QCOMPARE(g.status, 0);
        // The CSV is decoded as Latin-1 and split on CR LF, and empty pieces are dropped.
        const QStringList linhas = QString::fromLatin1(ler(saida)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Requiring more than five lines keeps the value check from passing on a nearly empty
        // file.
        QVERIFY(linhas.size() > 5);
        // With "," the pattern is ^[0-9]+,[0-9]{2}$. "1234,56" matches, while "1.234,56", "-5,00"
        // and "12,5" do not: no grouping, no sign, exactly two decimals.
        const QRegularExpression valor(QStringLiteral("^[0-9]+") + QRegularExpression::escape(separador)
                                       + QStringLiteral("[0-9]{2}$"));
        for (const QString &l : linhas) {
            const QStringList campos = l.split(u';');
            // Fields from index 5 on are amounts. The first five are identifiers and are not
            // checked.
            for (int i = 5; i < campos.size(); ++i)
                QVERIFY2(valor.match(campos.at(i)).hasMatch(), qPrintable(l));
        }

        // Amounts shown on the terminal follow the same rule, with thousands.
        const Saida p = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("pendencias"),
                               QStringLiteral("--bimestre"), QStringLiteral("6")},
                              env);
        // The sample's forecast of 120000 is printed with thousands grouping: a comma for decimals
        // pairs with a dot for thousands, and a dot with a comma.
        const QString previsao = separador == QLatin1String(",") ? QStringLiteral("120.000,00")
                                                                 : QStringLiteral("120,000.00");
        QVERIFY2(p.out.contains(QStringLiteral("Previsão Atualizada 2017: ") + previsao), qPrintable(p.texto));
    }

    // Help, version and wrong command lines: Portuguese, help on standard
    // output with status 0, errors on standard error with status 1.
    void linhaDeComando_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("saida"); // on standard output when status is 0, else on standard error
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Comandos:\n  gerar ";
        // SIOPE_VERSAO is a string macro joined to the literals at compile time, so the expected
        // line tracks the program's version.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "siope-gerador " SIOPE_VERSAO "\n";
        // "gera" is a near miss of "gerar". linhaDeComando also requires the list of commands on
        // standard error for this row.
        QTest::newRow("comando desconhecido") << QStringList{"gera"} << 1
                                              << "siope-gerador: comando desconhecido: gera\n";
        QTest::newRow("verificar --help") << QStringList{"verificar", "--help"} << 0 << "Uso: siope-gerador verificar";
        QTest::newRow("gerar --help") << QStringList{"gerar", "--help"} << 0 << "Mostra os relatórios ao final.";
        QTest::newRow("amostra --help") << QStringList{"amostra", "--help"} << 0 << "--substituir";
        // The reported option name has its dashes stripped, and the message points to the
        // command's own --help.
        QTest::newRow("opção desconhecida") << QStringList{"gerar", "--bimestr", "6"} << 1
                                            << "siope-gerador gerar: Opção desconhecida 'bimestr'.\n"
                                               "Use 'siope-gerador gerar --help' para ver as opções.";
        QTest::newRow("valor faltando") << QStringList{"gerar", "--bimestre"} << 1 << "Faltando valor após '--bimestre'.";
        QTest::newRow("--sim com --nao")
            << QStringList{"gerar", "--bimestre", "6", "--saida", "x.csv", "--sim", "--nao"} << 1
            << "Use --sim ou --nao, não os dois.";
        // /tmp exists as a folder, so the program refuses it as an output file. It does so before
        // writing anything.
        QTest::newRow("--saida é uma pasta") << QStringList{"gerar", "--bimestre", "6", "--saida", "/tmp"} << 1
                                             << "--saida indica uma pasta (/tmp): informe o caminho de um arquivo";
    }
    void linhaDeComando()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QFETCH(QString, saida);
        testsupport::TempFolder pasta;
        // An empty temporary folder stands in as the installation. Every expected text here comes
        // from argument handling, not from a database.
        const Saida s = rodar(QStringList{QStringLiteral("--pasta"), pasta.path()} + argumentos);
        QCOMPARE(s.status, status);
        // The expected text must be on the stream chosen by status. The line after requires the
        // other stream to stay empty.
        QVERIFY2((status == 0 ? s.out : s.err).contains(saida), qPrintable(s.texto));
        QVERIFY2((status == 0 ? s.err : s.out).isEmpty(), qPrintable(s.texto));
        // An unknown command also lists the valid ones, each indented, on standard error.
        if (argumentos.first() == QLatin1String("gera"))
            QVERIFY(s.err.contains(QStringLiteral("  verificar ")));
    }

    // What support asks first, the same in "--version" and at the top of
    // "verificar" (also when no installation is found): the version, the
    // commit (or why it is unknown) and the Firebird client that was loaded.
    void versao()
    {
        testsupport::TempFolder pasta;
        // --version needs no installation folder.
        const Saida v = rodar({QStringLiteral("--version")});
        QCOMPARE(v.status, 0);
        const QStringList linhas = v.out.split(u'\n', Qt::SkipEmptyParts);
        // Exactly three non-empty lines: name with version, commit, Firebird client.
        QCOMPARE(linhas.size(), 3);
        QCOMPARE(linhas.at(0), QStringLiteral("siope-gerador " SIOPE_VERSAO));
        // Either a hexadecimal hash of at least seven characters with its date, optionally flagged
        // for uncommitted changes, or the fixed text used when there is no git history.
        static const QRegularExpression commit(QStringLiteral(
            "^Commit: ([0-9a-f]{7,} de \\d{4}-\\d{2}-\\d{2}(, com alterações sem commit)?"
            "|desconhecido \\(compilado sem o histórico do git\\))$"));
        QVERIFY2(commit.match(linhas.at(1)).hasMatch(), qPrintable(linhas.at(1)));
        // Major and minor, then the client's own name, e.g. "3.0 (LI-V6.3.11.33637 Firebird 3.0)".
        static const QRegularExpression cliente(
            QStringLiteral("^Cliente Firebird: (\\d+\\.\\d+) \\(\\S+-V\\d+\\.\\d+\\.\\d+\\.\\d+ Firebird \\1\\)$"));
        // The back-reference makes the version in parentheses repeat the major.minor captured
        // after the colon, so a mismatch between the two fails.
        QVERIFY2(cliente.match(linhas.at(2)).hasMatch(), qPrintable(linhas.at(2)));

        // verificar on an empty folder exits 1. It must still print the same three lines first,
        // then say that TAVU.INI was not found.
        const Saida semInstalacao = rodar({QStringLiteral("--pasta"), pasta.path(), QStringLiteral("verificar")});
        QCOMPARE(semInstalacao.status, 1);
        QVERIFY2(semInstalacao.out.startsWith(v.out), qPrintable(semInstalacao.texto));
        QVERIFY(semInstalacao.out.contains(QStringLiteral("TAVU.INI não encontrado em ")));
    }

    // A folder that holds an installation is never overwritten unasked.
    void amostraNaoSubstitui_data()
    {
        QTest::addColumn<QString>("arquivo"); // what the folder already holds
        // The file is lower-case although the row is labelled TAVU.INI, so detection must not
        // depend on letter case.
        QTest::newRow("TAVU.INI") << "tavu.ini";
        // A database in a year subfolder also counts as an installation, not just an INI at the
        // top level.
        QTest::newRow("uma base numa subpasta") << "ARQ2016/tavu2016.fdb";
    }
    void amostraNaoSubstitui()
    {
        QFETCH(QString, arquivo);
        testsupport::TempFolder pasta;
        const QString alvo = pasta.file(arquivo);
        // Creates the subfolder for the nested row; for the top-level file the folder already
        // exists.
        QVERIFY(QDir().mkpath(QFileInfo(alvo).path()));
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("dados do município");
        f.close();

        // No --pasta here: amostra takes its target folder as its own argument.
        const Saida s = rodar({QStringLiteral("amostra"), pasta.path()});
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.contains(QStringLiteral("já tem uma instalação (") + alvo), qPrintable(s.texto));
        QVERIFY(s.err.contains(QStringLiteral("--substituir")));
        // The existing file keeps its bytes and no TABDEF appears, so nothing of the sample was
        // written.
        QCOMPARE(ler(alvo), QByteArray("dados do município"));
        QVERIFY(!QFile::exists(pasta.file(QStringLiteral("TABDEF"))));
    }

    void amostraSubstituiQuandoPedido()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        // The folder already holds a sample; --substituir lets the command write over it and exit
        // 0.
        const Saida s = rodar({QStringLiteral("amostra"), dir, QStringLiteral("--substituir")});
        QCOMPARE(s.status, 0);
        QVERIFY(s.out.contains(QStringLiteral("Instalação de exemplo criada em ") + dir));
    }

    // The reports of the run as PDF files, without a display; then one of
    // them again from the packets the run left. The lists name the company
    // chosen, or the entity for all companies (never the window's "..."
    // placeholder); the list call's expense group is named by its
    // sub-functions in the terminal as in the window, never by the first
    // characters it is stored as ("'12").
    void relatoriosEmPdf_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("entidade");
        QTest::newRow("todas as entidades") << QStringList{}
                                            << QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO JACARANDÁ");
        QTest::newRow("empresa 2") << QStringList{QStringLiteral("--empresa"), QStringLiteral("2")}
                                   << QStringLiteral("FUNDO MUNICIPAL DE EDUCAÇÃO");
    }
    void relatoriosEmPdf()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, entidade);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString pdfs = pasta.file(QStringLiteral("pdf"));
        // --pdf names the folder the run writes its reports into, with no display available to the
        // child process.
        const Saida s = rodar(QStringList{QStringLiteral("--pasta"), dir, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                                          QStringLiteral("6"), QStringLiteral("--saida"), pasta.file(QStringLiteral("s.csv")),
                                          QStringLiteral("--sim"), QStringLiteral("--pdf"), pdfs}
                              + opcoes);
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        // Each report file is paired with the text its first page must start with.
        const QList<std::pair<const char *, const char *>> arquivos{
            {"receitas-nao-importadas.pdf", "Lista das Receitas que Não Foram Importadas para o SIOPE"},
            {"despesas-nao-importadas.pdf", "Lista das Despesas que Não Foram Importadas para o SIOPE"},
            {"relatorio-receita.pdf", "RECEITA"},
            {"relatorio-despesa.pdf", "DESPESA"}};
        for (const auto &[nome, titulo] : arquivos) {
            const QString arquivo = pdfs + QLatin1Char('/') + QString::fromLatin1(nome);
            // Each report written is announced with its full path in the combined output.
            QVERIFY2(s.texto.contains(QStringLiteral("Relatório gravado: ") + arquivo), qPrintable(s.texto));
            const QStringList paginas = testsupport::paginasPdf(arquivo);
            QVERIFY(!paginas.isEmpty());
            QVERIFY(paginas.first().startsWith(QString::fromUtf8(titulo)));
        }
        for (const char *lista : {"receitas-nao-importadas.pdf", "despesas-nao-importadas.pdf"}) {
            const QString pagina =
                testsupport::paginasPdf(pdfs + QLatin1Char('/') + QString::fromLatin1(lista)).constFirst();
            // The second line of the first page is the entity heading. It is trimmed and must
            // equal the row's entity.
            QCOMPARE(pagina.section(u'\n', 1, 1).trimmed(), entidade);
        }
        // Only for the all-companies row: the terminal's expense-group label and a reprint of a
        // list from the packets.
        if (opcoes.isEmpty()) {
            QVERIFY2(s.out.contains(QStringLiteral("\nLista  Subfunções 121, 122, 123, 125, 126")), qPrintable(s.out));
            QVERIFY2(!s.out.contains(QStringLiteral("'12")), qPrintable(s.out));
            // Printed again from the packets: the entity named, not the label saved.
            const QString lista = pasta.file(QStringLiteral("lista.pdf"));
            // relatorio rebuilds a report from what the earlier gerar run left in the
            // installation, without generating again.
            const Saida l = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("relatorio"),
                                   QStringLiteral("nao-importadas-despesa"), QStringLiteral("--pdf"), lista});
            QVERIFY2(l.status == 0, qPrintable(l.texto));
            QCOMPARE(testsupport::paginasPdf(lista).constFirst().section(u'\n', 1, 1).trimmed(), entidade);
        }

        const QString receita = pasta.file(QStringLiteral("receita.pdf"));
        const Saida r = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("relatorio"), QStringLiteral("receita"),
                               QStringLiteral("--pdf"), receita});
        QVERIFY2(r.status == 0, qPrintable(r.texto));
        // The reprinted receipt report must match, page for page, the one the run wrote.
        QCOMPARE(testsupport::paginasPdf(receita), testsupport::paginasPdf(pdfs + QStringLiteral("/relatorio-receita.pdf")));

        // "balanco" is not a report name, so the command fails with status 1 and lists the valid
        // names.
        const Saida errado = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("relatorio"), QStringLiteral("balanco"),
                                    QStringLiteral("--pdf"), receita});
        QCOMPARE(errado.status, 1);
        QVERIFY(errado.texto.contains(
            QStringLiteral("Informe o relatório: nao-importadas-receita, nao-importadas-despesa, receita, despesa")));
    }

    // The statement trace for support, by option or environment: every
    // statement with its values, rows and time, a failing one with the
    // engine's message, and never the password.
    void rastro_data()
    {
        QTest::addColumn<bool>("porVariavel");
        QTest::addColumn<QString>("sql");
        // The trace is asked for by option, on an unmodified sample.
        QTest::newRow("--rastro") << false << "";
        // The same trace is asked for through the environment variable.
        QTest::newRow("SIOPE_RASTRO") << true << "";
        // Replaces DESPESA_NIVEL with a procedure that raises EXC_BANCO_BLOQUEADO whenever DATAINI
        // is given. The run's call to it fails, and the trace must record that failure.
        QTest::newRow("comando que falha")
            << false
            << "CREATE OR ALTER PROCEDURE DESPESA_NIVEL (DATAINI DATE, DATAFIM DATE) RETURNS (FICHA INTEGER, "
               "CATEC VARCHAR(12), DOTAC NUMERIC(15,2), ALTDO NUMERIC(15,2), EMPATUAL NUMERIC(15,2), "
               "LIQATUAL NUMERIC(15,2), PAGOATUAL NUMERIC(15,2)) AS BEGIN "
               "IF (DATAINI IS NOT NULL) THEN EXCEPTION EXC_BANCO_BLOQUEADO; SUSPEND; END";
    }
    void rastro()
    {
        QFETCH(bool, porVariavel);
        QFETCH(QString, sql);
        testsupport::TempFolder pasta;
        const QString dir = amostraCom(pasta, sql);
        const QString arquivo = pasta.file(QStringLiteral("rastro.sql"));
        QStringList args{QStringLiteral("--pasta"), dir, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                         QStringLiteral("6"), QStringLiteral("--saida"), pasta.file(QStringLiteral("s.csv")),
                         QStringLiteral("--nao")};
        // Each row uses exactly one of the two ways. The variable route relies on ambiente having
        // removed any inherited SIOPE_RASTRO.
        if (!porVariavel)
            args << QStringLiteral("--rastro") << arquivo;
        QStringList mudancas;
        if (porVariavel)
            mudancas << QStringLiteral("SIOPE_RASTRO=") + arquivo;
        const Saida s = rodar(args, programa::ambiente(mudancas));
        // Status 1 only for the row whose procedure raises; the others generate normally.
        QCOMPARE(s.status, sql.isEmpty() ? 0 : 1);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // Parameters stay as named placeholders in the statement. The next check requires their
        // values below it as comment lines, dates as dd/MM/yyyy.
        QVERIFY(texto.contains(QStringLiteral("FROM DESPESA_NIVEL(:DATAINI,:DATAFIM)")));
        QVERIFY(texto.contains(QStringLiteral("--   :DATAINI = 01/01/2017\n--   :DATAFIM = 31/12/2017\n")));
        // Each summary line starts with the database path, here the 2018 one. Rows and
        // milliseconds follow, separated by " | ".
        QVERIFY(texto.contains(QStringLiteral("/ARQ2018/TAVU2018.FDB | ")));
        QVERIFY(texto.contains(QStringLiteral(" linhas | ")));
        // The next statement starts on the line right after a summary's time.
        QVERIFY(texto.contains(QStringLiteral(" ms\nSELECT SIAPC FROM TCERS_PARAM\n")));
        QVERIFY(!texto.contains(QStringLiteral("mobr")));
        if (!sql.isEmpty()) {
            // A failed statement shows "erro" where the row count would be. The engine's message
            // follows as a comment line.
            QVERIFY(texto.contains(QStringLiteral("| erro | ")));
            QVERIFY2(texto.contains(QStringLiteral("--   erro: ")) && texto.contains(QStringLiteral("bloqueado")),
                     qPrintable(texto.right(600)));
        }
    }

    void verificar()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const Saida s = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("verificar")});
        QCOMPARE(s.status, 0);
        // verificar reports each database with whether it opens, and reads the state from the
        // installation.
        QVERIFY(s.texto.contains(QStringLiteral("TAVU2018.FDB (DS): abre")));
        QVERIFY(s.texto.contains(QStringLiteral("Estado: SP")));
        QVERIFY(!s.texto.contains(QStringLiteral("mobr")));

        // With the 2017 database removed, a first-bimester run must stop with the fixed message
        // and status 1.
        QVERIFY(QFile::remove(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        const Saida semBase = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("gerar"),
                                     QStringLiteral("--bimestre"), QStringLiteral("1"),
                                     QStringLiteral("--saida"), pasta.file(QStringLiteral("x.csv"))});
        QCOMPARE(semBase.status, 1);
        QVERIFY(semBase.texto.contains(
            QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado.")));
    }

    // An engine that cannot use its lock folder: the message says which
    // folder and why, after the usual one.
    void pastaDeBloqueio()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const Saida s = rodar({QStringLiteral("--pasta"), dir, QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                               QStringLiteral("1"), QStringLiteral("--saida"), pasta.file(QStringLiteral("x.csv"))},
                              programa::ambiente({QStringLiteral("FIREBIRD_LOCK=/dev/null/x")}));
        QCOMPARE(s.status, 1);
        // The usual missing-database message comes first, and the lock-folder reason after it.
        QVERIFY(s.texto.contains(QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado.")));
        QVERIFY2(s.texto.contains(QStringLiteral("Motivo: o motor do Firebird não pode usar a pasta de bloqueio /dev/null/x")),
                 qPrintable(s.texto));
    }

    // The expense-field relationship from the terminal.
    void campos_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<QString>("naoMostra");
        QTest::addColumn<int>("campo109"); // SIOPE_ID of ficha 109 afterwards (sample: 5)
        // With no options the listing reports 44 records, and ficha 109 keeps its field 5.
        QTest::newRow("lista") << QStringList{} << 0 << "44 Registros Encontrados..." << "" << 5;
        // --sem-campo narrows the listing to 26 records. The text in the fourth column must not
        // appear among them.
        QTest::newRow("só sem campo") << QStringList{"--sem-campo"} << 0 << "26 Registros Encontrados..."
                                      << "Educação de Jovens e Adultos" << 5;
        // Without --gravar the command says nothing was saved, and the field stays 5.
        QTest::newRow("sem --gravar nada muda")
            << QStringList{"--ficha", "109", "--campo", "21"} << 0 << "Nada foi gravado" << "" << 5;
        QTest::newRow("grava") << QStringList{"--ficha", "109", "--campo", "21", "--gravar"} << 0
                               << "Alteração Salva Com Sucesso [Bimestral - Exercicio Atual]" << "" << 21;
        // An unknown field id is refused with status 1 and no save message, leaving 5.
        QTest::newRow("campo inexistente")
            << QStringList{"--ficha", "109", "--campo", "999", "--gravar"} << 1
            << "Ficha 109: o campo 999 não existe na tabela de campos do SIOPE" << "Alteração Salva" << 5;
        // A field of sub-function 361 on a 366 ficha: the picker never offers it.
        QTest::newRow("campo que a lista não oferece à ficha")
            << QStringList{"--ficha", "109", "--campo", "28", "--gravar"} << 1
            << "o campo 28 (Precatórios do FUNDEF - Ensino Fundamental, subfunção 361) não é um dos campos"
            << "Alteração Salva" << 5;
        // --ficha alone lists the fields the ficha accepts. The sub-function 361 field from the
        // row above must not be among them.
        QTest::newRow("campos que a ficha aceita") << QStringList{"--ficha", "109"} << 0
                                                   << "Campos que a lista do SIOPE oferece a esta ficha"
                                                   << "Precatórios" << 5;
        // --limpar with --gravar clears the field. The query afterwards reads 0, and the output
        // shows "nenhum" as the new field.
        QTest::newRow("limpar") << QStringList{"--ficha", "109", "--limpar", "--gravar"} << 0
                                << "novo campo:   nenhum" << "" << 0;
        // Ficha 190 is outside the education fichas and is refused even without --gravar.
        QTest::newRow("ficha fora da educação") << QStringList{"--ficha", "190", "--campo", "5"} << 1
                                                << "A ficha 190 não está entre as fichas de educação" << "" << 5;
        // A non-numeric --campo is refused with the usage reminder for --ficha and --campo.
        QTest::newRow("campo não numérico") << QStringList{"--ficha", "109", "--campo", "x"} << 1
                                            << "Informe --ficha N (lista os campos que ela aceita) e --campo ID"
                                            << "" << 5;
    }
    void campos()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(int, status);
        QFETCH(QString, mostra);
        QFETCH(QString, naoMostra);
        QFETCH(int, campo109);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        // naPasta puts "--pasta dir" before the campos command and its options.
        const Saida s = rodar(programa::naPasta(dir, QStringList{QStringLiteral("campos")} + opcoes));
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
        if (!naoMostra.isEmpty())
            QVERIFY2(!s.texto.contains(naoMostra), qPrintable(s.texto));
        // The texts are checked before the status, so a failing row shows the program's output.
        QCOMPARE(s.status, status);
        // Reads the 2017 database directly after the run, so what was saved is checked whatever
        // the program printed.
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        QCOMPARE(c.query(QStringLiteral("SELECT SIOPE_ID FROM DESDIS WHERE FICHA = 109")).value(0, "SIOPE_ID").toInt(),
                 campo109);
    }
};

QTEST_GUILESS_MAIN(TestComandos)
#include "tst_cli_comandos.moc"
