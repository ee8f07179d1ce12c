// "siope-gerador pendencias" as a user runs it, on a sample installation of
// a state that chooses its fund sources by hand: one problem of each kind
// planted, all listed at once with the way to fix them; fixed through the
// commands, the list is empty and the 6th-bimester run goes through. The
// check-only run writes no file and changes no row.
#include "ProgramaTeste.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

namespace
{

using programa::naPasta;
using programa::rodar;
using programa::Saida;

// Every file of the installation but the databases (the engine writes its
// own header pages even for a read), with its hash.
QMap<QString, QByteArray> arquivos(const QString &dir)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QLatin1String(".FDB"), Qt::CaseInsensitive))
            continue;
        QFile arquivo(f);
        arquivo.open(QIODevice::ReadOnly);
        hashes.insert(f, QCryptographicHash::hash(arquivo.readAll(), QCryptographicHash::Sha256));
    }
    return hashes;
}

// The fields of one CSV line: ";" separated, quoted fields with doubled quotes.
QStringList camposCsv(const QString &linha)
{
    QStringList campos{QString()};
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (c == QLatin1Char('"')) {
            if (aspas && i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"'))
                campos.last() += c, ++i;
            else
                aspas = !aspas;
        } else if (c == QLatin1Char(';') && !aspas) {
            campos.append(QString());
        } else {
            campos.last() += c;
        }
    }
    return campos;
}

// The CSV lines without the header, as "grupo|exercicio|ficha|codigo".
QStringList problemas(const QString &csv)
{
    QStringList linhas = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!linhas.isEmpty())
        linhas.removeFirst();
    QStringList r;
    for (const QString &l : linhas)
        r.append(camposCsv(l).mid(0, 4).join(QLatin1Char('|')));
    return r;
}

} // namespace

class TestePendenciasComando : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TempFolder> m_pasta;
    QString m_dir;

    QString base(const QString &ano) const
    {
        return m_dir + QStringLiteral("/ARQ") + ano + QStringLiteral("/TAVU") + ano +
               QStringLiteral(".FDB");
    }

    // The program opens the database files itself: the test opens them only
    // around its own statements.
    void sql(const QString &comando, const QString &ano = QStringLiteral("2017"))
    {
        fb::Connection c;
        c.open(testsupport::parametrosSuite(base(ano)));
        c.executeImmediate(comando);
    }

    // Every relationship and parameter column the module writes, of both years.
    QString colunasGravaveis()
    {
        QString tudo;
        for (const QString &ano : {QStringLiteral("2017"), QStringLiteral("2018")}) {
            fb::Connection c;
            c.open(testsupport::parametrosSuite(base(ano)));
            for (const char *consulta :
                 {"SELECT LIST(FICHA || ':' || COALESCE(CONTA_SIOPE, '-'), ',') FROM (SELECT * "
                  "FROM RECDIS ORDER BY FICHA)",
                  "SELECT LIST(FICHA || ':' || COALESCE(CONTA_SIOPE, '-'), ',') FROM (SELECT * "
                  "FROM RECORC_DEDUCOES ORDER BY FICHA)",
                  "SELECT LIST(CATEC || ':' || COALESCE(CONTA_SIOPE, '-'), ',') FROM (SELECT * "
                  "FROM TABCATEC ORDER BY CATEC)",
                  "SELECT LIST(FICHA || ':' || COALESCE(SIOPE_ID, '-') || COALESCE(EDCRECHE, '-') "
                  "|| "
                  "COALESCE(EDPREESCOLA, '-'), ',') FROM (SELECT * FROM DESDIS ORDER BY FICHA)",
                  "SELECT LIST(FONCODIGO || ':' || COALESCE(VINCULADO, '-'), ',') FROM (SELECT * "
                  "FROM FONCODIGO ORDER BY 1)",
                  "SELECT COALESCE(SIOPE_VINCULO, '-') FROM CADCLI"})
                tudo += c.query(QString::fromLatin1(consulta)).rows.at(0).value(0).toString() +
                        QLatin1Char('\n');
        }
        return tudo;
    }

  private Q_SLOTS:
    void init()
    {
        m_pasta = std::make_unique<testsupport::TempFolder>();
        amostra::Opcoes opcoes;
        opcoes.estado = QStringLiteral("PR");
        m_dir = testsupport::criarAmostra(*m_pasta, opcoes);
        // The sample relates three codes SIOPE will not import on purpose;
        // related to importable codes, the installation has nothing pending.
        for (const QString &ano : {QStringLiteral("2017"), QStringLiteral("2018")})
            sql(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = '41761010000' WHERE CONTA_SIOPE = "
                               "'41699010000'"),
                ano);
        sql(QStringLiteral("UPDATE TABCATEC SET CONTA_SIOPE = '333903900' WHERE CONTA_SIOPE IN "
                           "('333903200', '333909300')"));
    }
    void cleanup() { m_pasta.reset(); }

    // A warning alone lets the run go ahead (exit 0). Then a gap of every
    // kind, in both years: listed with one command each, and fixed only by
    // running the commands listed (the user fills in CONTA, ID, GRUPOS);
    // the list then holds only the warning and the 6th bimester generates.
    void lacunasCorrigidasComOsComandosSugeridos()
    {
        const Saida limpa =
            rodar(naPasta(m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"),
                                  QStringLiteral("6")}));
        QVERIFY2(limpa.status == 0, qPrintable(limpa.texto));

        sql(QStringLiteral(
            "UPDATE TABCATEC SET CONTA_SIOPE = '333000000' WHERE CONTA_SIOPE = '333903000'"));
        const Saida aviso =
            rodar(naPasta(m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"),
                                  QStringLiteral("6")}));
        QVERIFY2(aviso.status == 0, qPrintable(aviso.texto));
        QVERIFY(aviso.out.contains(QStringLiteral(
            "Códigos de despesa que o SIOPE não importará (1) - aviso, não impede a geração")));
        QVERIFY(aviso.out.contains(QStringLiteral("a geração pode ser feita")));

        for (const QString &ano : {QStringLiteral("2017"), QStringLiteral("2018")}) {
            sql(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 2"), ano);
            sql(QStringLiteral("UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL WHERE FICHA = 32"), ano);
            sql(QStringLiteral("UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.1.90.13.00'"), ano);
        }
        sql(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 109"));
        sql(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = NULL"));
        sql(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 106"));

        const QMap<QString, QByteArray> antes = arquivos(m_dir);
        const QString colunasAntes = colunasGravaveis();
        const Saida csv = rodar(naPasta(
            m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"), QStringLiteral("6"),
                    QStringLiteral("--formato"), QStringLiteral("csv")}));
        QCOMPARE(csv.status, 1);
        QCOMPARE(
            problemas(csv.out),
            (QStringList{
                QStringLiteral("Fichas das subfunções 366, 367 e 368 sem campo do "
                               "SIOPE|2017|109|3.1.90.11.00"),
                QStringLiteral("Recursos vinculados não escolhidos|2017||"),
                QStringLiteral(
                    "Elementos da despesa da educação sem código do SIOPE|2017||3.1.90.13.00"),
                QStringLiteral(
                    "Elementos da despesa da educação sem código do SIOPE|2018||3.1.90.13.00"),
                QStringLiteral("Fichas de educação infantil sem \"Creche\" ou "
                               "\"Pré-Escola\"|2017|106|12.365.0011.2021"),
                QStringLiteral("Fichas de receita sem código do SIOPE|2017|2|1112.04.31"),
                QStringLiteral("Fichas de receita sem código do SIOPE|2018|2|1112.04.31"),
                QStringLiteral("Deduções da receita sem código do SIOPE|2017|32|9510.21.01.05.00"),
                QStringLiteral("Deduções da receita sem código do SIOPE|2018|32|9510.21.01.05.00"),
                QStringLiteral("Códigos de despesa que o SIOPE não importará|2017||333000000"),
            }));
        QVERIFY(csv.out.contains(QStringLiteral(
            "na lista do SIOPE é só um título — fica de fora: Dotação Atualizada 2017: ")));
        const Saida tabela =
            rodar(naPasta(m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"),
                                  QStringLiteral("6")}));
        QCOMPARE(tabela.status, 1);
        QVERIFY2(
            tabela.out.contains(QStringLiteral(
                "Fichas de receita sem código do SIOPE (2) - impede a geração\n  Corrija no menu "
                "\"Relacionamento das Tabelas\" → \"Relacionamento da Receita Adm "
                "Direta\" ou com: siope-gerador relacionar --tipo receita")),
            qPrintable(tabela.texto));
        // Nothing written: no file changed or added, no column changed.
        QCOMPARE(arquivos(m_dir), antes);
        QCOMPARE(colunasGravaveis(), colunasAntes);

        // What the user fills in: the codes taken away, the first field the
        // ficha accepts, the groups.
        const Saida campos = rodar(naPasta(
            m_dir, {QStringLiteral("campos"), QStringLiteral("--ficha"), QStringLiteral("109")}));
        QCOMPARE(campos.status, 0);
        const QRegularExpressionMatch primeiro =
            QRegularExpression(QStringLiteral("\\n-[- ]+\\n(\\d+) ")).match(campos.out);
        QVERIFY2(primeiro.hasMatch(), qPrintable(campos.texto));
        const QMap<QString, QString> escolhas{{QStringLiteral("receita"), QStringLiteral("41112043100")},
                                              {QStringLiteral("deducao"), QStringLiteral("49510210105")},
                                              {QStringLiteral("despesa"), QStringLiteral("331901300")}};
        const QStringList linhas = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1);
        int corrigidas = 0;
        for (const QString &linha : linhas) {
            const QStringList c = camposCsv(linha);
            if (c.at(0).startsWith(QStringLiteral("Códigos de despesa que o SIOPE")))
                continue; // the warning stays
            QString comando = c.at(7).section(QStringLiteral(" ("), 0, 0);
            QVERIFY2(comando.startsWith(QStringLiteral("siope-gerador ")), qPrintable(comando));
            const QString tipo = comando.section(QStringLiteral("--tipo "), 1).section(QLatin1Char(' '), 0, 0);
            comando.replace(QStringLiteral("CONTA"), escolhas.value(tipo));
            comando.replace(QStringLiteral("ID"), primeiro.captured(1));
            comando.replace(QStringLiteral("GRUPOS"), QStringLiteral("280,290"));
            const Saida s = rodar(naPasta(m_dir, comando.split(QLatin1Char(' ')).mid(1)));
            QVERIFY2(s.status == 0, qPrintable(comando + QLatin1Char('\n') + s.texto));
            ++corrigidas;
        }
        QCOMPARE(corrigidas, 9);

        const Saida depois =
            rodar(naPasta(m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"),
                                  QStringLiteral("6")}));
        QVERIFY2(depois.status == 0, qPrintable(depois.texto));
        QVERIFY(depois.out.contains(QStringLiteral("a geração pode ser feita")));

        const Saida gerar = rodar(
            naPasta(m_dir, {QStringLiteral("gerar"), QStringLiteral("--bimestre"),
                            QStringLiteral("6"), QStringLiteral("--saida"),
                            m_pasta->file(QStringLiteral("siope.csv")), QStringLiteral("--nao")}));
        QVERIFY2(gerar.status == 0, qPrintable(gerar.texto));
    }

    // The CSV lines of `pendencias` of the 6th bimester for one group.
    QList<QStringList> linhasDoGrupo(const QString &grupo)
    {
        const Saida csv = rodar(naPasta(m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"),
                                                QStringLiteral("6"), QStringLiteral("--formato"), QStringLiteral("csv")}));
        QList<QStringList> r;
        for (const QString &linha : csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1))
            if (const QStringList c = camposCsv(linha); c.at(0) == grupo)
                r.append(c);
        return r;
    }
    // The command of a CSV line as printed, CONTA replaced by `conta`.
    Saida rodarComando(const QStringList &linha, const QString &conta, const QStringList &mais = {})
    {
        const QString comando = linha.at(7);
        [&] { QVERIFY2(comando.startsWith(QStringLiteral("siope-gerador relacionar ")), qPrintable(comando)); }();
        return rodar(naPasta(m_dir, QString(comando).replace(QStringLiteral("CONTA"), conta).split(QLatin1Char(' ')).mid(1)
                                        + mais));
    }

    // A ficha with two deductions: each is listed by its own code with a
    // command that names it, and the two commands, run as printed, fix
    // exactly those two rows.
    void duasDeducoesCorrigidasComOsComandos()
    {
        sql(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, VALOR, CONTA_SIOPE) VALUES "
                           "(31, '9510.21.01.02', '9510.21.01.02.01', 10.00, NULL)"));
        sql(QStringLiteral("UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL WHERE FICHA = 31"));
        const QString grupo = QStringLiteral("Deduções da receita sem código do SIOPE");
        const QList<QStringList> linhas = linhasDoGrupo(grupo);
        QCOMPARE(linhas.size(), 2);
        QStringList codigos;
        for (const QStringList &l : linhas) {
            QCOMPARE(l.at(2), QStringLiteral("31"));
            codigos << l.at(3);
            QCOMPARE(l.at(7), QStringLiteral("siope-gerador relacionar --tipo deducao --ficha 31 --codigo ") + l.at(3)
                                  + QStringLiteral(" --conta CONTA --gravar"));
        }
        QCOMPARE(codigos, (QStringList{QStringLiteral("9510.21.01.02.00"), QStringLiteral("9510.21.01.02.01")}));
        for (const QStringList &l : linhas) {
            const Saida s = rodarComando(l, QStringLiteral("49510210102"));
            QVERIFY2(s.status == 0, qPrintable(s.texto));
            QVERIFY2(s.texto.contains(QStringLiteral("1 alteração(ões) gravada(s).")), qPrintable(s.texto));
        }
        QVERIFY(linhasDoGrupo(grupo).isEmpty());
    }

    // A next-year revenue ficha whose code begins those of other fichas: F2
    // (and so the command) writes the code into them too. The command is
    // printed without --gravar; run as printed it changes nothing and lists
    // every row it would change; with --gravar, after that review, the
    // problem is gone.
    void prefixoDoAnoSeguinteComPrevia()
    {
        const QString ano = QStringLiteral("2018");
        sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1721.01', 'Cota-Parte da União')"), ano);
        sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO, FONCODIGO, PREVISAO, "
                           "CONTA_SIOPE) VALUES (953, 1, '1721.01', 'N', '110', '000', '01', 0, NULL)"),
            ano);
        const QString grupo = QStringLiteral("Fichas de receita sem código do SIOPE");
        const QList<QStringList> linhas = linhasDoGrupo(grupo);
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas.first().at(7), QStringLiteral("siope-gerador relacionar --tipo receita --exercicio seguinte "
                                                      "--ficha 953 --conta CONTA"));
        const QString antes = colunasGravaveis();
        const Saida previa = rodarComando(linhas.first(), QStringLiteral("41721010200"));
        QVERIFY2(previa.status == 0, qPrintable(previa.texto));
        QCOMPARE(colunasGravaveis(), antes);
        // Every row the command would change: the ficha and the fichas of
        // the codes it begins.
        const QStringList mudariam = previa.out.split(QLatin1Char('\n')).filter(QStringLiteral(" -> 41721010200"));
        QVERIFY2(mudariam.size() >= 2, qPrintable(previa.texto));
        QVERIFY2(!mudariam.filter(QStringLiteral("1721.01 (ficha 953): (vazio) -> 41721010200")).isEmpty(),
                 qPrintable(previa.texto));
        for (const QString &m : mudariam)
            QVERIFY2(m.trimmed().startsWith(QStringLiteral("1721.01")), qPrintable(m));
        QVERIFY(previa.texto.contains(QStringLiteral("use --gravar")));

        const Saida gravada = rodarComando(linhas.first(), QStringLiteral("41721010200"), {QStringLiteral("--gravar")});
        QVERIFY2(gravada.status == 0, qPrintable(gravada.texto));
        QVERIFY(linhasDoGrupo(grupo).isEmpty());
    }

    void opcoesInvalidas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("sem bimestre") << QStringList{};
        QTest::newRow("bimestre 7")
            << QStringList{QStringLiteral("--bimestre"), QStringLiteral("7")};
        QTest::newRow("formato") << QStringList{QStringLiteral("--bimestre"), QStringLiteral("1"),
                                                QStringLiteral("--formato"), QStringLiteral("xls")};
    }
    void opcoesInvalidas()
    {
        QFETCH(QStringList, argumentos);
        const Saida s =
            rodar(naPasta(m_dir, QStringList{QStringLiteral("pendencias")} + argumentos));
        // A mistake in the options, as in every command: the list was not
        // made, and the error says why.
        QCOMPARE(s.status, 1);
        QVERIFY(s.out.isEmpty());
        QVERIFY(!s.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestePendenciasComando)
#include "tst_cli_pendencias.moc"
