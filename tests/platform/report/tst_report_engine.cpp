// The banded report engine: money, fonts, and pagination read back from
// the PDF it writes (pdftotext -layout).
#include "platform/dataset/Table.h"
#include "platform/firebird/Decimal.h"
#include "platform/report/Fonts.h"
#include "platform/report/Money.h"
#include "platform/report/Render.h"
#include "platform/report/TableSource.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QFontDatabase>
#include <QLocale>
#include <QTest>

using namespace report;

namespace {

const Font F{QStringLiteral("Arial"), 10};

// Rows "G<g>-<n>" of groups given by their sizes; VALOR1 = n + 1 for row n.
ds::Table linhas(const QList<int> &tamanhos)
{
    ds::Table t({{QStringLiteral("GRUPO"), ds::FieldType::Text, 10},
                 {QStringLiteral("CODIGO"), ds::FieldType::Text, 20},
                 {QStringLiteral("VALOR1"), ds::FieldType::Float}});
    for (int g = 0; g < tamanhos.size(); ++g)
        for (int n = 0; n < tamanhos.at(g); ++n)
            t.appendRow({{QStringLiteral("GRUPO"), QStringLiteral("G%1").arg(g)},
                         {QStringLiteral("CODIGO"), QStringLiteral("G%1-%2").arg(g).arg(n)},
                         {QStringLiteral("VALOR1"), double(n + 1)}});
    return t;
}

// Page header 10 mm, footer 10 mm (page N of M): 177.3 mm of body on A4
// landscape with 6.35 mm margins. Group header 10 mm with the group's sum,
// rows 10 mm.
Report relatorio(ds::Table dados, bool juntos, bool repetir)
{
    Report r;
    r.name = QStringLiteral("teste");
    r.pageHeader = {10, {label(0, 100, 1, QStringLiteral("CABECALHO DA PAGINA"), F)}};
    r.pageFooter = {10, {pageNumber(200, 50, 2, F)}};
    Section s;
    s.data = std::make_shared<TableSource>(std::move(dados));
    Group g;
    g.breakField = QStringLiteral("GRUPO");
    g.keepTogether = juntos;
    g.repeatHeader = repetir;
    g.header = {10, {label(0, 20, 1, QStringLiteral("GRUPO"), F), field(20, 30, 1, QStringLiteral("GRUPO"), F),
                     sum(100, 40, 1, QStringLiteral("VALOR1"), F)}};
    s.groups << g;
    s.detail = {10, {field(10, 40, 1, QStringLiteral("CODIGO"), F), money(100, 40, 1, QStringLiteral("VALOR1"), F)}};
    r.sections << s;
    return r;
}

QStringList paginasDe(const Report &r, const testsupport::TempFolder &pasta)
{
    const QString arquivo = pasta.file(QStringLiteral("r.pdf"));
    QString erro;
    if (!savePdf(r, arquivo, &erro, QLocale(QLocale::Portuguese, QLocale::Brazil)))
        qWarning() << erro;
    return testsupport::paginasPdf(arquivo);
}

// The page (from 0) with a line starting with `texto` (blanks simplified), or -1.
int paginaCom(const QStringList &paginas, const QString &texto)
{
    for (int p = 0; p < paginas.size(); ++p)
        for (const QString &linha : paginas.at(p).split(QLatin1Char('\n')))
            if (linha.simplified().startsWith(texto))
                return p;
    return -1;
}

} // namespace

class TesteMotor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centavos_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("vazio é zero") << QVariant() << qint64(0);
        QTest::newRow("2.675 sobe (texto mais curto, não o binário)") << QVariant(2.675) << qint64(268);
        QTest::newRow("negativo arredonda para longe do zero") << QVariant(-1500.505) << qint64(-150051);
        QTest::newRow("inteiro") << QVariant(qint64(12)) << qint64(1200);
        QTest::newRow("decimal exato da base") << QVariant::fromValue(fb::Decimal{12345678905, 3})
                                               << qint64(1234567891);
    }
    void centavos()
    {
        QFETCH(QVariant, valor);
        QFETCH(qint64, centavos);
        QCOMPARE(cents(valor), centavos);
    }

    void dinheiro_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("texto");
        QTest::newRow("milhares e vírgula") << qint64(123456789) << "pt_BR" << "1.234.567,89";
        QTest::newRow("negativo com sinal na frente") << qint64(-200) << "pt_BR" << "-2,00";
        QTest::newRow("zero") << qint64(0) << "pt_BR" << "0,00";
        QTest::newRow("centavos sem inteiro") << qint64(-5) << "pt_BR" << "-0,05";
        QTest::newRow("separadores do usuário") << qint64(123456789) << "en_US" << "1,234,567.89";
    }
    void dinheiro()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, local);
        QFETCH(QString, texto);
        QCOMPARE(formatMoney(centavos, QLocale(local)), texto);
    }

    void fontesSubstitutas_data()
    {
        QTest::addColumn<QString>("pedida");
        QTest::addColumn<QString>("substituta");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("fonte da impressora") << "Roman 20cpi" << "Liberation Serif";
    }
    void fontesSubstitutas()
    {
        QFETCH(QString, pedida);
        QFETCH(QString, substituta);
        const QString usada = resolvedFamily(pedida);
        if (QFontDatabase::families().contains(pedida))
            QCOMPARE(usada, pedida);
        else
            QCOMPARE(usada, substituta); // installed by scripts/install-deps.sh (fonts-liberation2)
    }

    // Group G1 (1 + 8 bands) does not fit under G0 (1 + 10 bands) but fits
    // on a page: kept together it starts page 2; otherwise it is split.
    void grupoQueCabeNaoSeParte_data()
    {
        QTest::addColumn<bool>("juntos");
        QTest::addColumn<int>("paginaDoCabecalho");
        QTest::addColumn<int>("paginaDaUltimaLinha");
        QTest::newRow("mantido junto") << true << 1 << 1;
        QTest::newRow("sem manter junto") << false << 0 << 1;
    }
    void grupoQueCabeNaoSeParte()
    {
        QFETCH(bool, juntos);
        QFETCH(int, paginaDoCabecalho);
        QFETCH(int, paginaDaUltimaLinha);
        testsupport::TempFolder pasta;
        const QStringList paginas = paginasDe(relatorio(linhas({10, 8}), juntos, false), pasta);
        QCOMPARE(paginas.size(), 2);
        QCOMPARE(paginaCom(paginas, QStringLiteral("GRUPO G1")), paginaDoCabecalho);
        QCOMPARE(paginaCom(paginas, QStringLiteral("G1-0")), juntos ? 1 : 0);
        QCOMPARE(paginaCom(paginas, QStringLiteral("G1-7")), paginaDaUltimaLinha);
    }

    // 40 rows do not fit on one page (17 bands of body per page): the
    // header, with the group's sum computed ahead (1 + ... + 40 = 820), is
    // printed again on the pages the group continues on only when asked.
    void grupoLongoRepeteCabecalho_data()
    {
        QTest::addColumn<bool>("repetir");
        QTest::newRow("repetido") << true;
        QTest::newRow("não repetido") << false;
    }
    void grupoLongoRepeteCabecalho()
    {
        QFETCH(bool, repetir);
        testsupport::TempFolder pasta;
        const Report r = relatorio(linhas({40}), true, repetir);
        const QStringList paginas = paginasDe(r, pasta);
        // 1 header + 16 rows, then (header +) 16 or 17 rows a page.
        QCOMPARE(paginas.size(), 3);
        QCOMPARE(Renderer(r).pageCount(), paginas.size());
        for (int p = 0; p < paginas.size(); ++p) {
            const bool temCabecalho = paginas.at(p).contains(QRegularExpression(QStringLiteral("GRUPO\\s+G0\\s+820,00")));
            QCOMPARE(temCabecalho, p == 0 || repetir);
            QVERIFY2(paginas.at(p).contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas.size())),
                     qPrintable(paginas.at(p)));
        }
        // No row lost or printed twice across the breaks.
        for (int n = 0; n < 40; ++n) {
            int vezes = 0;
            for (const QString &pagina : paginas)
                vezes += pagina.count(QRegularExpression(QStringLiteral("\\bG0-%1\\s").arg(n)));
            QCOMPARE(vezes, 1);
        }
    }

    // The rows a page holds, as the layout says: 177.3 mm of body, 10 mm a band.
    void paginacaoPelasAlturas()
    {
        const Report r = relatorio(linhas({16, 1}), false, false);
        const QList<Page> paginas = paginate(r);
        QCOMPARE(paginas.size(), 2);
        QCOMPARE(paginas.at(0).bands.size(), 17); // header + 16 rows = 170 mm
        QCOMPARE(paginas.at(1).bands.size(), 2);  // G1 would end at 190 mm
        QCOMPARE(paginas.at(1).bands.first().y, 10.0);
    }

    void imagemDaPagina()
    {
        const Report r = relatorio(linhas({3}), true, false);
        const QImage img = Renderer(r).image(0, 96);
        QCOMPARE(img.size(), QSize(1123, 794)); // A4 landscape at 96 dpi
        bool escrito = false;
        for (int y = 0; y < img.height() && !escrito; y += 2)
            for (int x = 0; x < img.width() && !escrito; x += 2)
                escrito = img.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(escrito);
    }

    void semLinhasUmaPagina()
    {
        testsupport::TempFolder pasta;
        const QStringList paginas = paginasDe(relatorio(linhas({}), true, false), pasta);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas.first().contains(QStringLiteral("CABECALHO DA PAGINA")));
        QVERIFY(paginas.first().contains(QStringLiteral("Página 1 de 1")));
    }

    void arquivoQueNaoPodeSerGravado()
    {
        QString erro;
        QVERIFY(!savePdf(relatorio(linhas({1}), true, false), QStringLiteral("/pasta/que/nao/existe/r.pdf"), &erro));
        QVERIFY(erro.contains(QStringLiteral("/pasta/que/nao/existe/r.pdf")));
    }
};

QTEST_MAIN(TesteMotor)
#include "tst_report_engine.moc"
