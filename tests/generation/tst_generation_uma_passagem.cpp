// The expense sheets computed from one statement per database and period
// against the reference that runs one statement per sheet call: the same
// import text file byte for byte and the same data packets, on the sample
// installation of several states, scales, companies and bimesters, and on
// randomised installations. Also the one-pass expense-element check against
// the check's correlated form.
#include "AmbienteGeracao.h"
#include "PlantioAleatorio.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/DespesaParte.h"
#include "generation/DespesaVerificacoes.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/EngineError.h"
#include "support/Amostra.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using Resultado = geracao::GeracaoBimestral::Resultado;
using geracao::despesa::Calculo;

namespace {

// The check as the statement that asks, classification by classification,
// whether an education ficha or commitment uses it.
const QString ELEMENTOS_CORRELACIONADOS = QStringLiteral(
    "SELECT COUNT(*) AS TOT_DESP FROM TABCATEC AS T WHERE ((EXISTS (SELECT Z.CATEC FROM DESDIS Z "
    "WHERE (Z.CATEGORIA = T.CATEGORIA) AND (Z.GRUPO = T.GRUPO) AND (Z.MODALIDADE = T.MODALIDADE) "
    "AND (Z.ELEMENTO = T.ELEMENTO) AND (Z.DESDOBRO = T.DESDOBRO) AND (NOT Z.EXTRA = 'S') "
    "AND (Z.FUNCAO = '12'))) or (EXISTS (SELECT Z.CATEC FROM DESPES Z INNER JOIN DESDIS D ON "
    "D.FICHA = Z.FICHA WHERE (Z.CATEGORIA = T.CATEGORIA) AND (Z.GRUPO = T.GRUPO) AND "
    "(Z.MODALIDADE = T.MODALIDADE) AND (Z.ELEMENTO = T.ELEMENTO) AND (Z.DESDOBRO = T.DESDOBRO) "
    "AND (NOT D.EXTRA = 'S') AND (D.FUNCAO = '12')))) AND (T.CONTA_SIOPE IS NULL or "
    "T.CONTA_SIOPE = '')");

// What a run leaves: the import text file and the expense packets.
struct Saida
{
    // Raw bytes, so the comparisons are byte for byte; each field stays empty when its file cannot
    // be opened, because conteudo then returns an empty array.
    QByteArray texto, importar, naoImportadas;
    int comandosNivel = 0; // statements that evaluate DESPESA_NIVEL
    int nivelAParte = 0;   // of them, on a connection other than the run's
};

// An unreadable or missing file gives an empty array, so two absent files compare equal;
// compararCalculos therefore also demands a non-empty reference.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Ambiente : public AmbienteGeracao<>
{
public:
    // The base builds the scale 1 sample; for any other scale the first data module is dropped, a
    // scaled copy is made in outraPasta, the program folder is pointed at it and a new data module
    // opens there, in that order.
    Ambiente(const QString &estado, int escala) : AmbienteGeracao(estado)
    {
        // AmbienteGeracao makes scale 1; another scale gets its own copy.
        if (escala != 1) {
            dm.reset();
            amostra::Opcoes opcoes;
            opcoes.estado = estado;
            opcoes.escala = escala;
            dir = testsupport::criarAmostra(outraPasta, opcoes);
            config::definirPastaPrograma(dir);
            dm = std::make_unique<Tdm>();
        }
    }
    explicit Ambiente(const QString &estado) : Ambiente(estado, 1) {}

    Saida gerar(Calculo calculo, int bimestre, const QString &empresa)
    {
        Saida s;
        // Counts every statement that names DESPESA_NIVEL, and those among them run on neither of
        // the data module's two connections, which is how reading ahead on a connection of its own
        // shows up.
        fb::setStatementTrace([&](const fb::TracedStatement &c) {
            if (c.sql.contains(QLatin1String("DESPESA_NIVEL"))) {
                ++s.comandosNivel;
                if (c.connection != dm->Conexao.impl() && c.connection != dm->ConexaoSeg.impl())
                    ++s.nivelAParte;
            }
        });
        // A fresh generation for each call, so the chosen expense calculation applies to this run
        // only.
        geracao = std::make_unique<geracao::GeracaoBimestral>(*dm, acompanhamento);
        geracao->definirParteDespesa(std::make_unique<geracao::ParteDespesaSiope>(calculo));
        // The revenue flag is off and the expense flag on, so the run writes only the expense
        // part.
        const Resultado r = geracao->btnGeraArqClick(escolhas(bimestre, false, true, empresa));
        // Cleared before returning, because the callback holds a reference to the local s.
        fb::setStatementTrace({});
        // A run that is not Gerado only warns; its files are still read, and the byte comparison
        // in compararCalculos reports the difference.
        if (r != Resultado::Gerado)
            qWarning() << "geração:" << int(r) << mensagens.last().text;
        s.texto = conteudo(saida());
        // The packet paths come from the data folder, where the expense part writes its import and
        // not-imported packets.
        const geracao::ArquivosDaParte arquivos = geracao::arquivosDespesa(pastaDados());
        s.importar = conteudo(arquivos.importar());
        s.naoImportadas = conteudo(arquivos.naoImportadas());
        return s;
    }

    // A member, so it is constructed before the constructor body uses it and keeps the scaled copy
    // as long as the environment lives.
    testsupport::TempFolder outraPasta;
};

// Both runs share one environment and one output; each Saida is read right after its own run, so
// the second run replacing the first one's files loses nothing.
void compararCalculos(Ambiente &a, int bimestre, const QString &empresa)
{
    const Saida referencia = a.gerar(Calculo::PorChamada, bimestre, empresa);
    const Saida umaPassagem = a.gerar(Calculo::UmaPassagem, bimestre, empresa);
    QVERIFY(!referencia.texto.isEmpty());
    QVERIFY(!referencia.importar.isEmpty());
    QCOMPARE(umaPassagem.texto, referencia.texto);
    QCOMPARE(umaPassagem.importar, referencia.importar);
    QCOMPARE(umaPassagem.naoImportadas, referencia.naoImportadas);
    // DESPESA_NIVEL once per database: the year's, and next year's in the
    // 6th bimester, both read ahead on connections of their own.
    QCOMPARE(umaPassagem.comandosNivel, bimestre == 6 ? 2 : 1);
    QCOMPARE(umaPassagem.nivelAParte, umaPassagem.comandosNivel);
    // The reference calls DESPESA_NIVEL once per sheet call, always on the run's own connections,
    // so many statements and none apart.
    QVERIFY(referencia.comandosNivel > 50);
    QCOMPARE(referencia.nivelAParte, 0);
}

// Reads TOT_DESP from the first row of the result; both count statements name their column that
// way.
qint64 contar(fb::Connection &c, const QString &sql)
{
    return c.query(sql).value(0, QStringLiteral("TOT_DESP")).toLongLong();
}

} // namespace

class TestUmaPassagem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale for every test, so numbers in the generated text do not depend on
    // the machine running the suite.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void amostra_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("escala");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<QString>("preparo"); // SQL run on the year's database first

        // Each state's own-resource and education-salary conditions.
        for (const char *uf : {"SP", "RS", "PI", "PR", "GO", "MG", "BA", "RO"})
            for (int bimestre : {2, 6})
                QTest::addRow("%s, %dº bimestre", uf, bimestre) << uf << 1 << "" << bimestre << "";
        // The same RS 6th-bimester case with SIAPC set to 'V' in TCERS_PARAM before the runs.
        QTest::newRow("RS com SIAPC V") << "RS" << 1 << "" << 6 << "UPDATE TCERS_PARAM SET SIAPC = 'V'";
        // Scale 10 across all six bimesters, so each period's dates are tried on a larger sample.
        for (int bimestre = 1; bimestre <= 6; ++bimestre)
            QTest::addRow("SP, escala 10, %dº bimestre", bimestre) << "SP" << 10 << "" << bimestre << "";
        for (const char *empresa : {"1", "2", "3"})
            QTest::addRow("SP, escala 10, empresa %s", empresa) << "SP" << 10 << empresa << 6 << "";
        QTest::newRow("PR, empresa 3, 4º bimestre") << "PR" << 1 << "3" << 4 << "";
    }

    void amostra()
    {
        QFETCH(QString, estado);
        QFETCH(int, escala);
        QFETCH(QString, empresa);
        QFETCH(int, bimestre);
        QFETCH(QString, preparo);
        Ambiente a(estado, escala);
        // Confirms the sample really is of the requested state before anything is compared.
        QCOMPARE(a.dm->est, estado);
        if (!preparo.isEmpty())
            a.sql(preparo);
        compararCalculos(a, bimestre, empresa);
    }

    void aleatoria_data()
    {
        QTest::addColumn<quint32>("semente");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<bool>("dividida"); // DESPESA_NIVEL with several rows per ficha
        const char *estados[] = {"SP", "PR", "GO", "RS"};
        for (quint32 semente = 1; semente <= 8; ++semente) {
            // The seed picks the state: 1 gives PR, 2 GO, 3 RS, 4 SP, and 5 to 8 repeat that
            // cycle.
            const char *uf = estados[semente % 4];
            QTest::addRow("semente %u, %s, 6º bimestre", semente, uf) << semente << uf << "" << 6 << false;
            QTest::addRow("semente %u, %s, 3º bimestre, empresa 2", semente, uf)
                << semente << uf << "2" << 3 << false;
        }
        for (quint32 semente = 1; semente <= 3; ++semente)
            QTest::addRow("semente %u, duas linhas por ficha", semente)
                << semente << estados[semente % 4] << "" << 6 << true;
    }

    void aleatoria()
    {
        QFETCH(quint32, semente);
        QFETCH(QString, estado);
        QFETCH(QString, empresa);
        QFETCH(int, bimestre);
        QFETCH(bool, dividida);
        Ambiente a(estado);
        // Random data planted through both of the data module's connections from the row's seed.
        PlantioAleatorio(semente).plantar(a.dm->Conexao, a.dm->ConexaoSeg);
        if (dividida) {
            // Applied to both connections, so every database read in a 6th bimester has several
            // rows per ficha.
            PlantioAleatorio::dividirLinhas(a.dm->Conexao);
            PlantioAleatorio::dividirLinhas(a.dm->ConexaoSeg);
        }
        compararCalculos(a, bimestre, empresa);
    }

    // A DESPESA_NIVEL that fails: the reading ahead fails quietly, the run
    // reads again on its own connection and fails there, with the engine's
    // message, as the reference does.
    void procedimentoComErro()
    {
        Ambiente a(QStringLiteral("SP"));
        // Every call now fails with a division by zero, so each way of computing meets the
        // engine's error.
        a.dm->Conexao.executeImmediate(QStringLiteral(
            "CREATE OR ALTER PROCEDURE DESPESA_NIVEL (DATAINI DATE, DATAFIM DATE) "
            "RETURNS (FICHA INTEGER, CATEC VARCHAR(12), DOTAC NUMERIC(15,2), ALTDO NUMERIC(15,2), "
            "EMPATUAL NUMERIC(15,2), LIQATUAL NUMERIC(15,2), PAGOATUAL NUMERIC(15,2)) AS "
            "BEGIN FICHA = 1 / 0; SUSPEND; END"));
        for (const Calculo calculo : {Calculo::PorChamada, Calculo::UmaPassagem}) {
            // The connection of each failing statement, in order.
            QList<const void *> falhas;
            fb::setStatementTrace([&](const fb::TracedStatement &c) {
                if (!c.error.isEmpty())
                    falhas.append(c.connection);
            });
            // A new generation for each calculation, so the second does not reuse the first one's
            // part.
            a.geracao = std::make_unique<geracao::GeracaoBimestral>(*a.dm, a.acompanhamento);
            a.geracao->definirParteDespesa(std::make_unique<geracao::ParteDespesaSiope>(calculo));
            QString erro;
            try {
                // The engine's error leaves btnGeraArqClick as an exception; if none comes, erro
                // stays empty and the check below fails.
                a.geracao->btnGeraArqClick(a.escolhas(2, false, true, QString()));
            } catch (const fb::EngineError &e) {
                erro = e.message();
            }
            fb::setStatementTrace({});
            QVERIFY2(erro.contains(QStringLiteral("divi")), qPrintable(erro));
            // The last failure is on the run's own connection; one pass also failed once before,
            // quietly, on its read-ahead connection, hence two failures against one. The 2nd
            // bimester reads only the year's database.
            QCOMPARE(falhas.last(), static_cast<const void *>(a.dm->Conexao.impl()));
            QCOMPARE(falhas.size(), calculo == Calculo::UmaPassagem ? 2 : 1);
        }
    }

    // The one-pass element check counts what the correlated form counts,
    // with and without unrelated classifications in use.
    void elementos_data()
    {
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("tudo relacionado") << QString() << qint64(0);
        QTest::newRow("ficha de classificação sem código")
            << "UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.3.90.30.00'" << qint64(1);
        QTest::newRow("código vazio, usado por duas fichas e um empenho")
            << "UPDATE TABCATEC SET CONTA_SIOPE = '' WHERE CATEC IN ('3.3.90.39.00', '3.1.90.11.00')"
            << qint64(2);
        // A commitment on an education ficha gives a classification use that no ficha of that
        // classification gives.
        QTest::newRow("só um empenho usa a classificação")
            << "INSERT INTO DESPES (EMPENHO, FICHA, DTEMP, VALOR, CATEC) VALUES (99000001, 101, "
               "DATE '2017-03-01', 10, '3.3.90.47.00')"
            << qint64(1);
        QTest::newRow("empenho de ficha de outra função não conta")
            << "INSERT INTO DESPES (EMPENHO, FICHA, DTEMP, VALOR, CATEC) VALUES (99000001, 182, "
               "DATE '2017-03-01', 10, '3.3.90.47.00')"
            << qint64(0);
        // Ficha 101 is moved to classification 3.3.90.40.00 and marked extraordinary, so its
        // classification is no longer counted.
        QTest::newRow("ficha extraorçamentária não conta")
            << "UPDATE DESDIS SET EXTRA = 'S', CATEGORIA = '3', GRUPO = '3', MODALIDADE = '90', "
               "ELEMENTO = '40', DESDOBRO = '00' WHERE FICHA = 101"
            << qint64(0);
    }

    void elementos()
    {
        QFETCH(QString, preparo);
        QFETCH(qint64, esperado);
        Ambiente a(QStringLiteral("SP"));
        if (!preparo.isEmpty())
            a.sql(preparo);
        // Each form is checked against the expected count on its own, so neither can agree with
        // the other only by sharing a mistake.
        QCOMPARE(contar(a.dm->Conexao, ELEMENTOS_CORRELACIONADOS), esperado);
        QCOMPARE(geracao::despesa::elementosSemCodigo(a.dm->Conexao), esperado);
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestUmaPassagem)
#include "tst_generation_uma_passagem.moc"
