// How the relationship grids and the picker paint a cell, as a table.
#include "relationships/CoresGrade.h"

#include <QTest>

using relacionamento::Celula;

// Table-driven checks of the two painting functions. Each returns a Celula with a background, a
// bold flag and a text colour, and the expected background values come only from the rows.
class TestCores : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // posicao is 0-based, so position 0 is row 1 and is odd. A missing code paints only column 0
    // with 0xFF8080. The current row turns bold and paints the other columns 0xFFB164, while
    // column 0 keeps the row colour unless its code is missing.
    void relacionamento_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<bool>("atual");
        QTest::addColumn<bool>("emFalta");
        QTest::addColumn<uint>("fundo");
        QTest::addColumn<bool>("negrito");
        // Row 1 of the dataset (position 0) is odd; swapped parities would
        // paint the first row #F9F9F7.
        QTest::newRow("1ª linha, ímpar") << 0 << 2 << false << false << 0xDFDFCEu << false;
        QTest::newRow("2ª linha, par") << 1 << 2 << false << false << 0xF9F9F7u << false;
        QTest::newRow("código preenchido e importável")
            << 1 << 0 << false << false << 0xF9F9F7u << false;
        QTest::newRow("código em falta: só a 1ª coluna")
            << 1 << 0 << false << true << 0xFF8080u << false;
        QTest::newRow("código em falta não pinta as outras")
            << 1 << 1 << false << true << 0xF9F9F7u << false;
        QTest::newRow("linha atual, outras colunas laranja")
            << 2 << 3 << true << false << 0xFFB164u << true;
        QTest::newRow("linha atual, 1ª coluna fica na cor da linha")
            << 2 << 0 << true << false << 0xDFDFCEu << true;
        QTest::newRow("linha atual com código em falta fica vermelha")
            << 3 << 0 << true << true << 0xFF8080u << true;
    }
    void relacionamento()
    {
        QFETCH(int, posicao);
        QFETCH(int, coluna);
        QFETCH(bool, atual);
        QFETCH(bool, emFalta);
        QFETCH(uint, fundo);
        QFETCH(bool, negrito);
        const Celula c = relacionamento::celulaRelacionamento(posicao, coluna, atual, emFalta);
        // The values are compared as hex strings, so a failure prints readable colours.
        QCOMPARE(QString::number(c.fundo, 16), QString::number(fundo, 16));
        QCOMPARE(c.negrito, negrito);
        // The text colour is expected to be 0 in every case.
        QCOMPARE(c.texto, 0x000000u);
    }

    // A title cell gets 0x6AB5B5, and the current row overrides it with 0xFFB66C. A cell is bold
    // only when it is both current and a title.
    void lista_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<bool>("titulo");
        QTest::addColumn<bool>("atual");
        QTest::addColumn<uint>("fundo");
        QTest::addColumn<bool>("negrito");
        QTest::newRow("ímpar") << 0 << false << false << 0xDADAC5u << false;
        QTest::newRow("par") << 1 << false << false << 0xF9F9F7u << false;
        QTest::newRow("título") << 1 << true << false << 0x6AB5B5u << false;
        QTest::newRow("atual") << 1 << false << true << 0xFFB66Cu << false;
        QTest::newRow("atual e título: negrito") << 0 << true << true << 0xFFB66Cu << true;
    }
    void lista()
    {
        QFETCH(int, posicao);
        QFETCH(bool, titulo);
        QFETCH(bool, atual);
        QFETCH(uint, fundo);
        QFETCH(bool, negrito);
        const Celula c = relacionamento::celulaLista(posicao, titulo, atual);
        QCOMPARE(QString::number(c.fundo, 16), QString::number(fundo, 16));
        QCOMPARE(c.negrito, negrito);
    }
};

QTEST_GUILESS_MAIN(TestCores)
#include "tst_relationships_cores.moc"
