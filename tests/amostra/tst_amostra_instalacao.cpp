// The sample installation: files and settings, every statement of the
// pre-generation checks and the revenue sheet run on it with the results a
// successful generation needs, the amounts documented in sample/README.md,
// the code lists, the scale and the Bahia variant.

#include "amostra/DadosAmostra.h"
#include "amostra/InstalacaoAmostra.h"
#include "platform/dataset/DataPacket.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Decimal.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QDate>
#include <QFile>
#include <QSet>
#include <QTest>

using testsupport::TempFolder;

namespace {

// Conditions of the main data module for SP (revenue filters by state).
const QString kFiltroReceitaSP = QStringLiteral("(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ");
// The deduction check keeps exactly the codes the revenue check leaves out. Revenue lines whose
// code does not start with 9510 are checked, and so are deductions whose referenced code does.
const QString kFiltroDeducaoSP = QStringLiteral("(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') ");
// The own-resource condition of the accounting service for SP, alias D.
const QString kRecursoProprioSP = QStringLiteral(" ( CAST(D.FONGRUPO AS INTEGER) IN (1,4,91,94) ) ");

// Counts the non-extra revenue lines that pass the state's filter and have no CONTA_SIOPE; the
// checks expect 0 on the sample. The filter is pasted in as SQL text, followed by one space before
// the final AND.
QString checagemReceita(const QString &filtro)
{
    return QStringLiteral("SELECT   COUNT(*) AS TOT_REC FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE "
                          "WHERE         (RECDIS.EXTRA='N') AND ")
           + filtro + QStringLiteral(" ") + QStringLiteral("AND (RECDIS.CONTA_SIOPE IS NULL)");
}

// The same count for deductions. Each is joined to its revenue ficha, so that ficha's EXTRA flag
// decides; the expected count is 0 as well.
QString checagemDeducao(const QString &filtro)
{
    return QStringLiteral("SELECT COUNT(*) as TOT_DEDUZ FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON R.FICHA  = D.FICHA "
                          "INNER JOIN RECTAB T ON T.CODRE  = D.CODRE WHERE     (R.EXTRA = 'N') AND ")
           + filtro + QStringLiteral(" ") + QStringLiteral("and (D.CONTA_SIOPE is NULL)");
}

// Distinct fichas of function 12 in sub-functions 366 to 368, with their SIOPE_ID. The sorted
// SIOPE_ID values are compared with a fixed list of ten.
const QString kSubfuncoes366 = QStringLiteral(
    "SELECT DISTINCT D.FICHA, D.SIOPE_ID, D.SUBFUNCAO, D.TIPO, D.DOTAC, T.CATEC, T.NOME FROM DESDIS "
    "D INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC WHERE D.EXTRA = 'N' AND D.SUBFUNCAO in ('366', "
    "'367', '368') AND D.FUNCAO = '12' ORDER BY T.CATEC ");

// Counts the TABCATEC classifications that an education ficha uses, either through DESDIS or
// through DESPES joined to DESDIS, and that have a null or empty CONTA_SIOPE. 0 means every
// element in use is related.
const QString kElementos = QStringLiteral(
    "SELECT   COUNT(*) AS TOT_DESP FROM TABCATEC AS T WHERE     (      (EXISTS (SELECT Z.CATEC FROM "
    "DESDIS Z                                          WHERE (Z.CATEGORIA = T.CATEGORIA)                                          "
    "AND   (Z.GRUPO = T.GRUPO)                                          AND   (Z.MODALIDADE = "
    "T.MODALIDADE)                                          AND   (Z.ELEMENTO = T.ELEMENTO)                                          "
    "AND   (Z.DESDOBRO = T.DESDOBRO)                                          AND   (NOT Z.EXTRA = "
    "'S')                                          AND   (Z.FUNCAO = '12')))      or      (EXISTS "
    "(SELECT Z.CATEC FROM DESPES Z                              INNER JOIN DESDIS D ON D.FICHA = "
    "Z.FICHA                                          WHERE (Z.CATEGORIA = T.CATEGORIA)                                          "
    "AND   (Z.GRUPO = T.GRUPO)                                          AND   (Z.MODALIDADE = "
    "T.MODALIDADE)                                          AND   (Z.ELEMENTO = T.ELEMENTO)                                          "
    "AND   (Z.DESDOBRO = T.DESDOBRO)                                          AND   (NOT D.EXTRA = "
    "'S')                                          AND   (D.FUNCAO = '12')))      ) AND "
    "(T.CONTA_SIOPE IS NULL or T.CONTA_SIOPE = '')");

// Counts distinct fichas whose CFPRO starts with 12.365, of the listed types, that have neither
// EDCRECHE nor EDPREESCOLA set. 0 means all of them are classified.
const QString kEducacaoInfantil = QStringLiteral(
    "SELECT COUNT(DISTINCT DESDIS.FICHA) AS TOT FROM DESDIS INNER JOIN TABPROGRAMA ON "
    "TABPROGRAMA.PROGRAMA = DESDIS.PROGRAMA INNER JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = "
    "DESDIS.PROJATIV LEFT JOIN DESPES ON DESDIS.FICHA=DESPES.FICHA LEFT JOIN VINCODIGO ON "
    "VINCODIGO.VINGRUPO=DESPES.VINGRUPO AND VINCODIGO.VINCODIGO=DESPES.VINCODIGO WHERE     "
    "(DESDIS.CFPRO LIKE '12.365%') AND (DESDIS.TIPO in ('FM','FO','EI','ED','QE','NV')) AND "
    "((DESDIS.EDCRECHE IS NULL) AND (DESDIS.EDPREESCOLA IS NULL))");

// Distinct group-and-code pairs of the revenue lines whose CODRE starts with any of the five
// prefixes. The concatenated column has no alias, so Firebird names it CONCATENATION, which is the
// name the test reads.
const QString kSalarioGrupo = QStringLiteral(
    "SELECT DISTINCT (RECDIS.VINGRUPO||RECDIS.VINCODIGO)  FROM RECDIS  INNER JOIN RECTAB ON "
    "RECTAB.CODRE=RECDIS.CODRE  WHERE   ((RECDIS.CODRE LIKE '1721.35.01%') OR    (RECDIS.CODRE LIKE "
    "'1325.01.05.07%') OR    (RECDIS.CODRE LIKE '1325.01.05.17%') OR    (RECDIS.CODRE LIKE "
    "'1325.01.05.06%') OR    (RECDIS.CODRE LIKE '1325.01.05.16%'))");

// The same five prefixes, reading FONCODIGO of every matching line without DISTINCT, so a source
// used by two lines appears twice.
const QString kSalarioCodigo = QStringLiteral(
    "SELECT RECDIS.FONCODIGO  FROM RECDIS  INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE  WHERE   "
    "((RECDIS.CODRE LIKE '1721.35.01%') OR    (RECDIS.CODRE LIKE '1325.01.05.07%') OR    "
    "(RECDIS.CODRE LIKE '1325.01.05.17%') OR    (RECDIS.CODRE LIKE '1325.01.05.06%') OR    "
    "(RECDIS.CODRE LIKE '1325.01.05.16%'))");

// Revenue per SIOPE code between :DATAINI and :DATAFIM, united with one row per deduction ficha
// whose forecast and realised amounts are negated. The filter goes in verbatim right before GROUP
// BY, so it must end in a space, as kFiltroReceitaSP does. ORDER BY 2 sorts by CODRE, and UNION
// drops rows that repeat exactly.
QString receita(const QString &filtro)
{
    return QStringLiteral("SELECT     RECDIS.EMPRESA, RECDIS.CONTA_SIOPE AS CODRE, A.NOME7 AS DESCRICAO,     "
                          "SUM(A.ORCADA_ATUAL) AS ORCADA_INICIAL_ANTERIOR,     SUM(A.MES) AS REALIZADO_ANTERIOR FROM "
                          "RECEITA_NIVEL(:DATAINI,:DATAFIM) A INNER JOIN RECDIS ON RECDIS.FICHA = A.FICHA  WHERE      "
                          "(RECDIS.EXTRA = 'N') AND ")
           + filtro
           + QStringLiteral("GROUP BY 1,2,3 ") + QStringLiteral("UNION ") + QStringLiteral("SELECT ")
           + QStringLiteral("   (SELECT FIRST 1 X.EMPRESA FROM RECORC_DEDUCOES Z ")
           + QStringLiteral("                             INNER JOIN RECDIS X ON X.FICHA = Z.FICHA ")
           + QStringLiteral("                             WHERE Z.CONTA_SIOPE = A.CONTA_SIOPE) AS EMPRESANOME, ")
           + QStringLiteral("   A.CONTA_SIOPE AS CODRE, ") + QStringLiteral("   T.NOMRE AS DESCRICAO, ")
           + QStringLiteral("   (SUM(A.VALOR)*-1) AS ORCADA_INICIAL_ANTERIOR, ")
           + QStringLiteral("   ((SELECT COALESCE(SUM(Z.VAREC),0) FROM RECEIT Z ")
           + QStringLiteral("                                    inner join RECDIS B on B.FICHA = Z.FICHADEDUZ ")
           + QStringLiteral("                                    WHERE Z.fichadeduz = A.FICHA ")
           + QStringLiteral("                                    AND Z.DTLAN >=:DATAINI AND Z.DTLAN<=:DATAFIM)*-1) AS REALIZADO_ANTERIOR ")
           + QStringLiteral("FROM RECORC_DEDUCOES A ") + QStringLiteral("INNER JOIN RECTAB T ON T.CODRE = A.CODRE ")
           + QStringLiteral("GROUP BY A.FICHA, A.CONTA_SIOPE, T.NOMRE ") + QStringLiteral("ORDER BY 2");
}

// One own-resource or FUNDEB sheet call of the expense part, with its
// sub-function and fund-source conditions.
QString despesa(const QString &fim, const QString &tipos, const QString &subfuncao, const QString &fonte)
{
    // One expense sheet call for function 12 and one sub-function, from 01.01.2017 to fim, written
    // dd.mm.yyyy. tipos is a quoted list such as 'FM','FO'. fonte is either empty or starts with
    // AND and ends with a space, because GROUP BY follows it directly. Every value is joined into
    // the SQL text.
    return QStringLiteral("SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.SIOPE_ID, M.CAMPO_PLANILHA, D.TIPO, "
                          "C.CONTA_SIOPE as CODIGO, (SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, SUM(A.EMPATUAL) AS "
                          "EMPENHADO, SUM(A.LIQATUAL) AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO FROM DESPESA_NIVEL('")
           + QStringLiteral("01.01.2017") + QStringLiteral("','") + fim + QStringLiteral("') as A ")
           + QStringLiteral("INNER JOIN DESDIS AS D on D.FICHA = A.FICHA ")
           + QStringLiteral("INNER JOIN TABCATEC AS C on C.CATEC = A.CATEC ")
           + QStringLiteral("LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID ") + QStringLiteral("WHERE (D.EXTRA = 'N') ")
           + QStringLiteral("    AND (D.TIPO IN (") + tipos + QStringLiteral(")) ")
           + QStringLiteral("    AND (D.FUNCAO = '") + QStringLiteral("12") + QStringLiteral("') ")
           + QStringLiteral("    AND (D.SUBFUNCAO = '") + subfuncao + QStringLiteral("') ") + fonte
           + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ") + QStringLiteral("ORDER BY D.SUBFUNCAO, C.CONTA_SIOPE ");
}

// Money as whole cents, so sums compare exactly: a decimal 9720000.00 becomes 972000000.
qint64 centavos(const QVariant &v)
{
    return v.value<fb::Decimal>().toCents();
}

// The values of one column, trimmed and sorted as text, so results compare regardless of row order
// or padding. Sorting as text puts "5" after "23".
QStringList coluna(const fb::ResultSet &r, const QString &nome)
{
    QStringList valores;
    for (int i = 0; i < r.size(); ++i)
        valores << r.value(i, nome).toString().trimmed();
    valores.sort();
    return valores;
}

} // namespace

class TestInstalacaoAmostra : public QObject
{
    Q_OBJECT

private:
    TempFolder m_pasta;
    QString m_instalacao;

    // The year's main database in the shared sample, for example ARQ2017/TAVU2017.FDB under the
    // installation folder.
    QString base(const QString &ano) const
    {
        return m_instalacao + QStringLiteral("/ARQ%1/TAVU%1.FDB").arg(ano);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One sample serves every case that reads base(); cases that need a changed sample build
        // their own in a fresh TempFolder.
        m_instalacao = testsupport::criarAmostra(m_pasta);
    }

    // Where the sample's files are read from. An installed program (in
    // /usr/bin, or extracted from the package anywhere) must use its own
    // PREFIX/share, never the sources of the build that made it; only a
    // program inside that build folder reads the sources.
    void pastaDosDados_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("esperada");
        const QString fontes = QStringLiteral("/src/siope/sample");
        // Outside the build folder, the data folder is share/siope-gerador beside the program's
        // bin folder.
        QTest::newRow("instalado") << "/usr/bin" << "/usr/share/siope-gerador";
        QTest::newRow("extraído do pacote") << "/tmp/x/raiz/usr/bin" << "/tmp/x/raiz/usr/share/siope-gerador";
        // A trailing slash on the program folder gives the same result.
        QTest::newRow("noutro prefixo") << "/opt/siope/bin/" << "/opt/siope/share/siope-gerador";
        // Any folder under the build folder reads the sources.
        QTest::newRow("compilado") << "/src/siope/build/src/app" << fontes;
        QTest::newRow("teste compilado") << "/src/siope/build/tests/amostra" << fontes;
        QTest::newRow("a própria pasta da compilação") << "/src/siope/build" << fontes;
        // Only a prefix of the name: another folder, not the build.
        QTest::newRow("pasta vizinha da compilação") << "/src/siope/build2/usr/bin"
                                                     << "/src/siope/build2/usr/share/siope-gerador";
    }
    void pastaDosDados()
    {
        QFETCH(QString, programa);
        QFETCH(QString, esperada);
        // The build folder is passed with a trailing slash and the sources without one.
        QCOMPARE(amostra::pastaDados(programa, QStringLiteral("/src/siope/build/"), QStringLiteral("/src/siope/sample")),
                 esperada);
    }

    void arquivosEConfiguracao()
    {
        TempFolder pasta;
        const QString dir = pasta.path() + QStringLiteral("/nova");
        QStringList passos;
        // The callback receives each step's text; four or more steps are expected.
        amostra::criarInstalacao(dir, {}, [&](const QString &p) { passos << p; });
        QVERIFY(passos.size() >= 4);
        // Both years' databases, the chart database and the two SIOPE lists must exist.
        for (const char *arquivo : {"ARQ2017/TAVU2017.FDB", "ARQ2018/TAVU2018.FDB", "TABDEF/TCE_PCASP.FDB",
                                    "TABDEF/SIOPE_RECEITA_2016.XML", "TABDEF/SIOPE_DESPESA_2017.XML"})
            QVERIFY2(QFile::exists(dir + u'/' + QLatin1String(arquivo)), arquivo);

        QFile ini(dir + QStringLiteral("/TAVU.INI"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(ini.readAll());
        // The exact file, with CRLF line ends: year 2017, no terminal services, an empty server, a
        // Linux server and the installation folder with a trailing slash.
        QCOMPARE(texto, QStringLiteral("[TAVU]\r\nAno=2017\r\nTERMINAL_SERVICES=N\r\nServidor=\r\nSO_Servidor=LINUX\r\n"
                                       "Caminho_Base_Dados=")
                            + dir + QStringLiteral("/\r\n"));

        // A second run replaces the installation; server mode adds the workstation folder.
        amostra::Opcoes servidor;
        servidor.servidor = true;
        servidor.host = QStringLiteral("srv");
        amostra::escreverTavuIni(dir, servidor);
        // Reopened so that the read starts at the beginning of the rewritten file.
        ini.close();
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString textoServidor = QString::fromUtf8(ini.readAll());
        QVERIFY(textoServidor.contains(QStringLiteral("\r\nServidor=srv\r\n")));
        // Diretorio_Servidor holds the installation folder with a trailing slash.
        QVERIFY(textoServidor.contains(QStringLiteral("\r\nDiretorio_Servidor=") + dir + QStringLiteral("/\r\n")));

        fb::Connection pcasp;
        // The ESTADOS_PCASP row for SP is what the accounting service looks up for that state.
        pcasp.open(testsupport::parametrosSuite(dir + QStringLiteral("/TABDEF/TCE_PCASP.FDB")));
        const fb::ResultSet r = pcasp.query(QStringLiteral(
            "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = 'SP'"));
        QCOMPARE(r.size(), 1);
    }

    void consultasDasVerificacoes_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("esperado");

        const QStringList zero{QStringLiteral("0")};
        // These four checks run on both years' databases.
        for (const QString &ano : {QStringLiteral("2017"), QStringLiteral("2018")}) {
            // addRow formats with %s, so the year is passed as a C string.
            const char *a = ano == QLatin1String("2017") ? "2017" : "2018";
            // MEXER of cadcli holds the base's own year.
            QTest::addRow("entidade %s", a) << ano << QStringLiteral("select est,mexer from cadcli") << QStringLiteral("MEXER")
                                           << QStringList{ano};
            QTest::addRow("receitas relacionadas %s", a) << ano << checagemReceita(kFiltroReceitaSP)
                                                         << QStringLiteral("TOT_REC") << zero;
            QTest::addRow("deduções relacionadas %s", a) << ano << checagemDeducao(kFiltroDeducaoSP)
                                                         << QStringLiteral("TOT_DEDUZ") << zero;
            QTest::addRow("elementos relacionados %s", a) << ano << kElementos << QStringLiteral("TOT_DESP") << zero;
        }
        // Sorted as text, so 5, 6 and 7 come after 23.
        QTest::newRow("subfunções 366 a 368 com campo") << QStringLiteral("2017") << kSubfuncoes366 << QStringLiteral("SIOPE_ID")
            << QStringList{QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("20"),
                           QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("5"),
                           QStringLiteral("6"), QStringLiteral("7")};
        QTest::newRow("SIAPC") << QStringLiteral("2017") << QStringLiteral("SELECT SIAPC FROM TCERS_PARAM")
                               << QStringLiteral("SIAPC") << QStringList{QStringLiteral("N")};
        // Four education sources, two unbound and two bound, compared after sorting.
        QTest::newRow("fontes da educação")
            << QStringLiteral("2017")
            << QStringLiteral("SELECT DISTINCT DESDIS.FONCODIGO, FONCODIGO.FONCODIGODESC, FONCODIGO.VINCULADO FROM DESDIS "
                              "INNER JOIN FONCODIGO on DESDIS.FONCODIGO = FONCODIGO.FONCODIGO WHERE DESDIS.FUNCAO = '12' "
                              "ORDER BY DESDIS.FONCODIGO ")
            << QStringLiteral("VINCULADO") << QStringList{QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("S")};
        QTest::newRow("vínculos escolhidos")
            << QStringLiteral("2017") << QStringLiteral("SELECT COALESCE(CADCLI.SIOPE_VINCULO,'') AS SIOPE_VINCULO FROM CADCLI")
            << QStringLiteral("SIOPE_VINCULO") << QStringList{QStringLiteral("280290")};
        QTest::newRow("educação infantil classificada") << QStringLiteral("2017") << kEducacaoInfantil << QStringLiteral("TOT") << zero;
        // Read by the name Firebird gives the unaliased concatenation.
        QTest::newRow("salário-educação por grupo") << QStringLiteral("2017") << kSalarioGrupo << QStringLiteral("CONCATENATION")
                                                    << QStringList{QStringLiteral("280001")};
        // Two lines share source 05, and both rows are kept.
        QTest::newRow("salário-educação por fonte") << QStringLiteral("2017") << kSalarioCodigo << QStringLiteral("FONCODIGO")
                                                    << QStringList{QStringLiteral("05"), QStringLiteral("05")};
        QTest::newRow("grupos de vínculo da receita")
            << QStringLiteral("2017")
            << QStringLiteral("SELECT DISTINCT RECDIS.VINGRUPO, VINGRUPO.VINGRUPONOME FROM RECDIS INNER JOIN VINGRUPO ON "
                              "VINGRUPO.VINGRUPO = RECDIS.VINGRUPO ORDER BY RECDIS.VINGRUPO")
            << QStringLiteral("VINGRUPO")
            << QStringList{QStringLiteral("110"), QStringLiteral("220"), QStringLiteral("260"), QStringLiteral("280"),
                           QStringLiteral("290"), QStringLiteral("300")};
        // The description must read back with its accented letters intact.
        QTest::newRow("texto em Windows-1252")
            << QStringLiteral("2017") << QStringLiteral("select grupo, descricao,subfuncao from siope_tipo where siope_id = 6")
            << QStringLiteral("DESCRICAO") << QStringList{QStringLiteral("Educação Especial")};
        QTest::newRow("bloqueio") << QStringLiteral("2017") << QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI")
                                  << QStringLiteral("BLOQBANCO") << QStringList{QStringLiteral("N")};
        // The statement keeps its CRLF line breaks as sent.
        QTest::newRow("empresas") << QStringLiteral("2017")
                                  << QStringLiteral("select EMPRESA, NOME, CODAUDESP \r\nfrom TABEMPRESA \r\norder by NOME")
                                  << QStringLiteral("EMPRESA")
                                  << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    }

    void consultasDasVerificacoes()
    {
        QFETCH(QString, ano);
        QFETCH(QString, sql);
        QFETCH(QString, campo);
        QFETCH(QStringList, esperado);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(base(ano)));
        // Opens a fresh connection for each row and compares the sorted, trimmed column.
        QCOMPARE(coluna(c.query(sql), campo), esperado);
    }

    // The amounts of sample/README.md: revenue realised differs between the
    // 1st and the 6th bimester; the next year gives the forecast only.
    void receitaPorBimestre_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<qint64>("previsao");
        QTest::addColumn<qint64>("realizado");

        // Both periods start on 1 January 2017; the first ends in February and the sixth in
        // December.
        const QDate bim1(2017, 2, 28), bim6(2017, 12, 31);
        const QString y = QStringLiteral("2017");
        // Amounts are in cents. The two FPM fichas forecast 972000000 together and realise
        // 162000000 by February, a sixth of the total reached by December.
        QTest::newRow("FPM, duas fichas, 1º") << y << bim1 << QStringLiteral("41721010200") << 972000000LL << 162000000LL;
        QTest::newRow("FPM, duas fichas, 6º") << y << bim6 << QStringLiteral("41721010200") << 972000000LL << 972000000LL;
        // The forecast rises from 240000000 to 252000000 once the March change falls inside the
        // period.
        QTest::newRow("IPTU, previsão alterada em março, 1º") << y << bim1 << QStringLiteral("41112010000") << 240000000LL << 40000000LL;
        QTest::newRow("IPTU, previsão alterada em março, 6º") << y << bim6 << QStringLiteral("41112010000") << 252000000LL << 240000000LL;
        // Deduction amounts come out negative because the query multiplies them by -1.
        QTest::newRow("dedução FPM, 1º") << y << bim1 << QStringLiteral("49510210102") << -192000000LL << -32000000LL;
        QTest::newRow("dedução FPM, 6º") << y << bim6 << QStringLiteral("49510210102") << -192000000LL << -192000000LL;
        // The 2018 base, run with the same 2017 dates, returns the forecast and no realised
        // amount.
        QTest::newRow("2018: FPM") << QStringLiteral("2018") << bim6 << QStringLiteral("41721010200") << 1032000000LL << 0LL;
        QTest::newRow("2018: código só de 2018") << QStringLiteral("2018") << bim6 << QStringLiteral("41721990100") << 18000000LL << 0LL;
    }

    void receitaPorBimestre()
    {
        QFETCH(QString, ano);
        QFETCH(QDate, fim);
        QFETCH(QString, codigo);
        QFETCH(qint64, previsao);
        QFETCH(qint64, realizado);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(base(ano)));
        // DATAINI is 1 January 2017 for every row, including those on the 2018 base.
        const fb::ResultSet r = c.query(receita(kFiltroReceitaSP), {{QStringLiteral("DATAINI"), QDate(2017, 1, 1)},
                                                                     {QStringLiteral("DATAFIM"), fim}});
        // A code may come on several rows, one per ficha or from the deduction part, so all rows
        // of the code are summed.
        qint64 somaPrevisao = 0, somaRealizado = 0;
        int linhas = 0;
        for (int i = 0; i < r.size(); ++i) {
            if (r.value(i, QStringLiteral("CODRE")).toString() != codigo)
                continue;
            ++linhas;
            somaPrevisao += centavos(r.value(i, QStringLiteral("ORCADA_INICIAL_ANTERIOR")));
            somaRealizado += centavos(r.value(i, QStringLiteral("REALIZADO_ANTERIOR")));
        }
        // Guards the zero expectations: a missing code would otherwise sum to 0 and pass.
        QVERIFY(linhas > 0);
        QCOMPARE(somaPrevisao, previsao);
        QCOMPARE(somaRealizado, realizado);
    }

    void despesaPorBimestre_data()
    {
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("tipos");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QList<qint64>>("valores"); // dotação atualizada, empenhado, liquidado, pago

        // Own-resource sheets take types EI, EF and NV, filtered by the SP own-resource condition;
        // FUNDEB sheets take FM and FO with no source condition.
        const QString proprios = QStringLiteral("'EI','EF','NV'"), fundeb = QStringLiteral("'FM','FO'");
        const QString fonte = QStringLiteral("AND ") + kRecursoProprioSP;
        // Expected order: updated appropriation, committed, liquidated and paid, in cents.
        QTest::newRow("ficha 101, 1º") << QStringLiteral("28.02.2017") << proprios << fonte << QStringLiteral("331901100")
                                       << QList<qint64>{504000000, 80000000, 60000000, 40000000};
        QTest::newRow("ficha 101, 6º") << QStringLiteral("31.12.2017") << proprios << fonte << QStringLiteral("331901100")
                                       << QList<qint64>{504000000, 480000000, 360000000, 240000000};
        QTest::newRow("ficha 103, anulação em junho, 6º") << QStringLiteral("31.12.2017") << proprios << fonte
                                                          << QStringLiteral("333903000")
                                                          << QList<qint64>{43200000, 48000000, 36000000, 24000000};
        QTest::newRow("FUNDEB FM+FO, 1º") << QStringLiteral("28.02.2017") << fundeb << QString() << QStringLiteral("331901100")
                                          << QList<qint64>{408000000, 68000000, 51000000, 34000000};
        QTest::newRow("FUNDEB FM+FO, suplementação em novembro, 6º")
            << QStringLiteral("31.12.2017") << fundeb << QString() << QStringLiteral("331901100")
            << QList<qint64>{456000000, 408000000, 306000000, 204000000};
    }

    void despesaPorBimestre()
    {
        QFETCH(QString, fim);
        QFETCH(QString, tipos);
        QFETCH(QString, fonte);
        QFETCH(QString, codigo);
        QFETCH(QList<qint64>, valores);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(base(QStringLiteral("2017"))));
        // Sub-function 361 on the 2017 base.
        const fb::ResultSet r = c.query(despesa(fim, tipos, QStringLiteral("361"), fonte));
        QList<qint64> soma{0, 0, 0, 0};
        const QStringList campos{QStringLiteral("DOT_ATUAL"), QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"),
                                 QStringLiteral("PAGO")};
        for (int i = 0; i < r.size(); ++i) {
            // Only rows with the code whose SIOPE_ID reads as an invalid QVariant are summed.
            if (r.value(i, QStringLiteral("CODIGO")).toString() != codigo || r.value(i, QStringLiteral("SIOPE_ID")).isValid())
                continue;
            for (int k = 0; k < campos.size(); ++k)
                soma[k] += centavos(r.value(i, campos[k]));
        }
        // Compared as a whole list, so each of the four stages must match.
        QCOMPARE(soma, valores);
    }

    // Every related code of the sample is in its list except the ones the
    // README names as not importable.
    void listasDeCodigos()
    {
        const QStringList campos{QStringLiteral("TIPO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CHAVE"), QStringLiteral("TAG")};
        ds::Table receita, despesaLista;
        // Both lists load with the same five fields.
        ds::packet::load(receita, m_instalacao + QStringLiteral("/TABDEF/SIOPE_RECEITA_2016.XML"), campos);
        ds::packet::load(despesaLista, m_instalacao + QStringLiteral("/TABDEF/SIOPE_DESPESA_2017.XML"), campos);
        QCOMPARE(receita.fields().size(), 5);
        // The third field, DESCRICAO, is 255 long.
        QCOMPARE(receita.fields().at(2).size, 255);
        // Full-size lists: the sample's own entries and those of its charts.
        QVERIFY(receita.rowCount() > 1000);
        QVERIFY(despesaLista.rowCount() > 1000);
        // A deduction code is marked DEDUCAO. Of the two headings, one has CHAVE N and the other
        // an empty CHAVE.
        QCOMPARE(receita.text(receita.find(QStringLiteral("CODIGO"), QStringLiteral("49510210102")), QStringLiteral("TIPO")),
                 QStringLiteral("DEDUCAO"));
        QVERIFY(receita.text(receita.find(QStringLiteral("CODIGO"), QStringLiteral("41000000000")), QStringLiteral("CHAVE")) == u"N");
        QVERIFY(receita.text(receita.find(QStringLiteral("CODIGO"), QStringLiteral("41110000000")), QStringLiteral("CHAVE")).isEmpty());

        fb::Connection c;
        c.open(testsupport::parametrosSuite(base(QStringLiteral("2017"))));
        QSet<QString> foraDaReceita;
        const fb::ResultSet rec = c.query(QStringLiteral(
            "SELECT CONTA_SIOPE FROM RECDIS WHERE CONTA_SIOPE IS NOT NULL UNION SELECT CONTA_SIOPE FROM RECORC_DEDUCOES"));
        // Every code that a revenue line or deduction relates to must be in the revenue list,
        // except the single one expected below.
        for (const QString &codigo : coluna(rec, QStringLiteral("CONTA_SIOPE")))
            if (receita.find(QStringLiteral("CODIGO"), codigo) < 0)
                foraDaReceita << codigo;
        QCOMPARE(foraDaReceita, QSet<QString>{QStringLiteral("41699010000")});

        QSet<QString> naoImportaveis;
        const fb::ResultSet desp = c.query(QStringLiteral(
            "SELECT DISTINCT C.CONTA_SIOPE FROM DESDIS D INNER JOIN TABCATEC C ON C.CATEC = D.CATEC "
            "WHERE D.FUNCAO = '12' AND D.EXTRA = 'N'"));
        // A code is importable when some list entry's CODIGO starts with it and that entry's CHAVE
        // starts with '#'. Once the flag is true, || skips the tests on the remaining entries.
        for (const QString &codigo : coluna(desp, QStringLiteral("CONTA_SIOPE"))) {
            bool importavel = false;
            for (int i = 0; i < despesaLista.rowCount(); ++i)
                importavel = importavel
                             || (despesaLista.text(i, QStringLiteral("CODIGO")).startsWith(codigo)
                                 && despesaLista.text(i, QStringLiteral("CHAVE")).startsWith(u'#'));
            if (!importavel)
                naoImportaveis << codigo;
        }
        // Exactly these two codes are expected outside the importable entries.
        QCOMPARE(naoImportaveis, (QSet<QString>{QStringLiteral("333903200"), QStringLiteral("333909300")}));
    }

    // The charts have a real plan's size: thousands of classifications,
    // most used by no ficha, related and unrelated ones among those; a
    // revenue chart whose every code has its heading, kind and origin.
    void planosDeContas()
    {
        fb::Connection c;
        c.open(testsupport::parametrosSuite(base(QStringLiteral("2017"))));
        // One row: all classifications, those related to a SIOPE code, and those some ficha uses.
        const fb::ResultSet t = c.query(QStringLiteral(
            "SELECT COUNT(*) AS N, SUM(IIF(CONTA_SIOPE IS NULL, 0, 1)) AS RELACIONADOS, "
            "SUM(IIF(EXISTS (SELECT 1 FROM DESDIS D WHERE D.CATEC = T.CATEC), 1, 0)) AS USADOS FROM TABCATEC T"));
        QVERIFY(t.value(0, QStringLiteral("N")).toInt() > 3000);
        QVERIFY(t.value(0, QStringLiteral("RELACIONADOS")).toInt() > 500);
        // More than 500 of them are unrelated as well.
        QVERIFY(t.value(0, QStringLiteral("N")).toInt() - t.value(0, QStringLiteral("RELACIONADOS")).toInt() > 500);
        QVERIFY(t.value(0, QStringLiteral("USADOS")).toInt() < 20);
        // Counts revenue codes outside the 9 prefix that lack either heading; for example,
        // 1721.35.01 needs 1721.00.00 and 1700.00.00. 0 is expected.
        const fb::ResultSet r = c.query(QStringLiteral(
            "SELECT COUNT(*) AS N, SUM(IIF(EXISTS (SELECT 1 FROM RECTAB P WHERE P.CODRE = SUBSTRING(R.CODRE FROM 1 FOR 4) "
            "|| '.00.00') AND EXISTS (SELECT 1 FROM RECTAB P WHERE P.CODRE = SUBSTRING(R.CODRE FROM 1 FOR 2) || "
            "'00.00.00'), 0, 1)) AS SEM_NIVEIS FROM RECTAB R WHERE R.CODRE NOT STARTING WITH '9'"));
        QVERIFY(r.value(0, QStringLiteral("N")).toInt() > 3000);
        QCOMPARE(r.value(0, QStringLiteral("SEM_NIVEIS")).toInt(), 0);
    }

    void escalaMultiplicaFichasESomas()
    {
        TempFolder pasta;
        amostra::Opcoes opcoes;
        // A sample three times the base size, in its own folder.
        opcoes.escala = 3;
        const QString dir = testsupport::criarAmostra(pasta, opcoes);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        fb::Connection um;
        um.open(testsupport::parametrosSuite(base(QStringLiteral("2017"))));
        // One number: the row counts of four tables added together, read from the single row of
        // RDB$DATABASE.
        const QString contagem = QStringLiteral("SELECT (SELECT COUNT(*) FROM RECDIS) + (SELECT COUNT(*) FROM DESDIS) "
                                                "+ (SELECT COUNT(*) FROM RECEIT) + (SELECT COUNT(*) FROM DESPAG) FROM RDB$DATABASE");
        // The scaled sample must hold exactly three times the rows of the shared one.
        QCOMPARE(c.query(contagem).rows[0][0].toLongLong(), 3 * um.query(contagem).rows[0][0].toLongLong());

        const fb::ResultSet r = c.query(receita(kFiltroReceitaSP), {{QStringLiteral("DATAINI"), QDate(2017, 1, 1)},
                                                                     {QStringLiteral("DATAFIM"), QDate(2017, 2, 28)}});
        qint64 realizado = 0;
        for (int i = 0; i < r.size(); ++i)
            if (r.value(i, QStringLiteral("CODRE")).toString() == QLatin1String("41721010200"))
                realizado += centavos(r.value(i, QStringLiteral("REALIZADO_ANTERIOR")));
        // Sums scale with the fichas: three times the 162000000 cents of the first bimester.
        QCOMPARE(realizado, 3 * 162000000LL);
    }

    // In Bahia 95 is no deduction prefix: the deductions use 9710 and the
    // checks pass with the Bahia conditions.
    void bahiaUsaOutroPrefixoDeDeducao()
    {
        TempFolder pasta;
        amostra::Opcoes opcoes;
        opcoes.estado = QStringLiteral("BA");
        const QString dir = testsupport::criarAmostra(pasta, opcoes);
        fb::Connection c;
        c.open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ2017/TAVU2017.FDB")));
        QCOMPARE(coluna(c.query(QStringLiteral("SELECT EST FROM CADCLI")), QStringLiteral("EST")), QStringList{QStringLiteral("BA")});
        // Bahia's revenue condition leaves out codes whose first two characters are 91, 92, 93,
        // 96, 97, 98 or 99.
        const QString re = QStringLiteral(
            "((SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '91') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '92') AND  "
            "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '93') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '96') AND  "
            "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '97') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '98') AND  "
            "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '99')) ");
        // Its deduction condition keeps exactly those prefixes on the referenced code.
        const QString ref = QStringLiteral(
            "((SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '91') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '92') OR  "
            "(SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '93') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '96') OR  "
            "(SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '97') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '98') OR  "
            "(SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '99')) ");
        QCOMPARE(coluna(c.query(checagemReceita(re)), QStringLiteral("TOT_REC")), QStringList{QStringLiteral("0")});
        // Five deductions match the Bahia condition, so the zero count below checks real rows.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS N FROM RECORC_DEDUCOES D WHERE ") + ref).value(0, QStringLiteral("N")).toInt(), 5);
        QCOMPARE(coluna(c.query(checagemDeducao(ref)), QStringLiteral("TOT_DEDUZ")), QStringList{QStringLiteral("0")});
    }
};

QTEST_GUILESS_MAIN(TestInstalacaoAmostra)
#include "tst_amostra_instalacao.moc"
