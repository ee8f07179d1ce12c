/*
 * Tests TPCASP, the chart-of-accounts service, against the sample installation's databases. For
 * each state, it checks the own-resource condition FiltroRecursoProprio builds for an alias, and
 * the statements the constructor runs. AcessoAnotado wraps the real data access and records each
 * statement with its parameters, so criacao can compare the exact calls and their order.
 * initTestCase creates the sample, points the program folder at it and builds one Tdm and one data
 * access shared by all cases. cleanupTestCase releases them in reverse order.
 */
#include "accounting_service/uTPCASP.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "data/PCASPDataTavu.h"
#include "support/Amostra.h"

#include <QtTest>
#include <memory>

namespace {

// Passes every statement on to the real data access and notes it.
class AcessoAnotado : public IPCASPDataAccess
{
public:
    // m_real receives every call unchanged, so results are those of the real databases.
    explicit AcessoAnotado(std::shared_ptr<IPCASPDataAccess> real) : m_real(std::move(real)) {}
    QStringList anotadas;

    ds::Table ConsultaPCASP(const QString &sql, const fb::Params &params) override
    {
        anota(QStringLiteral("PCASP"), sql, params);
        return m_real->ConsultaPCASP(sql, params);
    }
    ds::Table ConsultaPrincipal(const QString &sql, const fb::Params &params) override
    {
        anota(QStringLiteral("Principal"), sql, params);
        return m_real->ConsultaPrincipal(sql, params);
    }

private:
    // Each note reads "<database>: <sql>" followed by " [NAME=value]" per parameter, in the
    // container's iteration order, for example "PCASP: select ... where uf = :UF [UF=SP]".
    void anota(const QString &onde, const QString &sql, const fb::Params &params)
    {
        QString texto = onde + QStringLiteral(": ") + sql;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            texto += QStringLiteral(" [") + it.key() + u'=' + it.value().toString() + u']';
        anotadas << texto;
    }
    std::shared_ptr<IPCASPDataAccess> m_real;
};

} // namespace

// The chart-of-accounts service created on the sample databases for each
// state: its creation statements and its own-resource condition.
class TstTPCASP : public QObject
{
    Q_OBJECT

    testsupport::TempFolder m_pasta;
    std::unique_ptr<Tdm> m_dm;
    std::shared_ptr<IPCASPDataAccess> m_acesso;

private Q_SLOTS:
    void initTestCase()
    {
        config::definirPastaPrograma(testsupport::criarAmostra(m_pasta));
        m_dm = std::make_unique<Tdm>();
        m_acesso = std::make_shared<TPCASPDataTavu>(*m_dm);
    }
    void cleanupTestCase()
    {
        // Released before m_dm, the data module the access object was built from; then the program
        // folder is cleared.
        m_acesso.reset();
        m_dm.reset();
        config::definirPastaPrograma({});
    }

    void filtroRecursoProprio_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("filtro");
        // Every row made here uses alias D and an expected filter of " ( CAST(D" plus the suffix.
        // For example, BA gives " ( CAST(D.FONCODIGO AS INTEGER) IN (0,01) ) ".
        const auto linha = [](const char *uf, const char *sufixo) {
            QTest::newRow(uf) << QString::fromLatin1(uf) << QStringLiteral("D")
                              << QStringLiteral(" ( CAST(D") + QLatin1String(sufixo);
        };
        linha("BA", ".FONCODIGO AS INTEGER) IN (0,01) ) ");
        linha("CE", ".FONCODIGO AS INTEGER) IN (1) ) ");
        linha("MT", ".FONCODIGO AS INTEGER) IN (0,1) ) ");
        linha("MS", ".FONCODIGO AS INTEGER) IN (0,1) ) ");
        linha("PA", ".FONGRUPO AS INTEGER) IN (1,3) ) ");
        linha("PI", ".FONGRUPO AS INTEGER) IN (1,901) ) ");
        linha("RR", ".FONGRUPO AS INTEGER) IN (1,901) ) ");
        linha("SP", ".FONGRUPO AS INTEGER) IN (1,4,91,94) ) ");
        linha("RS", ".FONCODIGO AS INTEGER) IN (0001,0020) ) ");
        linha("MG", ".VINGRUPO AS INTEGER) IN (000,001) ) ");
        linha("AM", ".FONCODIGO AS INTEGER) IN (010) ) ");
        linha("AP", ".FONCODIGO AS INTEGER) IN (00,01) ) ");
        linha("MA", ".FONCODIGO AS INTEGER) IN (00,01) ) ");
        linha("RO", ".FONCODIGO AS INTEGER) IN (00,01) ) ");
        linha("RN", ".FONCODIGO AS INTEGER) IN (00,000) ) ");
        linha("PB", ".FONCODIGO AS INTEGER) IN (00,001,111) ) ");
        linha("RJ", ".FONCODIGO AS INTEGER) IN (0,00,11) ) ");
        linha("TO", ".FONCODIGO AS INTEGER) IN (00) ) ");
        QTest::newRow("GO") << "GO" << "D"
            << " ((CAST(D.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(D.FONCODIGO AS INTEGER) "
               "IN (90,91,92,93) AND D.VINGRUPO IN ('024','028','032'))) ";
        // The same states with other aliases: the alias replaces every prefix of the condition,
        // including both places in GO's two-part rule.
        QTest::newRow("GO alias X") << "GO" << "X"
            << " ((CAST(X.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(X.FONCODIGO AS INTEGER) "
               "IN (90,91,92,93) AND X.VINGRUPO IN ('024','028','032'))) ";
        QTest::newRow("SP alias DESDIS") << "SP" << "DESDIS"
            << " ( CAST(DESDIS.FONGRUPO AS INTEGER) IN (1,4,91,94) ) ";
        // A state with no rule gives an empty string, and so do lowercase, empty, unknown and
        // padded codes: a state matches only as exactly written.
        for (const char *uf : {"AC", "AL", "DF", "ES", "PE", "PR", "SC", "SE", "sp", "go", "", "XX", "SP "})
            QTest::newRow(qPrintable(QStringLiteral("sem regra '%1'").arg(QLatin1String(uf))))
                << QString::fromLatin1(uf) << "D" << QString();
    }
    // States without a row in ESTADOS_PCASP are created as well.
    void filtroRecursoProprio()
    {
        QFETCH(QString, estado);
        QFETCH(QString, alias);
        QFETCH(QString, filtro);
        // Built through the IPCASP interface, with year 2017, on the shared real access.
        const std::shared_ptr<IPCASP> servico = std::make_shared<TPCASP>(estado, QStringLiteral("2017"), m_acesso);
        QCOMPARE(servico->FiltroRecursoProprio(alias), filtro);
        // Neither creating the service nor building the filter may leave the data module's PCASP
        // connection open.
        QVERIFY(!m_dm->ConexaoPCASP.isOpen());
    }

    void criacao_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("anotadas");
        const QString pcasp = QStringLiteral(
            "PCASP: select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
            "from ESTADOS_PCASP where uf = :UF [UF=%1]");
        // The constructor's statements, in order. Comparing the whole list also proves that no
        // other statement ran.
        QTest::newRow("SP") << "SP"
            << QStringList{"Principal: select pcasp from cadcli", pcasp.arg("SP")};
        // Only MG reads cgc from cadcli, between the pcasp read and the ESTADOS_PCASP lookup.
        QTest::newRow("MG") << "MG"
            << QStringList{"Principal: select pcasp from cadcli", "Principal: select cgc from cadcli",
                           pcasp.arg("MG")};
        // Lowercase mg skips the cgc read, yet the lookup still uses the state as written, with no
        // change of case.
        QTest::newRow("mg") << "mg"
            << QStringList{"Principal: select pcasp from cadcli", pcasp.arg("mg")};
        // A quote in the state is a value, not SQL.
        QTest::newRow("aspas") << "S'"
            << QStringList{"Principal: select pcasp from cadcli", pcasp.arg("S'")};
    }
    void criacao()
    {
        QFETCH(QString, estado);
        QFETCH(QStringList, anotadas);
        auto acesso = std::make_shared<AcessoAnotado>(m_acesso);
        TPCASP servico(estado, QStringLiteral("2017"), acesso);
        // The statements must match in text, parameters and order; the service keeps the state and
        // year it was given.
        QCOMPARE(acesso->anotadas, anotadas);
        QCOMPARE(servico.Estado(), estado);
        QCOMPARE(servico.Exercicio(), QStringLiteral("2017"));
    }
};

QTEST_GUILESS_MAIN(TstTPCASP)
#include "tst_accounting_service_tpcasp.moc"
