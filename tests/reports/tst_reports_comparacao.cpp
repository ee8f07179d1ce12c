// The printed comparison between two runs, read back from its PDF: the
// heading with both runs and the notes on every page, each part's heading
// and column titles again on the pages that continue it, negative
// differences with their sign, and the totals after the lines.
#include "platform/report/Render.h"
#include "reports/RelComparacao.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QTest>

namespace
{

namespace campo = relatorios::comparacao;

// Puts the given text fields first, then the ANTERIOR, ATUAL and DIFERENCA float columns in that
// order; used for both the lines and the totals.
ds::Table tabela(const QStringList &textos)
{
    QList<ds::FieldDef> f;
    for (const QString &t : textos)
        f.append({t});
    for (const QString &v : {campo::ANTERIOR, campo::ATUAL, campo::DIFERENCA})
        f.append({v, ds::FieldType::Float});
    return ds::Table(f);
}

} // namespace

class TstRelComparacao : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void paginas()
    {
        ds::Table linhas = tabela({campo::PARTE, campo::PLANILHA, campo::CODIGO, campo::TIPO,
                                   campo::DESCRICAO, campo::COLUNA, campo::SITUACAO, campo::QUEDA});
        // Eighty revenue lines make the part run past the first page. Codes pad i to two digits,
        // so i = 3 gives 4.11.12.03.00.00, the one line that fell: 1500 to 500, a difference of
        // -1000, marked CAIU.
        for (int i = 0; i < 80; ++i)
            linhas.appendRow({{campo::PARTE, QStringLiteral("Receita")},
                              {campo::PLANILHA, QStringLiteral("1")},
                              {campo::CODIGO,
                               QStringLiteral("4.11.12.%1.00.00").arg(i, 2, 10, QLatin1Char('0'))},
                              {campo::DESCRICAO, QStringLiteral("Receita %1").arg(i)},
                              {campo::COLUNA, QStringLiteral("Receitas Realizadas")},
                              {campo::QUEDA, i == 3 ? campo::CAIU : QString()},
                              {campo::ANTERIOR, 1500.0},
                              {campo::ATUAL, i == 3 ? 500.0 : 2000.0},
                              {campo::DIFERENCA, i == 3 ? -1000.0 : 500.0}});
        // A single expense line, present only in the current run, after all the revenue.
        linhas.appendRow({{campo::PARTE, QStringLiteral("Despesa")},
                          {campo::PLANILHA, QStringLiteral("32")},
                          {campo::CODIGO, QStringLiteral("3.1.90.11")},
                          {campo::TIPO, QStringLiteral("FM")},
                          {campo::DESCRICAO, QStringLiteral("Vencimentos")},
                          {campo::COLUNA, QStringLiteral("Desp. Pagas")},
                          {campo::SITUACAO, QStringLiteral("Só na atual")},
                          {campo::ANTERIOR, 0.0},
                          {campo::ATUAL, 10.0},
                          {campo::DIFERENCA, 10.0}});
        // One total row, whose group name must appear in the PDF.
        ds::Table totais = tabela({campo::PARTE, campo::AGRUPAMENTO, campo::COLUNA, campo::QUEDA});
        totais.appendRow({{campo::PARTE, QStringLiteral("Receita")},
                          {campo::AGRUPAMENTO, QStringLiteral("Grupo 1 - RECEITAS CORRENTES")},
                          {campo::COLUNA, QStringLiteral("Receitas Realizadas")},
                          {campo::ANTERIOR, 120000.0},
                          {campo::ATUAL, 158500.0},
                          {campo::DIFERENCA, 38500.0}});
        // Title, the two run labels and the notes; every page must carry the title, the
        // current-run label and the first note.
        const relatorios::CabecalhoComparacao cab{
            QStringLiteral("Comparação do 3º bimestre com o 2º bimestre"),
            QStringLiteral("Anterior: 2º bimestre"),
            QStringLiteral("Atual: 3º bimestre"),
            {QStringLiteral("As gerações são de entidades diferentes.")}};

        testsupport::TempFolder pasta;
        const QString pdf = pasta.file(QStringLiteral("c.pdf"));
        // The Brazilian locale makes amounts print as 1.500,00 with a comma for decimals.
        QVERIFY(report::savePdf(relatorios::RelComparacao(linhas, totais, cab), pdf, nullptr,
                                QLocale(QLocale::Portuguese, QLocale::Brazil)));
        const QStringList paginas = testsupport::paginasPdf(pdf);
        QVERIFY(paginas.size() >= 2);
        for (const QString &p : paginas) {
            QVERIFY(p.contains(cab.titulo));
            QVERIFY(p.contains(QStringLiteral("Atual: 3º bimestre")));
            QVERIFY(p.contains(cab.avisos.first()));
        }
        // The revenue goes on on page 2 under its heading and titles.
        const QStringList segunda = paginas.at(1).split(QLatin1Char('\n'));
        // Stays -1 until the first line that reads just "Receita", where the loop stops.
        qsizetype receita = -1;
        for (qsizetype i = 0; i < segunda.size() && receita < 0; ++i)
            if (segunda.at(i).trimmed() == QLatin1String("Receita"))
                receita = i;
        // Greater than zero rather than not negative, so the part heading must come below the page
        // heading.
        QVERIFY(receita > 0);
        // The line right after the part heading must be its column titles.
        QVERIFY(testsupport::palavras(segunda.value(receita + 1))
                    .contains(QStringLiteral("Diferença")));

        const QString tudo = paginas.join(QLatin1Char('\n'));
        bool quedaComSinal = false;
        // For the fallen line, the words from the seventh on must be exactly 1.500,00, 500,00,
        // -1.000,00 with its sign, and Caiu.
        for (const QString &linha : tudo.split(QLatin1Char('\n')))
            if (linha.contains(QStringLiteral("4.11.12.03.00.00")))
                quedaComSinal = testsupport::palavras(linha).mid(6) ==
                                QStringList{QStringLiteral("1.500,00"), QStringLiteral("500,00"),
                                            QStringLiteral("-1.000,00"), QStringLiteral("Caiu")};
        QVERIFY(quedaComSinal);
        QVERIFY(tudo.contains(QStringLiteral("Só na atual")));
        // The totals heading comes after "Vencimentos", the last detail line, so the totals follow
        // the lines.
        QVERIFY(tudo.indexOf(QStringLiteral("Totais por planilha e por grupo de receita")) >
                tudo.indexOf(QStringLiteral("Vencimentos")));
        QVERIFY(tudo.contains(QStringLiteral("Grupo 1 - RECEITAS CORRENTES")));
    }
};

QTEST_MAIN(TstRelComparacao)
#include "tst_reports_comparacao.moc"
