// The expense part of a generation run on the sample installation: checks
// and fund-source conditions, the four groups of expense sheets and the
// expense lines of the import text file.
#include "AmbienteGeracao.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/DespesaPlanilhas.h"
#include "generation/DespesaTexto.h"
#include "generation/DespesaVerificacoes.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Valores.h"
#include "generation/Referencias.h"
#include "platform/dataset/DataPacket.h"
#include "platform/firebird/Decimal.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedWindows.h"
#include "support/Amostra.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <cmath>
#include <memory>

using geracao::GeracaoBimestral;
using Resultado = geracao::GeracaoBimestral::Resultado;
using testsupport::TempFolder;

// Registering these types lets QTest data columns and QFETCH hold ui::Icon and lists of
// ui::FixWindow, as verificacoes_data does.
Q_DECLARE_METATYPE(ui::FixWindow)
Q_DECLARE_METATYPE(ui::Icon)

namespace {

// Sub-functions of the list rule, already quoted and comma-separated so that they drop straight
// into an SQL IN (...) clause. Their first three characters, "'12", are what the list lines carry
// as sub-function.
const QString LISTA_L = QStringLiteral(
    "'121','122','123','125','126','128','131','306','331','841','842','843','844','846'");

// The own-resource fund groups of the state SP, as its rule reads them.
const QString PROPRIOS_SP = QStringLiteral("D.FONGRUPO IN ('001','004')");

// Titles of the status rows, in the order an expense run reports them; statusEGauges and
// receitasEDespesas compare against this order.
const QString GRUPO1 = QStringLiteral("Desp. Próprias Custeadas C/ Impostos e Transf. - Exercício 2017");
const QString GRUPO2 = QStringLiteral("FUNDEB - Exercício 2017 / 2018");
const QString GRUPO3 = QStringLiteral("Despesas Custeadas C/ Recurso Vinculado - Exercício 2017 / 2018");
const QString GRUPO4 = QStringLiteral("Salário Educação - Exercício 2017 / 2018");
const QString TEXTO = QStringLiteral("Gerando o Arquivo CSV da Despesa");

// Records, besides the status rows, the step gauge's maximum and last value
// of every step, and the highest value of the overall gauge.
class Acompanhamento : public AcompanhamentoGravado
{
public:
    // Keyed by the title of the newest status row at the moment of each step-gauge update. Each
    // update overwrites the earlier one, so the values that stay are the last ones reported while
    // that row was the newest.
    QHash<QString, int> maximoDaEtapa, valorDaEtapa;
    int maiorTodos = 0;

    // The base class records first. A step update that comes before any status row has no title to
    // attach to, so it is dropped.
    void gaugeParte(int valor, int maximo) override
    {
        AcompanhamentoGravado::gaugeParte(valor, maximo);
        if (linhas.isEmpty())
            return;
        maximoDaEtapa[linhas.last().arquivo] = maximo;
        valorDaEtapa[linhas.last().arquivo] = valor;
    }
    // Keeps the peak rather than the last value, so a gauge that is reset after the run still
    // shows how far it went.
    void gaugeTodos(int valor, int maximo) override
    {
        AcompanhamentoGravado::gaugeTodos(valor, maximo);
        maiorTodos = std::max(maiorTodos, valor);
    }
    // Returns the first row with that title, or nullptr when none has it. The pointer refers into
    // linhas and is only valid while linhas is left unchanged.
    const Linha *linha(const QString &titulo) const
    {
        for (const Linha &l : linhas)
            if (l.arquivo == titulo)
                return &l;
        return nullptr;
    }
};

// The expense tests' environment: runs export expenses only by default.
class Ambiente : public AmbienteGeracao<Acompanhamento>
{
public:
    using AmbienteGeracao::AmbienteGeracao;

    // Revenue is off unless asked for. An empty company is passed on as it is, to the run's own
    // choices.
    Resultado gerar(int bimestre, const QString &empresa = {}, bool receitas = false)
    {
        return AmbienteGeracao::gerar(escolhas(bimestre, receitas, true, empresa));
    }

    // The expense import dataset the run left.
    ds::Table importar() const
    {
        ds::Table t;
        // Reads the dataset from the data folder itself, so it shows what the run saved rather
        // than anything it holds in memory.
        ds::packet::load(t, QDir(pastaDados()).filePath(geracao::ARQ_IMPORTAR_DESPESA));
        return t;
    }

    // A context for calling the steps of the expense part one by one.
    std::unique_ptr<geracao::ContextoGeracao> contexto(int bimestre)
    {
        // The context shares the environment's data module, progress recorder and message port, so
        // steps called one by one report where a full run would. DATA_FINAL is the last day of the
        // bimester: for bimester 2, 01/04/2017 plus one month minus one day gives 30/04/2017; for
        // bimester 6 it gives 31/12/2017.
        auto ctx = std::make_unique<geracao::ContextoGeracao>(*dm, acompanhamento, mensagens);
        ctx->bimestre = bimestre;
        ctx->pastaDados = pastaDados();
        ctx->DATA_INICIAL = QStringLiteral("01/01/2017");
        ctx->DATA_FINAL = QDate(2017, 2 * bimestre, 1).addMonths(1).addDays(-1).toString(
            QStringLiteral("dd/MM/yyyy"));
        return ctx;
    }
};

using geracao::centavos;

// Amounts in cents; atualizada is the appropriation plus the changes in the period.
struct Somas
{
    qint64 atualizada = 0, empenhado = 0, liquidado = 0, pago = 0, orcadaSeguinte = 0;
};

// The amounts of the fichas that `condicao` selects (aliases D = DESDIS,
// C = TABCATEC, M = SIOPE_TIPO), summed from the postings themselves.
Somas somasDasFichas(fb::Connection &c, const QString &condicao, const QDate &fim)
{
    // The condition is appended as raw SQL after WHERE. It must therefore be a complete expression
    // that uses only the aliases D, C and M.
    const QString fichas = QStringLiteral(
                               "SELECT D.FICHA FROM DESDIS D INNER JOIN TABCATEC C ON C.CATEC = D.CATEC "
                               "LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID WHERE ")
                           + condicao;
    // Each posting sum counts dates from INI to FIM inclusive; the appropriation is summed without
    // any date. COALESCE turns an empty set into 0, and RDB$DATABASE yields exactly one row, so
    // row 0 always exists.
    const QString sql =
        QStringLiteral("SELECT "
                       "(SELECT COALESCE(SUM(X.DOTAC), 0) FROM DESDIS X WHERE X.FICHA IN (%1)) AS DOTAC, "
                       "(SELECT COALESCE(SUM(X.VALOR), 0) FROM DESALT X WHERE X.FICHA IN (%1) "
                       "   AND X.DTALT BETWEEN :INI AND :FIM) AS ALTERADO, "
                       "(SELECT COALESCE(SUM(X.VALOR), 0) FROM DESPES X WHERE X.FICHA IN (%1) "
                       "   AND X.DTEMP BETWEEN :INI AND :FIM) AS EMPENHADO, "
                       "(SELECT COALESCE(SUM(X.VALOR), 0) FROM DESLIQ X WHERE X.FICHA IN (%1) "
                       "   AND X.DTLIQ BETWEEN :INI AND :FIM) AS LIQUIDADO, "
                       "(SELECT COALESCE(SUM(X.VALOR), 0) FROM DESPAG X WHERE X.FICHA IN (%1) "
                       "   AND X.DTPAG BETWEEN :INI AND :FIM) AS PAGO "
                       "FROM RDB$DATABASE")
            .arg(fichas);
    const fb::ResultSet r = c.query(sql, {{QStringLiteral("INI"), QDate(2017, 1, 1)},
                                          {QStringLiteral("FIM"), fim}});
    Somas s;
    // For example, an appropriation of 1000,00 and a change of -200,00 give 80000 cents.
    s.atualizada = centavos(r.value(0, QStringLiteral("DOTAC"))) + centavos(r.value(0, QStringLiteral("ALTERADO")));
    s.empenhado = centavos(r.value(0, QStringLiteral("EMPENHADO")));
    s.liquidado = centavos(r.value(0, QStringLiteral("LIQUIDADO")));
    s.pago = centavos(r.value(0, QStringLiteral("PAGO")));
    return s;
}

// Next year's appropriation of the selected fichas, with no date filter. Callers pass the
// next-year connection and a condition that uses the same aliases.
qint64 dotacaoSeguinte(fb::Connection &c, const QString &condicao)
{
    const fb::ResultSet r = c.query(
        QStringLiteral("SELECT COALESCE(SUM(D.DOTAC), 0) AS DOTAC FROM DESDIS D INNER JOIN TABCATEC C "
                       "ON C.CATEC = D.CATEC LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID WHERE ")
        + condicao);
    return centavos(r.value(0, QStringLiteral("DOTAC")));
}

// With an empty kind, the first line of that sheet and code matches whatever its kind. find
// returns -1 when nothing matches, which the tests check as a negative index.
int linha(const ds::Table &t, const QString &planilha, const QString &codigo, const QString &tipo = {})
{
    if (tipo.isEmpty())
        return t.find({QStringLiteral("PLANILHA"), QStringLiteral("CODIGO")}, {planilha, codigo});
    return t.find({QStringLiteral("PLANILHA"), QStringLiteral("CODIGO"), QStringLiteral("TIPO")},
                  {planilha, codigo, tipo});
}

// Reads VALOR<n> of row i as cents.
qint64 valor(const ds::Table &t, int i, int n)
{
    return centavos(t.value(i, QStringLiteral("VALOR") + QString::number(n)));
}

// An amount as the import text file writes it with Brazilian settings.
QString emTexto(qint64 cents)
{
    // The sign is dropped before formatting: -12345 gives "123,45" and 5 gives "0,05". The
    // comparisons with the text file therefore ignore sign.
    cents = std::llabs(cents);
    return QString::number(cents / 100) + u',' + QString::number(cents % 100).rightJustified(2, u'0');
}

// Decodes the file as Latin-1, splits it on CRLF and drops the empty piece after the final line
// break. A file that cannot be opened gives an empty list, so the size checks fail instead of the
// test crashing.
QStringList linhasDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromLatin1(f.readAll());
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// One ficha of its own for each line of the sheets' call table that the
// sample's fichas do not reach: its line, sub-function, kind and fund source,
// marks and appropriation. The run must put exactly that appropriation on
// that line (code 333903900 of 3.3.90.39.00) and nothing else.
struct FichaDaChamada
{
    // centavos must equal dotacao in cents; for example, "1010.01" gives 101001.
    // linhasDaTabelaDeChamadas expects this value on the ficha's line.
    int ficha;
    const char *planilha, *subfuncao, *tipo, *fonte; // fonte: "proprio", "vinculado", "salario"
    const char *creche, *preEscola;
    const char *dotacao;
    qint64 centavos;
};
// Ficha numbers 910–927 lie above the sample's and below the random planting's, and no postings
// are added for them.
const FichaDaChamada FICHAS_DAS_CHAMADAS[] = {
    {910, "664", "242", "NV", "proprio", nullptr, nullptr, "1010.01", 101001},
    {911, "665", "243", "NV", "proprio", nullptr, nullptr, "1110.11", 111011},
    {912, "238", "271", "NV", "proprio", nullptr, nullptr, "1210.21", 121021},
    {913, "239", "272", "NV", "proprio", nullptr, nullptr, "1310.31", 131031},
    {914, "240", "273", "NV", "proprio", nullptr, nullptr, "1410.41", 141041},
    {915, "173", "274", "NV", "proprio", nullptr, nullptr, "1510.51", 151051},
    {916, "298", "363", "NV", "proprio", nullptr, nullptr, "1610.61", 161061},
    {917, "337", "392", "NV", "proprio", nullptr, nullptr, "1710.71", 171071},
    {918, "608", "695", "NV", "proprio", nullptr, nullptr, "1810.81", 181081},
    {919, "338", "722", "NV", "proprio", nullptr, nullptr, "1910.91", 191091},
    {920, "602", "812", "NV", "proprio", nullptr, nullptr, "2011.01", 201101},
    {921, "609", "813", "NV", "proprio", nullptr, nullptr, "2111.11", 211111},
    {922, "1190", "362", "NV", "vinculado", nullptr, nullptr, "2211.21", 221121},
    {923, "1217", "363", "NV", "vinculado", nullptr, nullptr, "2311.31", 231131},
    {924, "1205", "364", "NV", "vinculado", nullptr, nullptr, "2411.41", 241141},
    {925, "1242", "365", "NV", "vinculado", "N", "S", "2511.51", 251151},
    {926, "784", "362", "NV", "salario", nullptr, nullptr, "2611.61", 261161},
    {927, "797", "363", "NV", "salario", nullptr, nullptr, "2711.71", 271171},
};

QString inserirFicha(const FichaDaChamada &f)
{
    // The four values are FONGRUPO, FONCODIGO, VINGRUPO and VINCODIGO. Own uses group 001, which
    // PROPRIOS_SP counts as own. Linked uses group 005 with link 290/001. Education salary uses
    // group 005 with link 280/001.
    const QString fonte = QLatin1String(f.fonte) == QLatin1String("proprio")     ? "'001', '01', '220', '001'"
                          : QLatin1String(f.fonte) == QLatin1String("vinculado") ? "'005', '05', '290', '001'"
                                                                                 : "'005', '05', '280', '001'";
    // A null mark becomes SQL NULL; any other mark is quoted.
    auto marca = [](const char *m) { return m ? QStringLiteral("'%1'").arg(QLatin1String(m)) : QStringLiteral("NULL"); };
    // Every ficha here has company 1, function 12, is not extra-budgetary and uses classification
    // 3.3.90.39.00. With no postings, only VALOR1 can be non-zero on its line.
    return QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, TIPO, "
                          "EXTRA, DOTAC, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, EDCRECHE, EDPREESCOLA) VALUES "
                          "(%1, 1, '12', '%2', '0010', '2010', '3.3.90.39.00', '%3', 'N', %4, %5, %6, %7)")
        .arg(f.ficha)
        .arg(QLatin1String(f.subfuncao), QLatin1String(f.tipo), QLatin1String(f.dotacao), fonte, marca(f.creche),
             marca(f.preEscola));
}

} // namespace

// initTestCase runs one 6th-bimester run, and statusEGauges, montantes, linhasDaTabelaDeChamadas,
// linhasDasRegras and arquivoDeTexto read it. The remaining tests each build an Ambiente of their
// own.
class TestDespesa : public QObject
{
    Q_OBJECT

    // One 6th-bimester run on the sample, with a few fichas added.
    std::unique_ptr<Ambiente> m_sexto;
    // Snapshot of the shared run's expense import dataset, taken once in initTestCase.
    ds::Table m_importar;
    // Lines of the shared run's import text file, taken once in initTestCase.
    QStringList m_arquivo;

private Q_SLOTS:
    void initTestCase()
    {
        // Brazilian settings are set as the default locale, which the comma decimals of the text
        // file and of emTexto rely on.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_sexto = std::make_unique<Ambiente>();
        // An EI ficha beside the EF ficha 101: one own-resource line for both.
        m_sexto->sql(QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, TIPO, "
            "EXTRA, DOTAC, FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO) VALUES (901, 1, '12', '361', "
            "'0011', '2020', '3.1.90.11.00', 'EI', 'N', 1234.56, '001', '01', '220', '002')"));
        // Dated 30/12, inside the 6th bimester, so somasDasFichas counts it with the end date
        // 31/12.
        m_sexto->sql(QStringLiteral("INSERT INTO DESPES (EMPENHO, FICHA, DTEMP, VALOR) VALUES "
                                    "(900001, 901, DATE '2017-12-30', 1000.01)"));
        for (const FichaDaChamada &f : FICHAS_DAS_CHAMADAS)
            m_sexto->sql(inserirFicha(f));
        // A failure here stops the whole test case, since every shared test reads the snapshots
        // taken next.
        QCOMPARE(m_sexto->gerar(6), Resultado::Gerado);
        m_importar = m_sexto->importar();
        m_arquivo = linhasDoArquivo(m_sexto->saida());
    }

    void cleanupTestCase() { m_sexto.reset(); }

    void statusEGauges()
    {
        const Acompanhamento &a = m_sexto->acompanhamento;
        QCOMPARE(a.titulos(), (QStringList{GRUPO1, GRUPO2, GRUPO3, GRUPO4, TEXTO}));
        // The second number is the calls each group makes. The step gauge must end at its maximum,
        // so every call reported progress.
        const QList<std::pair<QString, int>> grupos{{GRUPO1, 21}, {GRUPO2, 7}, {GRUPO3, 16}, {GRUPO4, 9}};
        for (const auto &[grupo, chamadas] : grupos) {
            const auto *l = a.linha(grupo);
            QVERIFY(l);
            QCOMPARE(l->condicao, geracao::Condicao::Gerado);
            QCOMPARE(a.maximoDaEtapa.value(grupo), chamadas);
            QCOMPARE(a.valorDaEtapa.value(grupo), chamadas);
        }
        // Groups report the import dataset's size after them; it only grows.
        QVERIFY(a.linha(GRUPO1)->quantas > 0);
        // quantas is the dataset's size after each group, so it can only grow from one group to
        // the next.
        QVERIFY(a.linha(GRUPO1)->quantas <= a.linha(GRUPO2)->quantas);
        QVERIFY(a.linha(GRUPO3)->quantas <= a.linha(GRUPO4)->quantas);
        // The last group's count is the final dataset, and the text pass writes every one of its
        // rows.
        QCOMPARE(a.linha(GRUPO4)->quantas, m_importar.rowCount());
        QCOMPARE(a.linha(TEXTO)->quantas, m_importar.rowCount());
        QCOMPARE(a.maximoDaEtapa.value(TEXTO), m_importar.rowCount());
        // Expenses only: four groups and the text pass.
        QCOMPARE(a.maximosTodos.last(), 5);
        QCOMPARE(a.maiorTodos, 5);
        QCOMPARE(m_sexto->mensagens.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    }

    void montantes_data()
    {
        QTest::addColumn<QString>("planilha");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("fichas");          // the line's current-year fichas
        QTest::addColumn<QStringList>("planilhas5");  // the lines that share the next-year amount
        QTest::addColumn<QString>("fichasSeguinte");  // next year's fichas of that amount

        // Own resources: function 12, not extra-budgetary, kinds EI, EF or NV, and the own fund
        // groups of SP.
        const QString proprio = QStringLiteral("D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.TIPO IN ('EI','EF','NV') AND ")
                                + PROPRIOS_SP;
        // Each row gives the expected line (sheet, code, kind), the SQL condition for its
        // current-year fichas, the lines that share the next-year amount, and the condition for
        // next year's fichas.
        QTest::newRow("próprio 361 na linha 7, EF e EI numa linha só")
            << "7" << "331901100" << ""
            << proprio + " AND D.SUBFUNCAO = '361' AND D.SIOPE_ID IS NULL AND C.CONTA_SIOPE = '331901100'"
            << QStringList{"7"}
            // Two fichas of that code next year.
            << proprio + " AND D.SUBFUNCAO = '361' AND C.CONTA_SIOPE = '331901100'";
        QTest::newRow("campo relacionado de linha 9 em vez de 7")
            << "9" << "333903900" << ""
            << proprio + " AND D.SUBFUNCAO = '361' AND M.CAMPO_PLANILHA = '9' AND C.CONTA_SIOPE = '333903900'"
            << QStringList{"9"} << proprio + " AND D.SUBFUNCAO = '361' AND C.CONTA_SIOPE = '333903900'";
        QTest::newRow("próprio da empresa 3 (364)")
            << "307" << "333903900" << ""
            << proprio + " AND D.SUBFUNCAO = '364' AND C.CONTA_SIOPE = '333903900'"
            << QStringList{"307"} << proprio + " AND D.SUBFUNCAO = '364' AND C.CONTA_SIOPE = '333903900'";
        QTest::newRow("próprio 362 na linha 189")
            << "189" << "333903900" << "" << proprio + " AND D.SUBFUNCAO = '362' AND C.CONTA_SIOPE = '333903900'"
            << QStringList{"189"} << proprio + " AND D.SUBFUNCAO = '362' AND C.CONTA_SIOPE = '333903900'";
        QTest::newRow("próprio creche na linha 712")
            << "712" << "331901100" << ""
            << proprio + " AND D.SUBFUNCAO = '365' AND D.EDCRECHE = 'S' AND C.CONTA_SIOPE = '331901100'"
            << QStringList{"712"} << proprio + " AND D.SUBFUNCAO = '365' AND D.EDCRECHE = 'S' AND C.CONTA_SIOPE = '331901100'";
        QTest::newRow("próprio pré-escola na linha 11")
            << "11" << "331901100" << ""
            << proprio + " AND D.SUBFUNCAO = '365' AND D.EDPREESCOLA = 'S' AND C.CONTA_SIOPE = '331901100'"
            << QStringList{"11"} << proprio + " AND D.SUBFUNCAO = '365' AND D.EDPREESCOLA = 'S' AND C.CONTA_SIOPE = '331901100'";
        QTest::newRow("lista de subfunções, campo relacionado")
            << "20" << "331901100" << ""
            << proprio + " AND D.SUBFUNCAO IN (" + LISTA_L + ") AND M.CAMPO_PLANILHA = '20' AND C.CONTA_SIOPE = '331901100'"
            << QStringList{"20"} << proprio + " AND D.SUBFUNCAO IN (" + LISTA_L + ") AND C.CONTA_SIOPE = '331901100'";

        const QString fundeb = QStringLiteral("D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '361' "
                                              "AND D.SIOPE_ID IS NULL AND C.CONTA_SIOPE = '331901100' AND ");
        const QString fundebSeguinte = QStringLiteral("D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '361' "
                                                      "AND D.TIPO IN ('FM','FO') AND C.CONTA_SIOPE = '331901100'");
        QTest::newRow("FUNDEB magistério") << "32" << "331901100" << "FM" << fundeb + "D.TIPO = 'FM'"
                                           << QStringList{"32"} << fundebSeguinte;
        const QString fundeb365 = QStringLiteral("D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '365' "
                                                 "AND D.TIPO IN ('FM','FO') AND C.CONTA_SIOPE = '331901100' AND ");
        QTest::newRow("FUNDEB creche na linha 730")
            << "730" << "331901100" << "FM" << fundeb365 + "D.EDCRECHE = 'S'" << QStringList{"730"}
            << fundeb365 + "D.EDCRECHE = 'S'";
        QTest::newRow("FUNDEB pré-escola na linha 359")
            << "359" << "331901100" << "FM" << fundeb365 + "D.EDPREESCOLA = 'S'" << QStringList{"359"}
            << fundeb365 + "D.EDPREESCOLA = 'S'";
        QTest::newRow("FUNDEB outras, mesmo código") << "32" << "331901100" << "FO" << fundeb + "D.TIPO = 'FO'"
                                                     << QStringList{"32"} << fundebSeguinte;

        // Linked: not own, not education salary (group 280, code 001).
        const QString vinculado = QStringLiteral(
            "D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '361' AND D.TIPO IN ('EF','EI','ED','NV') "
            "AND NOT D.FONGRUPO IN ('001','004') AND (D.VINGRUPO || D.VINCODIGO) <> '280001' "
            "AND C.CONTA_SIOPE = '333903900'");
        // The same next-year amount is spread over two lines of one code, so montantes sums VALOR5
        // over both before comparing.
        QTest::newRow("vinculado sem campo")
            << "1176" << "333903900" << "" << vinculado + " AND D.SIOPE_ID IS NULL"
            // The next-year amount goes to the line of the code's first row.
            << QStringList{"1176", "1181"} << vinculado;
        QTest::newRow("vinculado com campo")
            << "1181" << "333903900" << "" << vinculado + " AND M.CAMPO_PLANILHA = '1181'"
            << QStringList{"1176", "1181"} << vinculado;

        const QString vinculado365 = QStringLiteral(
            "D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '365' AND D.TIPO IN ('EF','EI','ED','NV') "
            "AND NOT D.FONGRUPO IN ('001','004') AND (D.VINGRUPO || D.VINCODIGO) <> '280001' "
            "AND D.EDCRECHE = 'S' AND C.CONTA_SIOPE = '344905200'");
        QTest::newRow("vinculado creche na linha 1229")
            << "1229" << "344905200" << "" << vinculado365 << QStringList{"1229"} << vinculado365;

        // Education salary: the next-year statement leaves kind QE out.
        const QString salario = QStringLiteral(
            "D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '361' AND (D.VINGRUPO || D.VINCODIGO) = '280001' "
            "AND C.CONTA_SIOPE = '333903900' AND ");
        const QString salario365 = QStringLiteral(
            "D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.SUBFUNCAO = '365' AND (D.VINGRUPO || D.VINCODIGO) = '280001' "
            "AND C.CONTA_SIOPE = '333903000' AND ");
        QTest::newRow("salário-educação creche na linha 808")
            << "808" << "333903000" << "" << salario365 + "D.EDCRECHE = 'S'" << QStringList{"808"}
            << salario365 + "D.EDCRECHE = 'S' AND D.TIPO IN ('EF','EI','ED','NV')";
        QTest::newRow("salário-educação pré-escola na linha 820")
            << "820" << "333903000" << "" << salario365 + "D.EDPREESCOLA = 'S'" << QStringList{"820"}
            << salario365 + "D.EDPREESCOLA = 'S' AND D.TIPO IN ('EF','EI','ED','NV')";
        QTest::newRow("salário-educação") << "771" << "333903900" << ""
                                          << salario + "D.TIPO IN ('EF','EI','ED','NV','QE') AND D.SIOPE_ID IS NULL"
                                          << QStringList{"771"} << salario + "D.TIPO IN ('EF','EI','ED','NV')";
    }

    // The line must exist and have a positive updated amount. Its four amounts must match the sums
    // of the postings up to 31/12, and its next-year share must match the next-year appropriation.
    // The same amounts must also appear in the text file.
    void montantes()
    {
        QFETCH(QString, planilha);
        QFETCH(QString, codigo);
        QFETCH(QString, tipo);
        QFETCH(QString, fichas);
        QFETCH(QStringList, planilhas5);
        QFETCH(QString, fichasSeguinte);

        // An empty kind in the data row means the first line of that sheet and code, whatever its
        // kind.
        const int i = linha(m_importar, planilha, codigo, tipo);
        QVERIFY2(i >= 0, qPrintable(planilha + u' ' + codigo));
        const Somas s = somasDasFichas(m_sexto->dm->Conexao, fichas, QDate(2017, 12, 31));
        QVERIFY(s.atualizada > 0);
        QCOMPARE(valor(m_importar, i, 1), s.atualizada);
        QCOMPARE(valor(m_importar, i, 2), s.empenhado);
        QCOMPARE(valor(m_importar, i, 3), s.liquidado);
        QCOMPARE(valor(m_importar, i, 4), s.pago);

        qint64 valor5 = 0;
        for (int r = 0; r < m_importar.rowCount(); ++r)
            if (planilhas5.contains(m_importar.text(r, QStringLiteral("PLANILHA")))
                && m_importar.text(r, QStringLiteral("CODIGO")) == codigo)
                valor5 += valor(m_importar, r, 5);
        QCOMPARE(valor5, dotacaoSeguinte(m_sexto->dm->ConexaoSeg, fichasSeguinte));

        // The same line in the import text file.
        const QString inicio = QStringLiteral("V;1;") + planilha + u';' + codigo + u';';
        bool achou = false;
        for (const QString &l : m_arquivo) {
            if (!l.startsWith(inicio))
                continue;
            const QStringList campos = l.split(u';');
            if (campos.size() == 10 && campos.at(5) == emTexto(s.atualizada) && campos.at(6) == emTexto(s.empenhado)
                && campos.at(7) == emTexto(s.liquidado) && campos.at(8) == emTexto(s.pago))
                achou = true;
        }
        QVERIFY(achou);
    }

    // The lines of the call table the sample does not reach, each given a
    // ficha of its own: its appropriation on that line, no commitment.
    void linhasDaTabelaDeChamadas_data()
    {
        // Each row is named after its sheet, sub-function and fund kind, for example "664 (242,
        // proprio)".
        QTest::addColumn<QString>("planilha");
        QTest::addColumn<qint64>("atualizada");
        for (const FichaDaChamada &f : FICHAS_DAS_CHAMADAS)
            QTest::newRow(qPrintable(QStringLiteral("%1 (%2, %3)").arg(QLatin1String(f.planilha),
                                                                       QLatin1String(f.subfuncao),
                                                                       QLatin1String(f.fonte))))
                << QString::fromLatin1(f.planilha) << f.centavos;
    }
    void linhasDaTabelaDeChamadas()
    {
        QFETCH(QString, planilha);
        QFETCH(qint64, atualizada);
        // Looked up by code 333903900 alone, since the added fichas all use 3.3.90.39.00.
        const int i = linha(m_importar, planilha, QStringLiteral("333903900"));
        QVERIFY2(i >= 0, qPrintable(planilha));
        QCOMPARE(valor(m_importar, i, 1), atualizada);
        // No postings exist for these fichas, so commitment, liquidation and payment must all be
        // zero.
        for (int n = 2; n <= 4; ++n)
            QCOMPARE(valor(m_importar, i, n), 0);
    }

    // Checks the shape of lines produced by individual rules of the shared run: merged kinds,
    // related fields, list rules, FUNDEB copies, linked and education-salary names, crèche and
    // pre-school splits.
    void linhasDasRegras()
    {
        const ds::Table &t = m_importar;
        // Own resources: EI and EF of one code give one line.
        QCOMPARE(t.text(linha(t, "7", "331901100"), "SUBFUNCAO"), QStringLiteral("361"));
        QVERIFY(linha(t, "7", "333903900") < 0); // its ficha went to line 9
        // The sub-function list keeps the first three characters of its text.
        QCOMPARE(t.text(linha(t, "20", "331901100"), "SUBFUNCAO"), QStringLiteral("'12"));
        QCOMPARE(t.text(linha(t, "20", "331901100"), "NOME_PLANILHA"),
                 QStringLiteral("Despesas Próprias Custeadas Com Impostos e Transferências"));
        // Only the list's fichas related to a field give lines (331 has none):
        // 122, 306 and 846 of own resources, 122 of FUNDEB.
        QStringList daLista;
        for (int i = 0; i < t.rowCount(); ++i)
            if (t.text(i, "SUBFUNCAO") == QLatin1String("'12"))
                daLista << t.text(i, "PLANILHA");
        daLista.sort();
        // Sorted sheet numbers of every row whose sub-function is "'12".
        QCOMPARE(daLista, (QStringList{"20", "21", "22", "45"}));

        // FUNDEB: the FO code 331900400 without FM gets a zero FM copy; 333... none.
        const int copia = t.find({QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("FUNDEB_COPIA")},
                                 {QStringLiteral("331900400"), QStringLiteral("FM"), QStringLiteral("S")});
        QVERIFY(copia >= 0);
        QCOMPARE(t.text(copia, "PLANILHA"), QStringLiteral("32"));
        QCOMPARE(t.text(copia, "SUBFUNCAO"), QStringLiteral("361"));
        QCOMPARE(t.text(copia, "NOME_PLANILHA"), QString());
        // The copy's amounts must be present with a zero value, not absent.
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(t.value(copia, QStringLiteral("VALOR") + QString::number(n)).isValid());
            QCOMPARE(valor(t, copia, n), 0);
        }
        QVERIFY(linha(t, "32", "331900400", "FO") >= 0);
        QVERIFY(linha(t, "32", "333903000", "FO") >= 0);
        QCOMPARE(t.find({QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("FUNDEB_COPIA")},
                        {QStringLiteral("333903000"), QStringLiteral("FM"), QStringLiteral("S")}),
                 -1);
        // A copy takes the line of the related field: FO of 367 (field line 41).
        const int copia367 = t.find({QStringLiteral("CODIGO"), QStringLiteral("TIPO"), QStringLiteral("FUNDEB_COPIA")},
                                    {QStringLiteral("331901100"), QStringLiteral("FM"), QStringLiteral("S")});
        QVERIFY(copia367 >= 0);
        QCOMPARE(t.text(copia367, "PLANILHA"), QStringLiteral("41"));

        // Linked and education-salary lines take the row's sub-function and no
        // kind; a line the next-year call creates takes the row's kind.
        const int salario = linha(t, "800", "333903000");
        QVERIFY(salario >= 0);
        QCOMPARE(t.text(salario, "SUBFUNCAO"), QStringLiteral("306"));
        QCOMPARE(t.text(salario, "NOME_PLANILHA"), QStringLiteral("Salario Educação"));
        const int creche = linha(t, "1229", "344905200");
        QVERIFY(creche >= 0);
        QCOMPARE(t.text(creche, "NOME_PLANILHA"),
                 QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Creche)"));
        QCOMPARE(t.text(creche, "TIPO"), QStringLiteral("EI"));
        QCOMPARE(t.text(salario, "TIPO"), QString());
        // Crèche and pre-school split by the ficha's marks.
        QVERIFY(linha(t, "712", "331901100") >= 0);
        QVERIFY(linha(t, "11", "331901100") >= 0);
        // 96000000 cents is 960000,00 on the pre-school line.
        QCOMPARE(centavos(t.value(linha(t, "11", "331901100"), "VALOR1")), 96000000);
        QVERIFY(linha(t, "712", "333903000") >= 0);
        QVERIFY(linha(t, "11", "333903000") < 0);

        // Every line: prefix V, company 1.
        for (int i = 0; i < t.rowCount(); ++i) {
            QCOMPARE(t.text(i, "PREFIXO"), QStringLiteral("V"));
            QCOMPARE(t.text(i, "EMPRESA"), QStringLiteral("1"));
        }
    }

    // Sorting a copy by sheet, sub-function, code and kind must give the file's order. Each file
    // line is checked only up to its sheet and code.
    void arquivoDeTexto()
    {
        // One line per record, ordered by line, sub-function, code and kind.
        QCOMPARE(m_arquivo.size(), m_importar.rowCount());
        ds::Table ordenada = m_importar;
        ordenada.setOrder({"PLANILHA", "SUBFUNCAO", "CODIGO", "TIPO"});
        for (int i = 0; i < ordenada.rowCount(); ++i)
            QVERIFY(m_arquivo.at(i).startsWith(QStringLiteral("V;1;") + ordenada.text(i, "PLANILHA") + u';'
                                               + ordenada.text(i, "CODIGO") + u';'));
        const int i = linha(m_importar, "7", "331901100");
        QStringList valores;
        for (int n = 1; n <= 5; ++n)
            valores << emTexto(valor(m_importar, i, n));
        const QString esperado =
            QStringLiteral("V;1;7;331901100;Vencimentos e Vantagens Fixas - Pessoal Civil;") + valores.join(u';');
        QVERIFY2(m_arquivo.contains(esperado), qPrintable(esperado));
        // Exact cents: the EI ficha's 1234,56 and 1000,01 are in the sums.
        QVERIFY(esperado.contains(QStringLiteral(";5041234,56;")));

        // Not importable: codes with no "#" entry in the code list (a code that
        // is a prefix of one counts as present).
        ds::Table lista;
        ds::packet::load(lista, QDir(m_sexto->pastaDados()).filePath(geracao::ARQ_DEP_NAO_CSV));
        QStringList codigos;
        // Every entry of the list must have its group equal to its sub-function, the own-resources
        // heading as group name, and an empty kind.
        for (int r = 0; r < lista.rowCount(); ++r) {
            codigos << lista.text(r, "CODIGO");
            QCOMPARE(lista.text(r, "GRUPO"), lista.text(r, "SUBFUNCAO"));
            QCOMPARE(lista.text(r, "NOME_GRUPO"),
                     QStringLiteral("DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIA"));
            QCOMPARE(lista.text(r, "TIPO"), QString());
        }
        codigos.removeDuplicates();
        codigos.sort();
        QCOMPARE(codigos, (QStringList{"333903200", "333909300"}));
        // 3339036 is a prefix of a listed code, so it stays importable and gets a line.
        QVERIFY(linha(m_importar, "7", "3339036") >= 0);

        // The question, then the report with the year captions.
        bool perguntou = false;
        // The caption has a leading blank, and the match is exact.
        for (const ui::MessageBox &b : m_sexto->mensagens.boxes())
            if (b.caption == QLatin1String(" Aviso")) {
                perguntou = true;
                QCOMPARE(b.icon, ui::Icon::Question);
                QCOMPARE(b.text, QStringLiteral("Existem Despesas Que Não Serão Importadas Automaticamente!\rEssas "
                                                "Despesas Terão Que Ser Cadastradas Manualmente!\r\rDeseja Visualizar "
                                                "o Relatório Com Essas Despesas e Seus Respectivos Valores?"));
            }
        QVERIFY(perguntou);
        // Exactly one report is shown, with four current-year captions and one next-year caption,
        // and it holds as many rows as the saved list.
        QCOMPARE(m_sexto->acompanhamento.titulosMostrados.size(), 1);
        QCOMPARE(m_sexto->acompanhamento.titulosMostrados.at(0),
                 (QStringList{"2017", "2017", "2017", "2017", "2018"}));
        const ds::Table &mostrada = m_sexto->acompanhamento.listasMostradas.at(0);
        QCOMPARE(mostrada.rowCount(), lista.rowCount());
    }

    // An "FO" code of these groups gets no zero "FM" copy, though no "FM"
    // ficha of the code is in the sheet (a 319 code would get one, above).
    void fundebSemCopia_data()
    {
        QTest::addColumn<QString>("elemento");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("333") << "3.3.90.39.00" << "333903900";
        QTest::newRow("332") << "3.2.90.21.00" << "332902100";
        QTest::newRow("344") << "4.4.90.52.00" << "344905200";
        QTest::newRow("345") << "4.5.90.66.00" << "345906600";
    }
    // Runs a fresh environment for company 2 in bimester 1. The classification is created or
    // renamed to carry the row's code, and FO ficha 902 of company 2 is added with a 1000,00
    // appropriation.
    void fundebSemCopia()
    {
        QFETCH(QString, elemento);
        QFETCH(QString, codigo);
        Ambiente a;
        const fb::Params p{{QStringLiteral("ELEMENTO"), elemento}, {QStringLiteral("CODIGO"), codigo}};
        a.dm->Conexao.execute(QStringLiteral("UPDATE OR INSERT INTO TABCATEC (CATEC, NOME, CONTA_SIOPE) "
                                             "VALUES (:ELEMENTO, 'Elemento sem cópia', :CODIGO) MATCHING (CATEC)"),
                              p);
        a.dm->Conexao.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                             "PROJATIV, CATEC, TIPO, EXTRA, DOTAC, FONGRUPO, FONCODIGO, VINGRUPO, "
                                             "VINCODIGO) VALUES (902, 2, '12', '361', '0010', '2012', :ELEMENTO, "
                                             "'FO', 'N', 1000.00, '002', '02', '260', '062')"),
                              {{QStringLiteral("ELEMENTO"), elemento}});
        QCOMPARE(a.gerar(1, QStringLiteral("2")), Resultado::Gerado);
        const ds::Table t = a.importar();
        QVERIFY(linha(t, "32", codigo, "FO") >= 0);
        // The search spans all sheets, so no FM line of the code may exist anywhere.
        QCOMPARE(t.find({QStringLiteral("CODIGO"), QStringLiteral("TIPO")}, {codigo, QStringLiteral("FM")}), -1);
    }

    // A run with revenue as well: six steps, with the expense titles last.
    void receitasEDespesas()
    {
        Ambiente a;
        QCOMPARE(a.gerar(3, {}, true), Resultado::Gerado);
        const QStringList t = a.acompanhamento.titulos();
        QCOMPARE(t.mid(t.size() - 5), (QStringList{GRUPO1, GRUPO2, GRUPO3, GRUPO4, TEXTO}));
        QCOMPARE(a.acompanhamento.maximosTodos.last(), 6);
        // The expense lines follow the revenue lines in the one file.
        const QStringList linhas = linhasDoArquivo(a.saida());
        const int despesas = a.importar().rowCount();
        QVERIFY(despesas > 0 && linhas.size() > despesas);
        QCOMPARE(a.acompanhamento.linha(TEXTO)->quantas, despesas);
        // Expense lines fill the end of the file. For example, with 30 lines and 12 expense rows,
        // index 18 is the first expense line (10 fields) and index 17 the last revenue line (8
        // fields).
        QVERIFY(linhas.at(linhas.size() - despesas).split(u';').size() == 10);
        QVERIFY(linhas.at(linhas.size() - despesas - 1).split(u';').size() == 8);
    }

    // Company 3's lines against sums computed apart, with postings of ficha
    // 116 on the 2nd bimester's last day, the 3rd's first and the 3rd's last,
    // each date with amounts of its own.
    void empresa3NasBordasDoBimestre_data()
    {
        // Bimester 2 ends on 30/04; bimester 3 ends on 30/06.
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<QDate>("fim");
        QTest::newRow("2º bimestre: até 30/04") << 2 << QDate(2017, 4, 30);
        QTest::newRow("3º bimestre: 30/04, 01/05 e 30/06 contados") << 3 << QDate(2017, 6, 30);
    }
    void empresa3NasBordasDoBimestre()
    {
        QFETCH(int, bimestre);
        QFETCH(QDate, fim);
        Ambiente a;
        const QStringList lancamentos{
            QStringLiteral("INSERT INTO DESALT (ALTERACAO, FICHA, DTALT, VALOR) VALUES (:N, 116, :DIA, :VALOR)"),
            QStringLiteral("INSERT INTO DESPES (EMPENHO, FICHA, DTEMP, VALOR) VALUES (:N, 116, :DIA, :VALOR)"),
            QStringLiteral("INSERT INTO DESLIQ (LIQUIDACAO, EMPENHO, FICHA, DTLIQ, VALOR) "
                           "VALUES (:N, :N, 116, :DIA, :VALOR)"),
            QStringLiteral("INSERT INTO DESPAG (PAGAMENTO, EMPENHO, FICHA, DTPAG, VALOR) "
                           "VALUES (:N, :N, 116, :DIA, :VALOR)")};
        // Three dates around the bimester boundary, each with its own amount, so a date counted
        // wrongly shows up as a distinct difference in the sums.
        const QList<std::pair<QDate, qint64>> bordas{
            {QDate(2017, 4, 30), 111111}, {QDate(2017, 5, 1), 22222}, {QDate(2017, 6, 30), 3333}};
        // Each date takes one number, used as the key in all four posting tables; the liquidation
        // and payment also use it as their commitment number.
        int n = 990000; // above the sample's own postings
        for (const auto &[dia, cents] : bordas) {
            // fb::Decimal with scale 2 turns cents into the stored amount; for example, 111111 is
            // stored as 1111,11.
            const fb::Params p{{QStringLiteral("N"), ++n},
                               {QStringLiteral("DIA"), dia},
                               {QStringLiteral("VALOR"), QVariant::fromValue(fb::Decimal{cents, 2})}};
            for (const QString &sql : lancamentos)
                a.dm->Conexao.execute(sql, p);
        }
        QCOMPARE(a.gerar(bimestre, QStringLiteral("3")), Resultado::Gerado);
        const ds::Table t = a.importar();
        // Company 3 gives exactly two lines, both on sheet 307.
        QCOMPARE(t.rowCount(), 2);
        for (const QString &codigo : {QStringLiteral("331901100"), QStringLiteral("333903900")}) {
            const int i = linha(t, "307", codigo);
            QVERIFY(i >= 0);
            const Somas s = somasDasFichas(
                a.dm->Conexao,
                QStringLiteral("D.EMPRESA = 3 AND D.FUNCAO = '12' AND D.SUBFUNCAO = '364' AND C.CONTA_SIOPE = '")
                    + codigo + u'\'',
                fim);
            QCOMPARE(valor(t, i, 1), s.atualizada);
            QCOMPARE(valor(t, i, 2), s.empenhado);
            QCOMPARE(valor(t, i, 3), s.liquidado);
            QCOMPARE(valor(t, i, 4), s.pago);
            // No next year before the 6th bimester.
            QVERIFY(!t.value(i, "VALOR5").isValid());
        }
        // The April commitment of another element counts for its ficha.
        QCOMPARE(valor(t, linha(t, "307", "333903900"), 2), 2 * bimestre * 2000000 + 1200000);
    }

    void semLinhaNaPlanilha_data()
    {
        QTest::addColumn<QString>("atualizacao");
        QTest::addColumn<int>("linhas");
        QTest::newRow("366 relacionada ao campo de linha 14") << QString() << 1;
        QTest::newRow("366 sem campo: nenhuma linha") << "UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 109" << 0;
    }

    // Calls the steps directly: resource conditions first, then CRIA_XML_DESPESA, then one
    // own-resource fill for sub-function 366 in bimester 2.
    void semLinhaNaPlanilha()
    {
        QFETCH(QString, atualizacao);
        QFETCH(int, linhas);
        Ambiente a;
        if (!atualizacao.isEmpty())
            a.sql(atualizacao);
        auto ctx = a.contexto(2);
        geracao::despesa::condicoesRecursos(*ctx);
        geracao::despesa::CRIA_XML_DESPESA(*ctx);
        geracao::despesa::PlanilhasDespesa planilhas(*ctx);
        planilhas.preencher(geracao::despesa::Procedimento::Proprio,
                            {QString(), QStringLiteral("366"), QString(), QStringLiteral("N1"), false});
        // Without a SIOPE field, the 366 ficha gives no line at all.
        QCOMPARE(planilhas.importar().rowCount(), linhas);
        if (linhas)
            QVERIFY(linha(planilhas.importar(), "14", "331901100") >= 0);
        // What the call changed is in the file already.
        QCOMPARE(a.importar().rowCount(), linhas);
    }

    void verificacoes_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<QStringList>("atualizacoes");
        QTest::addColumn<QStringList>("atualizacoesSeguinte");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<ui::Icon>("icone");
        QTest::addColumn<QList<ui::FixWindow>>("janelas");

        const QString naoVinculados =
            QStringLiteral("Não Existem Recursos Vinculados Selecionados, por favor selecione !");
        const QString naoProprios = QStringLiteral("Não Existem Recursos Próprios Selecionados, por favor selecione !");
        QTest::newRow("366 sem campo SIOPE")
            << "SP" << 2 << QStringList{"UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 109"} << QStringList{}
            << "Existem Fichas com SubFunções 366 ou 367 ou 368 sem relacionar, por favor relacione !"
            << ui::Icon::Information << QList<ui::FixWindow>{ui::FixWindow::RelacionaSiope366};
        // Marking every fund code as linked leaves no own resource.
        QTest::newRow("nenhum recurso próprio")
            << "PR" << 2 << QStringList{"UPDATE FONCODIGO SET VINCULADO = 'S'"} << QStringList{} << naoProprios
            << ui::Icon::Information << QList<ui::FixWindow>{ui::FixWindow::Recursos};
        QTest::newRow("nenhum vínculo")
            << "PR" << 2 << QStringList{"UPDATE CADCLI SET SIOPE_VINCULO = NULL"} << QStringList{} << naoVinculados
            << ui::Icon::Information << QList<ui::FixWindow>{ui::FixWindow::Vinculo};
        // A choice of "12" has no whole three-character group, so the link filter is empty and the
        // run stops here.
        QTest::newRow("vínculo 12: nenhum grupo inteiro")
            << "PR" << 2 << QStringList{"UPDATE CADCLI SET SIOPE_VINCULO = '12'"} << QStringList{} << naoVinculados
            << ui::Icon::Information << QList<ui::FixWindow>{ui::FixWindow::Vinculo};
        QTest::newRow("elemento sem relacionamento")
            << "SP" << 2 << QStringList{"UPDATE TABCATEC SET CONTA_SIOPE = '' WHERE CATEC = '3.3.90.36.00'"}
            << QStringList{} << "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual."
            << ui::Icon::Warning << QList<ui::FixWindow>{ui::FixWindow::RelacionarDespesa};
        QTest::newRow("elemento do ano seguinte, 6º bimestre")
            << "SP" << 6 << QStringList{} << QStringList{"UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.1.90.16.00'"}
            << "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Seguinte."
            << ui::Icon::Warning << QList<ui::FixWindow>{ui::FixWindow::RelacionarDespesa};
        QTest::newRow("educação infantil sem marca")
            << "SP" << 2 << QStringList{"UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 145"}
            << QStringList{} << "Existe Fichas de Educação Infantil, Informe se são \"Creche\" ou \"Pré-Escola\""
            << ui::Icon::Warning << QList<ui::FixWindow>{ui::FixWindow::EdInfantil};
    }

    // Each broken setup must stop the run with exactly one message, captioned "Atenção", with the
    // given icon and fix windows. No text file and no status rows may be left behind.
    void verificacoes()
    {
        QFETCH(QString, estado);
        QFETCH(int, bimestre);
        QFETCH(QStringList, atualizacoes);
        QFETCH(QStringList, atualizacoesSeguinte);
        QFETCH(QString, mensagem);
        QFETCH(ui::Icon, icone);
        QFETCH(QList<ui::FixWindow>, janelas);

        Ambiente a(estado);
        for (const QString &s : atualizacoes)
            a.sql(s);
        // Changes to the next-year base, needed only by the 6th-bimester check.
        for (const QString &s : atualizacoesSeguinte)
            a.sqlSeguinte(s);
        QCOMPARE(a.gerar(bimestre), Resultado::Interrompido);
        QCOMPARE(a.mensagens.boxes().size(), 1);
        QCOMPARE(a.mensagens.last().text, mensagem);
        QCOMPARE(a.mensagens.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(a.mensagens.last().icon, icone);
        QCOMPARE(a.janelas.opened(), janelas);
        // The run ended before the import text file.
        QVERIFY(!QFile::exists(a.saida()));
        QVERIFY(a.acompanhamento.linhas.isEmpty());
    }

    void semPortaDeJanelas()
    {
        Ambiente a;
        a.sql(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 110"));
        // With the window port removed, the message is still shown but no window opens.
        ui::installPorts({&a.mensagens, nullptr, nullptr});
        QCOMPARE(a.gerar(2), Resultado::Interrompido);
        QCOMPARE(a.mensagens.boxes().size(), 1);
        QVERIFY(a.janelas.opened().isEmpty());
    }

    void condicoesRecursos_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("atualizacoes");
        QTest::addColumn<QString>("proprio");
        QTest::addColumn<QString>("vinculado");

        // The expected filters are compared as exact strings, blanks included.
        QTest::newRow("SP: regra do estado")
            << "SP" << QStringList{} << "AND  ( CAST(D.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "
            << "AND NOT ( CAST(D.FONGRUPO AS INTEGER) IN (1,4,91,94) ) ";
        QTest::newRow("RS com SIAPC V")
            << "RS" << QStringList{"UPDATE TCERS_PARAM SET SIAPC = 'V'"}
            << "AND (D.VINGRUPO||D.VINCODIGO) IN ('000001','000020') "
            << "AND NOT (D.VINGRUPO||D.VINCODIGO) IN ('000001','000020') ";
        QTest::newRow("RS sem SIAPC V")
            << "RS" << QStringList{} << "AND  ( CAST(D.FONCODIGO AS INTEGER) IN (0001,0020) ) "
            << "AND NOT ( CAST(D.FONCODIGO AS INTEGER) IN (0001,0020) ) ";
        QTest::newRow("PR: próprios 01 e 05, vínculo 001005")
            << "PR"
            << QStringList{"UPDATE FONCODIGO SET VINCULADO = 'N' WHERE FONCODIGO IN ('01','05')",
                           "UPDATE FONCODIGO SET VINCULADO = 'S' WHERE FONCODIGO IN ('02','04')",
                           "UPDATE CADCLI SET SIOPE_VINCULO = '001005'"}
            << "AND (D.FONCODIGO IN ('01','05'))" << " AND ( (D.VINGRUPO = '001') OR  (D.VINGRUPO = '005') ) ";
        QTest::newRow("PR: vínculo 0010 é o grupo 001")
            << "PR" << QStringList{"UPDATE CADCLI SET SIOPE_VINCULO = '0010'"} << "AND (D.FONCODIGO IN ('01','04'))"
            << " AND ( (D.VINGRUPO = '001') ) ";
    }

    // verificar sets both filters, and it must show no message on a setup that passes its checks.
    void condicoesRecursos()
    {
        QFETCH(QString, estado);
        QFETCH(QStringList, atualizacoes);
        QFETCH(QString, proprio);
        QFETCH(QString, vinculado);
        Ambiente a(estado);
        for (const QString &s : atualizacoes)
            a.sql(s);
        auto ctx = a.contexto(2);
        geracao::despesa::verificar(*ctx);
        QCOMPARE(ctx->FILTRO_PROPRIO, proprio);
        QCOMPARE(ctx->FILTRO_VINCULADO, vinculado);
        QVERIFY(a.mensagens.boxes().isEmpty());
    }

    void salarioEducacao_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("atualizacoes");
        QTest::addColumn<bool>("modoSalario");
        QTest::addColumn<QString>("filtro");

        // MODO_SALARIO true gives IN and false gives NOT IN, over the same list.
        QTest::newRow("SP, grupos, IN") << "SP" << QStringList{} << true
                                        << "AND ((D.VINGRUPO||D.VINCODIGO) IN ('280001')) ";
        QTest::newRow("SP, grupos, NOT IN") << "SP" << QStringList{} << false
                                            << "AND ((D.VINGRUPO||D.VINCODIGO) NOT IN ('280001')) ";
        QTest::newRow("RS com SIAPC V: grupos") << "RS" << QStringList{"UPDATE TCERS_PARAM SET SIAPC = 'V'"} << true
                                                << "AND ((D.VINGRUPO||D.VINCODIGO) IN ('280001')) ";
        QTest::newRow("RS: códigos de recurso, um por ficha")
            << "RS" << QStringList{} << false << "AND ((D.FONCODIGO) NOT IN ('05','05')) ";
        QTest::newRow("PI") << "PI" << QStringList{} << true << "AND ((D.FONCODIGO) IN ('13')) ";
        // With no education-salary revenue fichas, the list holds only an empty literal.
        QTest::newRow("nenhuma receita de salário-educação")
            << "SP" << QStringList{"UPDATE RECDIS SET CODRE = '1699.01.00' WHERE FICHA IN (15, 16)"} << true
            << "AND ((D.VINGRUPO||D.VINCODIGO) IN ('')) ";
    }

    void salarioEducacao()
    {
        QFETCH(QString, estado);
        QFETCH(QStringList, atualizacoes);
        QFETCH(bool, modoSalario);
        QFETCH(QString, filtro);
        Ambiente a(estado);
        for (const QString &s : atualizacoes)
            a.sql(s);
        auto ctx = a.contexto(2);
        ctx->MODO_SALARIO = modoSalario;
        // After closing, any reconnection throws ui::Abort, so this row passes only if the PI
        // branch makes no query.
        if (estado == QLatin1String("PI")) {
            // PI never asks the database: a connection that cannot connect does not matter.
            a.dm->Conexao.close();
            a.dm->Conexao.setBeforeConnect([](fb::ConnectionParams &) { throw ui::Abort(); });
        }
        geracao::despesa::verifica_Estado_Filtro(*ctx);
        QCOMPARE(ctx->FILTRO_SALARIO_EDUCACAO, filtro);
    }

    // Codes are data: whatever they hold reaches the statements as quoted
    // literals, and a renamed code selects the same fichas as before.
    void codigosComQualquerCaractere_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("renomear");

        QTest::newRow("código de vínculo 0-1 do salário-educação (280 + 0-1)")
            << "SP"
            << QStringList{"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('280', '0-1', 'SE')",
                           "UPDATE RECDIS SET VINCODIGO = '0-1' WHERE VINGRUPO = '280' AND VINCODIGO = '001'",
                           "UPDATE DESDIS SET VINCODIGO = '0-1' WHERE VINGRUPO = '280' AND VINCODIGO = '001'",
                           "UPDATE DESPES SET VINCODIGO = '0-1' WHERE VINGRUPO = '280' AND VINCODIGO = '001'"};
        QTest::newRow("recurso próprio 0-1")
            << "PR"
            << QStringList{"INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, VINCULADO) VALUES ('0-1', 'T', 'N')",
                           "UPDATE FONCODIGO SET VINCULADO = 'S' WHERE FONCODIGO = '01'",
                           "UPDATE DESDIS SET FONCODIGO = '0-1' WHERE FONCODIGO = '01'",
                           "UPDATE RECDIS SET FONCODIGO = '0-1' WHERE FONCODIGO = '01'"};
        QTest::newRow("grupo vinculado 2-9 escolhido em SIOPE_VINCULO")
            << "PR"
            << QStringList{"INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('2-9', 'C')",
                           "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) "
                           "SELECT '2-9', VINCODIGO, VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '290'",
                           "UPDATE RECDIS SET VINGRUPO = '2-9' WHERE VINGRUPO = '290'",
                           "UPDATE DESDIS SET VINGRUPO = '2-9' WHERE VINGRUPO = '290'",
                           "UPDATE DESPES SET VINGRUPO = '2-9' WHERE VINGRUPO = '290'",
                           "UPDATE CADCLI SET SIOPE_VINCULO = '2802-9'"};
        QTest::newRow("aspas num código de vínculo")
            << "SP"
            << QStringList{"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('280', 'a''b', 'SE')",
                           "UPDATE RECDIS SET VINCODIGO = 'a''b' WHERE VINGRUPO = '280' AND VINCODIGO = '001'",
                           "UPDATE DESDIS SET VINCODIGO = 'a''b' WHERE VINGRUPO = '280' AND VINCODIGO = '001'",
                           "UPDATE DESPES SET VINCODIGO = 'a''b' WHERE VINGRUPO = '280' AND VINCODIGO = '001'"};
    }

    void codigosComQualquerCaractere()
    {
        QFETCH(QString, estado);
        QFETCH(QStringList, renomear);
        // A sorted list of "sheet;code;kind;five amounts" per row, so that two datasets compare
        // independent of row order.
        const auto linhas = [](const ds::Table &t) {
            QStringList l;
            for (int i = 0; i < t.rowCount(); ++i) {
                QStringList campos{t.text(i, QStringLiteral("PLANILHA")), t.text(i, QStringLiteral("CODIGO")),
                                   t.text(i, QStringLiteral("TIPO"))};
                for (int n = 1; n <= 5; ++n)
                    campos << QString::number(valor(t, i, n));
                l << campos.join(u';');
            }
            l.sort();
            return l;
        };
        // The lines of the unchanged sample, one run per state.
        static QHash<QString, QStringList> originais;
        if (!originais.contains(estado)) {
            Ambiente antes(estado);
            QCOMPARE(antes.gerar(2), Resultado::Gerado);
            originais.insert(estado, linhas(antes.importar()));
        }
        Ambiente depois(estado);
        for (const QString &s : renomear)
            depois.sql(s);
        QCOMPARE(depois.gerar(2), Resultado::Gerado);
        QCOMPARE(depois.mensagens.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
        const QStringList esperadas = originais.value(estado);
        // More than ten lines are required, so that two empty or nearly empty outputs cannot pass
        // as equal.
        QVERIFY(esperadas.size() > 10);
        QCOMPARE(linhas(depois.importar()), esperadas);
    }

    // The choice is read in three-character groups with trailing blanks trimmed. "2802901" gives
    // 280 and 290, its last "1" being too short, while "5  290" gives 5 and 290. A quote inside a
    // group is doubled.
    void filtroVinculo_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("filtro"); // empty: no choice
        QTest::newRow("001005") << "001005" << " AND ( (D.VINGRUPO = '001') OR  (D.VINGRUPO = '005') ) ";
        QTest::newRow("0010") << "0010" << " AND ( (D.VINGRUPO = '001') ) ";
        QTest::newRow("sete caracteres") << "2802901" << " AND ( (D.VINGRUPO = '280') OR  (D.VINGRUPO = '290') ) ";
        // Codes shorter than three characters are stored with blanks after them.
        QTest::newRow("grupo de dois caracteres no fim")
            << "28029031 " << " AND ( (D.VINGRUPO = '280') OR  (D.VINGRUPO = '290') OR  (D.VINGRUPO = '31') ) ";
        QTest::newRow("grupo de um caractere") << "5  290" << " AND ( (D.VINGRUPO = '5') OR  (D.VINGRUPO = '290') ) ";
        QTest::newRow("só brancos") << "   " << "";
        QTest::newRow("12") << "12" << "";
        QTest::newRow("vazio") << "" << "";
        QTest::newRow("hífen") << "2802-9" << " AND ( (D.VINGRUPO = '280') OR  (D.VINGRUPO = '2-9') ) ";
        QTest::newRow("aspas dobradas") << "28'" << " AND ( (D.VINGRUPO = '28''') ) ";
    }

    void filtroVinculo()
    {
        QFETCH(QString, valor);
        QFETCH(QString, filtro);
        // An empty optional means no group was chosen, and exactly then the expected filter is
        // empty.
        const std::optional<QString> f = geracao::despesa::filtroVinculo(valor);
        QCOMPARE(f.value_or(QString()), filtro);
        QCOMPARE(f.has_value(), !filtro.isEmpty());
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestDespesa)
#include "tst_generation_despesa.moc"
