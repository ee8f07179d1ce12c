// Period rules, amounts and codes as the import text file writes them.
#include "generation/Periodo.h"
#include "generation/Referencias.h"
#include "generation/Valores.h"
#include "platform/firebird/Decimal.h"

#include <QLocale>
#include <QTest>

class TestFormatos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test expects the Brazilian Portuguese default locale, so amounts use a decimal comma;
    // separadorDaEstacao switches it away and back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void periodo_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<QString>("final");
        // Each row takes a selector item by index and expects the bimester number read from it and
        // the last day of that bimester in 2017.
        const QStringList itens = geracao::itensReferencia();
        QTest::newRow("1º: fevereiro de 2017 tem 28 dias") << itens.at(0) << 1 << "28/02/2017";
        QTest::newRow("2º") << itens.at(1) << 2 << "30/04/2017";
        QTest::newRow("3º") << itens.at(2) << 3 << "30/06/2017";
        QTest::newRow("4º") << itens.at(3) << 4 << "31/08/2017";
        QTest::newRow("5º") << itens.at(4) << 5 << "31/10/2017";
        QTest::newRow("6º: dezembro passa para janeiro") << itens.at(5) << 6 << "31/12/2017";
        // Text that matches no selector item is expected to give bimester 0 and an empty final
        // date.
        QTest::newRow("nada escolhido") << " <Escolha o Mês>" << 0 << "";
        QTest::newRow("texto digitado") << "7º Bimestre" << 0 << "";
    }
    void periodo()
    {
        QFETCH(QString, referencia);
        QFETCH(int, bimestre);
        QFETCH(QString, final);
        QCOMPARE(geracao::bimestreDaReferencia(referencia), bimestre);
        QCOMPARE(geracao::dataFinal(bimestre, QStringLiteral("2017")), final);
        // The initial date is expected to be the first of January whatever the bimester.
        QCOMPARE(geracao::dataInicial(QStringLiteral("2017")), QStringLiteral("01/01/2017"));
    }

    void referencias()
    {
        // Two blanks before "Fevereiro", as the selector shows it.
        QCOMPARE(geracao::itensReferencia().at(0), QStringLiteral("1º Bimestre (Janeiro -  Fevereiro)"));
        QCOMPARE(geracao::itensMes().at(11), QStringLiteral("12 - Dezembro"));
        QCOMPARE(geracao::comPontos(QStringLiteral("31/12/2017")), QStringLiteral("31.12.2017"));
    }

    void valor_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        // Negative amounts are expected to be written without a sign.
        QTest::newRow("negativo vira absoluto") << QVariant(-1500.5) << "1500,50";
        QTest::newRow("vazio é zero") << QVariant() << "0,00";
        QTest::newRow("zero") << QVariant(0.0) << "0,00";
        QTest::newRow("menos de um") << QVariant(0.07) << "0,07";
        QTest::newRow("sem separador de milhar") << QVariant(1234567.89) << "1234567,89";
        // The row expects 2,68 even though the nearest double to 2.675 lies just below it.
        QTest::newRow("meio centavo arredonda para longe do zero") << QVariant(2.675) << "2,68";
        // The expected text reads this as -123456789012 with two decimal places, that is
        // -1234567890.12, written without a sign.
        QTest::newRow("decimal exato") << QVariant::fromValue(fb::Decimal{-123456789012, 2}) << "1234567890,12";
        // An integer is expected to be written with two zero decimals.
        QTest::newRow("inteiro") << QVariant(qint64(42)) << "42,00";
    }
    void valor()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QCOMPARE(geracao::formatarValor(valor), texto);
    }

    void separadorDaEstacao()
    {
        // With the United States English locale the expected separator becomes a dot.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(geracao::formatarValor(1500.5), QStringLiteral("1500.50"));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // A sum of many amounts stays exact to the cent: a float running total
    // would drift.
    void somaExata()
    {
        QVariant total;
        // 100000 additions of 0.10 should give exactly 10000.00, that is 1000000 cents.
        for (int i = 0; i < 100000; ++i)
            total = geracao::somar(total, QVariant::fromValue(fb::Decimal{10, 2})); // 0.10
        QCOMPARE(geracao::centavos(total), qint64(1000000));
        QCOMPARE(geracao::formatarValor(total), QStringLiteral("10000,00"));
        // Adding a double to an empty total is expected to give that double.
        QCOMPARE(geracao::somar(QVariant(), QVariant(-3.2)).toDouble(), -3.2);
    }

    void codigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("escrito");
        // Only an 11-character code is expected with dots, split as 1, 2, 2, 2, 2 and 2
        // characters.
        QTest::newRow("11 caracteres") << "41112500000" << "4.11.12.50.00.00";
        // Codes of any other length are expected unchanged.
        QTest::newRow("10 caracteres") << "4111250000" << "4111250000";
        QTest::newRow("12 caracteres") << "411125000001" << "411125000001";
        QTest::newRow("despesa") << "319011" << "319011";
    }
    void codigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, escrito);
        QCOMPARE(geracao::codigoPontuado(codigo), escrito);
    }
};

// The tests need no GUI, only the application's event loop.
QTEST_GUILESS_MAIN(TestFormatos)
#include "tst_generation_formatos.moc"
