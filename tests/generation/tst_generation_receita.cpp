// The revenue part of a generation run on the sample installation: checks,
// the revenue sheet of the year and of the next one, the revenue lines of
// the import text file and the list of codes SIOPE will not import.
#include "AmbienteGeracao.h"
#include "generation/ConfiguracaoSiope.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/ListaCodigos.h"
#include "generation/ParteReceita.h"
#include "platform/dataset/DataPacket.h"
#include "platform/firebird/Decimal.h"
#include "platform/firebird/EngineError.h"
#include "platform/firebird/Windows1252.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTest>

using Resultado = geracao::GeracaoBimestral::Resultado;
using Ambiente = AmbienteGeracao<>;

// Registers Resultado with Qt's metatype system so it can be held in a QVariant.
Q_DECLARE_METATYPE(Resultado)

namespace {

// Progress step titles: the tests compare them with acompanhamento.titulos() and the aoIniciar
// hooks use them to act at a chosen stage of the run.
const QString BALANCETE_2017 = QStringLiteral("Balancete da Receita - Exercicio 2017");
const QString BALANCETE_2018 = QStringLiteral("Balancete da Receita - Exercicio 2018");
const QString TEXTO = QStringLiteral("Gerando o Arquivo CSV da Receita");
// Last message of a successful run.
const QString SUCESSO = QStringLiteral("Arquivos Gerados Com Sucesso!");
// Warning expected when the import text file cannot be written; the CR LF inside is part of the
// text compared.
const QString NAO_GRAVOU = QStringLiteral(
    "Não foi possivel inserir registro no arquivo de importação \"SIOPE\".\r\nSe o aplicativo do "
    "\"SIOPE\" estiver em execução feche-o e tente novamente!");

// The three amounts, in cents, of one SIOPE code: v1 is the updated forecast, v2 is the amount
// realized up to the end date, and v3 is the next year's forecast, in the order of fields 5, 6 and
// 7 of a file line.
struct Valores
{
    qint64 v1 = 0, v2 = 0, v3 = 0;
    // Lets QVERIFY2 compare whole rows of amounts.
    bool operator==(const Valores &o) const { return v1 == o.v1 && v2 == o.v2 && v3 == o.v3; }
};

// Readable form of a row for failure messages, e.g. {100, 200, 0} gives "100 / 200 / 0".
QString texto(const Valores &v)
{
    return QStringLiteral("%1 / %2 / %3").arg(v.v1).arg(v.v2).arg(v.v3);
}

// A NULL column, for example a SUM whose values are all NULL, counts as 0; anything else is read
// as fb::Decimal and turned into cents.
qint64 centavos(const QVariant &v)
{
    return v.isNull() ? 0 : v.value<fb::Decimal>().toCents();
}

// Per SIOPE code, summed straight from the fichas, forecast changes and
// postings with SQL of its own, not through the revenue statement.
QHash<QString, Valores> somasIndependentes(fb::Connection &atual, fb::Connection *seguinte,
                                           const QDate &fim, const QString &empresa)
{
    // An empty company means all companies; otherwise the number is appended bare, e.g. " AND
    // R.EMPRESA = 2", to every query below.
    const QString restricao = empresa.isEmpty() ? QString()
                                                : QStringLiteral(" AND R.EMPRESA = ") + empresa;
    // Forecast per code plus the forecast changes dated up to :FIM. COALESCE keeps a ficha without
    // changes at its plain forecast instead of NULL. Extra-budget fichas and CODRE starting with
    // '9510' are left out.
    const QString previsao = QStringLiteral(
        "SELECT R.CONTA_SIOPE, SUM(R.PREVISAO + COALESCE((SELECT SUM(A.VALOR) FROM RECALT A "
        "WHERE A.FICHA = R.FICHA AND A.DTALT <= :FIM), 0)) FROM RECDIS R "
        "WHERE R.EXTRA = 'N' AND R.CODRE NOT STARTING WITH '9510'") + restricao
        + QStringLiteral(" GROUP BY 1");
    // Realized revenue: postings from the start of 2017 up to :FIM that are not deductions
    // (FICHADEDUZ IS NULL), with the same exclusions as the forecast.
    const QString realizado = QStringLiteral(
        "SELECT R.CONTA_SIOPE, SUM(L.VAREC) FROM RECEIT L JOIN RECDIS R ON R.FICHA = L.FICHA "
        "WHERE L.FICHADEDUZ IS NULL AND L.DTLAN BETWEEN '2017-01-01' AND :FIM "
        "AND R.EXTRA = 'N' AND R.CODRE NOT STARTING WITH '9510'") + restricao
        + QStringLiteral(" GROUP BY 1");
    // Deduction forecast, negated, with no date filter; "WHERE 1 = 1" lets restricao always start
    // with AND.
    const QString deducaoPrevista = QStringLiteral(
        "SELECT D.CONTA_SIOPE, -SUM(D.VALOR) FROM RECORC_DEDUCOES D JOIN RECDIS R ON R.FICHA = D.FICHA "
        "WHERE 1 = 1") + restricao + QStringLiteral(" GROUP BY 1");
    // Deduction postings are the RECEIT rows whose FICHADEDUZ points at the deduction ficha,
    // negated and limited to the same date range.
    const QString deducaoRealizada = QStringLiteral(
        "SELECT D.CONTA_SIOPE, -SUM(L.VAREC) FROM RECORC_DEDUCOES D JOIN RECDIS R ON R.FICHA = D.FICHA "
        "JOIN RECEIT L ON L.FICHADEDUZ = D.FICHA WHERE L.DTLAN BETWEEN '2017-01-01' AND :FIM")
        + restricao + QStringLiteral(" GROUP BY 1");

    // Keyed by CONTA_SIOPE as stored, which may carry dots.
    QHash<QString, Valores> somas;
    // Adds each query's rows into one field through a pointer to member. A code hit by several
    // queries accumulates, e.g. a deduction code gets negative sums in v1 and v2.
    auto somar = [&](fb::Connection &c, const QString &sql, qint64 Valores::*campo) {
        // FIM is bound only when the SQL names it, so the deduction forecast query runs with no
        // parameters.
        const fb::ResultSet r = c.query(sql, sql.contains(QLatin1String(":FIM"))
                                                 ? fb::Params{{QStringLiteral("FIM"), fim}}
                                                 : fb::Params{});
        for (const auto &linha : r.rows)
            somas[linha.at(0).toString()].*campo += centavos(linha.at(1));
    };
    somar(atual, previsao, &Valores::v1);
    somar(atual, realizado, &Valores::v2);
    somar(atual, deducaoPrevista, &Valores::v1);
    somar(atual, deducaoRealizada, &Valores::v2);
    // The next-year database is passed only for the 6th bimester; from it only forecasts are read,
    // into v3, and nothing realized.
    if (seguinte) {
        somar(*seguinte, previsao, &Valores::v3);
        somar(*seguinte, deducaoPrevista, &Valores::v3);
    }
    return somas;
}

// Postings on the edges of the periods: the 1st bimester's last day, the
// 2nd's first day and the year's last day, each date with amounts of its
// own, on revenue fichas of companies 1 and 2 (IPTU, FUNDEB), on the
// forecast of both and on a deduction ficha (FPM).
void lancamentosNasBordas(Ambiente &a)
{
    // Per date: a posting and a forecast change on each of fichas 1 and 13 (one row per ficha
    // found in RECDIS), and a deduction posting on ficha 31 pointing at itself. The CASTs give
    // Firebird the types of parameters used in a select list.
    const QStringList lancamentos{
        QStringLiteral("INSERT INTO RECEIT (LANCAMENTO, FICHA, DTLAN, VAREC) SELECT NEXT VALUE FOR "
                       "GEN_LANCAMENTO, FICHA, CAST(:DIA AS DATE), CAST(:VALOR AS NUMERIC(15,2)) FROM RECDIS "
                       "WHERE FICHA IN (1, 13)"),
        QStringLiteral("INSERT INTO RECALT (ALTERACAO, FICHA, DTALT, VALOR) SELECT NEXT VALUE FOR "
                       "GEN_LANCAMENTO, FICHA, CAST(:DIA AS DATE), CAST(:VALOR AS NUMERIC(15,2)) FROM RECDIS "
                       "WHERE FICHA IN (1, 13)"),
        QStringLiteral("INSERT INTO RECEIT (LANCAMENTO, FICHA, DTLAN, VAREC, FICHADEDUZ) "
                       "VALUES (NEXT VALUE FOR GEN_LANCAMENTO, 31, :DIA, :VALOR, 31)")};
    // Each date has its own amount so a wrongly counted edge shows up as a known difference. For
    // example, ending at 28/02 adds 1.111,11 only, ending at 30/04 adds 1.111,11 + 222,22, and
    // 31/12 adds 33,33 more.
    const QList<std::pair<QDate, qint64>> bordas{
        {QDate(2017, 2, 28), 111111}, {QDate(2017, 3, 1), 22222}, {QDate(2017, 12, 31), 3333}};
    // Every date runs all three statements; fb::Decimal{cents, 2} means scale 2, so 111111 is
    // 1111.11.
    for (const auto &[dia, cents] : bordas)
        for (const QString &sql : lancamentos)
            a.dm->Conexao.execute(sql, {{QStringLiteral("DIA"), dia},
                                        {QStringLiteral("VALOR"), QVariant::fromValue(fb::Decimal{cents, 2})}});
}

// The import text file as SIOPE reads it: fields of each CR LF line.
QList<QStringList> linhasDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    // An unreadable file gives no lines, so the size comparison in the caller fails instead of
    // crashing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString conteudo = fb::fromWindows1252(f.readAll());
    QList<QStringList> linhas;
    // Empty pieces are skipped, so a trailing CR LF adds no line; each line is split into fields
    // at ';'.
    for (const QString &l : conteudo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        linhas.append(l.split(QLatin1Char(';')));
    return linhas;
}

// Removes the decimal comma and reads the rest as cents, e.g. "1500,50" gives 150050 and
// "9720000,00" gives 972000000. This relies on the file's two decimals and no thousands separator.
qint64 centavosDoTexto(const QString &valor)
{
    QString s = valor;
    return qint64(s.remove(QLatin1Char(',')).toLongLong());
}

// Maps the code of field 3, with its dots removed, to the amounts of fields 5, 6 and 7; if a code
// repeats, the last line wins.
QHash<QString, Valores> valoresDoArquivo(const QString &caminho)
{
    QHash<QString, Valores> v;
    for (const QStringList &l : linhasDoArquivo(caminho)) {
        QString codigo = l.at(3);
        v[codigo.remove(QLatin1Char('.'))] = {centavosDoTexto(l.at(5)), centavosDoTexto(l.at(6)),
                                              centavosDoTexto(l.at(7))};
    }
    return v;
}

// Dotted codes written back as the SIOPE code the rows carry: an 11-digit
// code loses its dots; independent sums are keyed the same way.
QHash<QString, Valores> semPontos(QHash<QString, Valores> somas)
{
    // Dots are removed from the keys, and abs turns the negative deduction sums into the positive
    // amounts the file writes, e.g. -192000000 becomes 192000000.
    QHash<QString, Valores> r;
    for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
        QString c = it.key();
        r[c.remove(QLatin1Char('.'))] = {std::abs(it->v1), std::abs(it->v2), std::abs(it->v3)};
    }
    return r;
}

} // namespace

// Each test builds its own Ambiente a and seeds or alters its databases and files before calling
// gerar.
class TestReceita : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets pt_BR as the default locale, so locale-formatted numbers use the Brazilian convention,
    // e.g. a comma as the decimal separator.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Every amount of the file, against sums computed apart, with postings
    // on the edges of the periods; the status rows and the next-year step
    // as the bimester asks.
    void arquivoConfereComSomasIndependentes_data()
    {
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("empresa");
        // An empty company means all; only the 6th bimester reads the next year, so only there is
        // v3 expected to be filled.
        QTest::newRow("6º bimestre, todas as empresas") << 6 << QDate(2017, 12, 31) << "";
        // Ends at 28/02: only the first edge posting is counted.
        QTest::newRow("1º bimestre: até 28/02, sem exercício seguinte") << 1 << QDate(2017, 2, 28) << "";
        // Ends at 30/04: both the 28/02 and the 01/03 postings are counted.
        QTest::newRow("2º bimestre: 28/02 e 01/03 contados") << 2 << QDate(2017, 4, 30) << "";
        QTest::newRow("6º bimestre, só a empresa 2") << 6 << QDate(2017, 12, 31) << "2";
    }
    void arquivoConfereComSomasIndependentes()
    {
        QFETCH(int, bimestre);
        QFETCH(QDate, fim);
        QFETCH(QString, empresa);
        Ambiente a;
        lancamentosNasBordas(a);
        // No to the question about the codes that will not be imported, so their report is not
        // shown.
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(bimestre, true, false, empresa)), Resultado::Gerado);
        QCOMPARE(a.mensagens.last().text, SUCESSO);

        // Computed after the run from the same databases, so the edge postings count on both
        // sides; the next-year connection is passed only for bimester 6, matching what the run
        // reads.
        const QHash<QString, Valores> esperado = semPontos(
            somasIndependentes(a.dm->Conexao, bimestre == 6 ? &a.dm->ConexaoSeg : nullptr, fim, empresa));
        const QHash<QString, Valores> arquivo = valoresDoArquivo(a.saida());
        // Sizes are compared first, so a code in the file that the sums lack also fails the test.
        QCOMPARE(arquivo.size(), esperado.size());
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            QVERIFY2(arquivo.contains(it.key()), qPrintable(it.key()));
            QVERIFY2(arquivo.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + texto(arquivo.value(it.key()))
                                + QStringLiteral(" != ") + texto(it.value())));
        }

        // The next year's statement is a step of its own only in the 6th bimester.
        const QStringList titulos = bimestre == 6 ? QStringList{BALANCETE_2017, BALANCETE_2018, TEXTO}
                                                  : QStringList{BALANCETE_2017, TEXTO};
        QCOMPARE(a.acompanhamento.titulos(), titulos);
        // The text step's last count equals the number of lines written.
        QCOMPARE(a.acompanhamento.linhas.last().quantas, int(arquivo.size()));
        // The context keeps the end date in dd/MM/yyyy, e.g. 31/12/2017.
        QCOMPARE(a.geracao->contexto().DATA_FINAL, fim.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(a.acompanhamento.maximosTodos.constFirst(), 1);
    }

    // Two fichas on one code, a deduction, a code of the next year only: the
    // values the sample's own arithmetic gives (sample/README.md).
    void linhasConhecidas_data()
    {
        QTest::addColumn<QString>("linha");
        // Fields 5 to 7 are forecast, realized and next-year forecast, with the decimal comma and
        // no thousands separator.
        QTest::newRow("duas fichas num código") << "V;1;1;4.17.21.01.02.00;Cota-Parte do Fundo de Participação dos Municípios;9720000,00;9720000,00;10320000,00";
        // The deduction is written positive here although the import dataset holds it negative
        // (see deducaoNegativaNoConjunto).
        QTest::newRow("dedução positiva no arquivo") << "V;1;1;4.95.10.21.01.02;Dedução da Receita para Formação do FUNDEB - FPM;1920000,00;1920000,00;2040000,00";
        // A code with no amount this year is written with 0,00 in both fields of the current year.
        QTest::newRow("só no exercício seguinte") << "V;1;1;4.17.21.99.01.00;Outras Transferências da União para a Educação;0,00;0,00;180000,00";
    }
    void linhasConhecidas()
    {
        QFETCH(QString, linha);
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        QStringList linhas;
        for (const QStringList &l : linhasDoArquivo(a.saida()))
            linhas << l.join(QLatin1Char(';'));
        // Field 3 is the dotted code; if it appears twice, the last matching line is the one kept.
        const QString codigo = linha.section(QLatin1Char(';'), 3, 3);
        QString achada;
        for (const QString &l : linhas)
            if (l.section(QLatin1Char(';'), 3, 3) == codigo)
                achada = l;
        // If no line matches, achada stays empty and both comparisons fail. The description in
        // field 4 is not compared.
        QCOMPARE(achada.section(QLatin1Char(';'), 5), linha.section(QLatin1Char(';'), 5));
        QCOMPARE(achada.section(QLatin1Char(';'), 0, 3), linha.section(QLatin1Char(';'), 0, 3));
    }

    // The deduction is negative in the import dataset, positive in the file.
    void deducaoNegativaNoConjunto()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(1, true, false)), Resultado::Gerado);
        ds::Table t;
        // Reads the import dataset the run left in the data folder, where codes are stored without
        // dots.
        ds::packet::load(t, QDir(a.pastaDados()).filePath(geracao::ARQ_IMPORTAR_RECEITA));
        const int i = t.find(QStringLiteral("CODIGO"), QStringLiteral("49510210102"));
        QVERIFY(i >= 0);
        // Amounts here are in units, not cents, and negative: the forecast and the 1st bimester's
        // realized deduction.
        QCOMPARE(t.value(i, QStringLiteral("VALOR1")).toDouble(), -1920000.0);
        QCOMPARE(t.value(i, QStringLiteral("VALOR2")).toDouble(), -320000.0);
        // Bimester 1 does not read the next year, so VALOR3 stays NULL rather than 0.
        QVERIFY(t.value(i, QStringLiteral("VALOR3")).isNull());
    }

    // Two deduction fichas alike in code, name, forecast and postings give
    // two equal statement rows: both are summed, neither is dropped.
    void deducoesIguaisSaoSomadas()
    {
        Ambiente a;
        // Clones deduction ficha 31 as ficha 36, with the same forecast, the same RECORC_DEDUCOES
        // row and the same postings, so the two produce identical statement rows.
        a.sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, PREVISAO) "
                             "SELECT 36, EMPRESA, CODRE, EXTRA, PREVISAO FROM RECDIS WHERE FICHA = 31"));
        a.sql(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, VALOR, CONTA_SIOPE) "
                             "SELECT 36, CODRE, CODRE_REF, VALOR, CONTA_SIOPE FROM RECORC_DEDUCOES WHERE FICHA = 31"));
        a.sql(QStringLiteral("INSERT INTO RECEIT (LANCAMENTO, FICHA, DTLAN, VAREC, FICHADEDUZ) "
                             "SELECT NEXT VALUE FOR GEN_LANCAMENTO, 36, DTLAN, VAREC, 36 FROM RECEIT "
                             "WHERE FICHADEDUZ = 31"));
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(1, true, false)), Resultado::Gerado);
        // Twice the ficha's 1.920.000,00 forecast and 320.000,00 deducted by 28/02.
        const Valores v = valoresDoArquivo(a.saida()).value(QStringLiteral("49510210102"));
        // 2 × 192000000 cents.
        QCOMPARE(v.v1, qint64(384000000));
        // 2 × 32000000 cents.
        QCOMPARE(v.v2, qint64(64000000));
    }

    // Lines written from a hand-made import dataset: dotting, trimming,
    // absolute values, empty as zero; codes out of the list and their groups.
    void textoDaReceita()
    {
        Ambiente a;
        // Builds the import and not-imported datasets from scratch with their field definitions,
        // so the text step can be driven without running the statement steps.
        const geracao::ArquivosDaParte arquivos = geracao::arquivosReceita(a.pastaDados());
        arquivos.recriar(geracao::camposImportarReceita(), geracao::camposReceitaNaoImportada());
        ds::Table importar;
        ds::packet::load(importar, arquivos.importar());
        // Every row gets VALOR2 = 10.0; only the code, the description, VALOR1 and VALOR3 vary.
        const auto linha = [&](const char *codigo, const char *descricao, QVariant v1, QVariant v3) {
            importar.appendRow({{QStringLiteral("PREFIXO"), QStringLiteral("V")},
                                {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                                {QStringLiteral("PLANILHA"), QStringLiteral("1")},
                                {QStringLiteral("CODIGO"), QString::fromUtf8(codigo)},
                                {QStringLiteral("DESCRICAO"), QString::fromUtf8(descricao)},
                                {QStringLiteral("VALOR1"), v1},
                                {QStringLiteral("VALOR2"), 10.0},
                                {QStringLiteral("VALOR3"), v3}});
        };
        // Covers a negative amount, padding to trim, a 10-character code, a NULL VALOR3, and codes
        // starting with 42, 49, 47 and 43 to check their groups.
        linha("41112500000", " Imposto Territorial   ", -1500.5, 3.0);
        linha("4111250000", "Dez dígitos", 7.0, QVariant());
        linha("42999999999", "Capital fora da lista", 1.0, 1.0);
        linha("49999999999", "Dedução fora da lista", 1.0, 1.0);
        linha("47999999999", "Intra fora da lista", 1.0, 1.0);
        linha("43999999999", "Outro grupo fora da lista", 1.0, 1.0);
        // Saved before the text step runs.
        ds::packet::save(importar, arquivos.importar());

        // The context is wired by hand: data folder, an output file freshly recreated, and the
        // code list loaded from the tabdef folder through QrAux1.
        geracao::ContextoGeracao ctx(*a.dm, a.acompanhamento, a.mensagens);
        ctx.pastaDados = a.pastaDados();
        geracao::ArquivoImportacao arquivo(a.saida());
        arquivo.recriar();
        ctx.arquivo = &arquivo;
        geracao::ListaCodigos lista(a.dm->QrAux1);
        QVERIFY(lista.carregar(QDir(a.pastaTabdef()).filePath(geracao::ARQ_LISTA_RECEITA)));
        a.sql(QStringLiteral("UPDATE CADCLI SET MEXER = MEXER")); // the connection stays usable
        // Yes, so the list of codes not imported is shown.
        a.mensagens.answer(ui::Button::Yes);
        geracao::receita::gerarTexto(ctx, lista);

        const QList<QStringList> linhas = linhasDoArquivo(a.saida());
        // All six rows are written, including those outside the list.
        QCOMPARE(linhas.size(), 6);
        // Ordered by code: the 10-character code comes first.
        QCOMPARE(linhas.at(0).join(QLatin1Char(';')), QStringLiteral("V;1;1;4111250000;Dez dígitos;7,00;10,00;0,00"));
        // -1500.5 is written as 1500,50, the description is trimmed, the 11-digit code is dotted
        // in pairs after its first digit, and the NULL VALOR3 is written as 0,00.
        QCOMPARE(linhas.at(1).join(QLatin1Char(';')),
                 QStringLiteral("V;1;1;4.11.12.50.00.00;Imposto Territorial;1500,50;10,00;3,00"));

        // The caption's leading space is part of the expected text.
        QCOMPARE(a.mensagens.last().caption, QStringLiteral(" Aviso"));
        QCOMPARE(a.mensagens.last().icon, ui::Icon::Question);
        QCOMPARE(a.mensagens.last().text,
                 QStringLiteral("Existem Receitas Que Não Serão Importadas Automaticamente!\rEssas Receitas "
                                "Terão Que Ser Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório "
                                "Com Essas Receitas e Seus Respectivos Valores?"));
        // One list was shown, titled with the year's forecast, its realized amounts and the next
        // year's budget.
        QCOMPARE(a.acompanhamento.listasMostradas.size(), 1);
        QCOMPARE(a.acompanhamento.titulosMostrados.constFirst(),
                 (QStringList{QStringLiteral("Previsão Atualizada 2017"), QStringLiteral("Receitas Realizadas 2017"),
                              QStringLiteral("Receitas Orçadas 2018")}));
        // Maps each code of the saved list to "GRUPO|NOME_GRUPO".
        ds::Table lista2;
        ds::packet::load(lista2, arquivos.naoImportadas());
        QHash<QString, QString> grupos;
        for (int i = 0; i < lista2.rowCount(); ++i)
            grupos[lista2.text(i, QStringLiteral("CODIGO"))] = lista2.text(i, QStringLiteral("GRUPO"))
                                                               + QLatin1Char('|') + lista2.text(i, QStringLiteral("NOME_GRUPO"));
        QCOMPARE(grupos.value(QStringLiteral("42999999999")), QStringLiteral("2|RECEITA DE CAPITAL"));
        QCOMPARE(grupos.value(QStringLiteral("49999999999")), QStringLiteral("9|DEDUÇÕES DA RECEITA CORRENTE"));
        QCOMPARE(grupos.value(QStringLiteral("47999999999")), QStringLiteral("7|RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS"));
        // A code starting with 43 gets neither a group nor a group name, hence "|".
        QCOMPARE(grupos.value(QStringLiteral("43999999999")), QStringLiteral("|"));
        QCOMPARE(grupos.value(QStringLiteral("41112500000")), QStringLiteral("1|RECEITAS CORRENTES"));
    }

    // Answered No, the list is saved but not shown.
    void listaNaoMostradaComNao()
    {
        Ambiente a;
        // Answered No: the list must not be shown.
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        QVERIFY(a.acompanhamento.listasMostradas.isEmpty());
        ds::Table lista;
        // The list is still saved; on the sample it holds a single code.
        ds::packet::load(lista, QDir(a.pastaDados()).filePath(geracao::ARQ_REC_NAO_CSV));
        QCOMPARE(lista.rowCount(), 1);
        QCOMPARE(lista.text(0, QStringLiteral("CODIGO")), QStringLiteral("41699010000"));
    }

    // Validations stop the run before anything is written.
    void validacoes_data()
    {
        QTest::addColumn<QString>("referencia");
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QString>("mensagem");
        // Text of the 6th reference item, so these runs fail only on the field under test.
        const QString sexto = geracao::itensReferencia().at(5);
        // The placeholder item of the reference list counts as no bimester chosen.
        QTest::newRow("sem bimestre") << " <Escolha o Mês>" << "" << "" << "2017" << "Escolha o Bimestre de Referência !";
        QTest::newRow("exercício 2016") << sexto << "" << "" << "2016" << "Não Disponivel para o Exercício 2016 !";
        QTest::newRow("exercício 2018") << sexto << "" << "" << "2018" << "Não Disponivel para o Exercício 2018 !";
        QTest::newRow("pasta inexistente") << sexto << "/nao/existe/" << "" << "2017" << "Escolha um Diretório Válido para Salvar o Arquivo !";
        // A company that is not a number is refused with this message before any query runs.
        QTest::newRow("empresa que não é número") << sexto << "" << "1) OR (1=1" << "2017"
            << "Entidade Contábil inválida: \"1) OR (1=1\".\rInforme somente o número da entidade, ou deixe em branco para todas.";
    }
    void validacoes()
    {
        QFETCH(QString, referencia);
        QFETCH(QString, pasta);
        QFETCH(QString, empresa);
        QFETCH(QString, ano);
        QFETCH(QString, mensagem);
        Ambiente a;
        if (ano != QLatin1String("2017")) {
            // The year is stored in CADCLI.MEXER; Tdm is destroyed and rebuilt so the new instance
            // starts from the changed year.
            a.dm->Conexao.execute(QStringLiteral("UPDATE CADCLI SET MEXER = :ANO"), {{QStringLiteral("ANO"), ano}});
            a.dm.reset();
            a.dm = std::make_unique<Tdm>();
        }
        geracao::Escolhas e = a.escolhas(6, true, false, empresa);
        e.referencia = referencia;
        // An empty folder keeps the output path escolhas gave.
        if (!pasta.isEmpty())
            e.caminho = pasta + QStringLiteral("siope.csv");
        QCOMPARE(a.gerar(e), Resultado::Interrompido);
        // Exactly one message; a failed validation writes neither the output nor the settings INI,
        // and moves the focus once.
        QCOMPARE(a.mensagens.texts(), QStringList{mensagem});
        QCOMPARE(a.mensagens.last().caption, QStringLiteral("Atenção"));
        QVERIFY(!QFile::exists(e.caminho));
        QVERIFY(!QFile::exists(QDir(a.pastaDados()).filePath(QStringLiteral("SIOPETAVU.INI"))));
        QCOMPARE(a.acompanhamento.focos.size(), 1);
        QVERIFY(!a.geracao->emExecucao());
    }

    // Without the revenue code list nothing is generated, whatever is exported.
    void listaDeCodigosAusente()
    {
        Ambiente a;
        // The tabdef list is removed, and both export boxes are left unchecked.
        QVERIFY(QFile::remove(QDir(a.pastaTabdef()).filePath(geracao::ARQ_LISTA_RECEITA)));
        QCOMPARE(a.gerar(a.escolhas(6, false, false)), Resultado::Interrompido);
        // Without the list, this message comes even though nothing is to be exported.
        QCOMPARE(a.mensagens.texts(),
                 QStringList{QStringLiteral("Arquivo de Parametro Não Encontrado!\r\nFaça uma Atualização do "
                                            "Módulo \"Arquivos Auxiliares (Tabdef)\"")});
        QVERIFY(!a.mensagens.last().ownedByWindow);
        QVERIFY(!QFile::exists(a.saida()));
    }

    // Both boxes unchecked: the file is recreated empty, nothing exported.
    void nadaExportado()
    {
        Ambiente a;
        // Starts from an output file with old content to check that it is truncated.
        QFile antigo(a.saida());
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("V;1;1;4.11.12.01.00.00;Antiga;1,00;2,00;3,00\r\n");
        antigo.close();
        QCOMPARE(a.gerar(a.escolhas(6, false, false)), Resultado::NadaExportado);
        QCOMPARE(a.mensagens.texts(), QStringList{QStringLiteral("Nenhum Arquivo para Ser Exportado....!")});
        // The old file is left at zero bytes.
        QCOMPARE(QFileInfo(a.saida()).size(), qint64(0));
    }

    // A revenue or deduction ficha without SIOPE code ends the run; the next
    // year is checked in the 6th bimester only.
    void semRelacionamento_data()
    {
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<bool>("seguinte");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("mensagem");
        // Clears the SIOPE code of revenue ficha 2.
        const QString receita = QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 2");
        // Clears the SIOPE code of deduction ficha 32.
        const QString deducao = QStringLiteral("UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL WHERE FICHA = 32");
        QTest::newRow("receita") << 1 << false << receita
            << "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual.";
        QTest::newRow("dedução") << 1 << false << deducao
            << "Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do Exercicio Atual.";
        // The revenue is told first: the deduction waits for the next run.
        QTest::newRow("receita e dedução") << 1 << false
            << QStringLiteral("EXECUTE BLOCK AS BEGIN ") + deducao + QStringLiteral("; ") + receita
                   + QStringLiteral("; END")
            << "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual.";
        QTest::newRow("receita do exercício seguinte") << 6 << true << receita
            << "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Seguinte.";
        QTest::newRow("dedução do exercício seguinte") << 6 << true << deducao
            << "Existem Registros sem Relacionamento na Receita de Dedução Adm Direta do Exercicio Seguinte.";
        // Bimester 5 does not check the next year, so the broken next-year ficha lets the run
        // succeed; an empty message marks that case.
        QTest::newRow("exercício seguinte fora do 6º bimestre") << 5 << true << receita << "";
    }
    void semRelacionamento()
    {
        QFETCH(int, bimestre);
        QFETCH(bool, seguinte);
        QFETCH(QString, comando);
        QFETCH(QString, mensagem);
        Ambiente a;
        // The next-year rows alter the next-year database through sqlSeguinte, the others alter
        // the current year's.
        if (seguinte)
            a.sqlSeguinte(comando);
        else
            a.sql(comando);
        a.mensagens.answer(ui::Button::No);
        // The editor opens once the run has ended (its message shown, its
        // reservations and lock released): what is saved there is saved.
        bool emExecucao = true;
        QStringList mensagensAoAbrir;
        // The hook records, at the moment the editor opens, whether the run is still going and
        // which messages were already shown.
        a.janelas.setUser([&](ui::FixWindow) {
            emExecucao = a.geracao->emExecucao();
            mensagensAoAbrir = a.mensagens.texts();
        });
        const Resultado r = a.gerar(a.escolhas(bimestre, true, false));
        if (mensagem.isEmpty()) {
            QCOMPARE(r, Resultado::Gerado);
            return;
        }
        QCOMPARE(r, Resultado::Interrompido);
        QVERIFY(!emExecucao);
        QCOMPARE(mensagensAoAbrir, QStringList{mensagem});
        QCOMPARE(a.mensagens.texts(), QStringList{mensagem});
        QCOMPARE(a.mensagens.last().icon, ui::Icon::Warning);
        // The editor of the kind opens on the year and the first ficha.
        const bool deducao = mensagem.contains(QStringLiteral("Dedução"));
        // Exactly one editor opens, the one for the kind named in the message.
        QCOMPARE(a.janelas.opened(), QList<ui::FixWindow>{deducao ? ui::FixWindow::RelacionarDeducao
                                                                  : ui::FixWindow::RelacionarReceita});
        // FixPlace holds whether the editor is for the next year and the first ficha without a
        // code, "2" or "32" as cleared above.
        QCOMPARE(a.janelas.place(0), (ui::FixPlace{seguinte, deducao ? QStringLiteral("32") : QStringLiteral("2")}));
        // No progress step started: the check happens before any statement is read.
        QVERIFY(a.acompanhamento.linhas.isEmpty());
        // A stopped run writes nothing: no import file, empty or partial.
        QVERIFY(!QFile::exists(a.saida()));
    }

    // No next-year database: its warning, then the run ends without more.
    void semBaseDoExercicioSeguinte()
    {
        Ambiente a;
        // Removes the next year's database file from the environment folder.
        QVERIFY(QFile::remove(a.dir + QStringLiteral("/ARQ2018/TAVU2018.FDB")));
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Interrompido);
        // Only the one warning box is shown.
        QCOMPARE(a.mensagens.boxes().size(), 1);
        QVERIFY(a.mensagens.last().text.startsWith(
            QStringLiteral("Não foi encontrado a Base de dados do Exercicio Seguinte (2018)")));
    }

    // The import text file taken away mid-run: the warning, the run stops,
    // no success is reported and the list of that pass is not saved.
    void arquivoNaoGravavel()
    {
        Ambiente a;
        // The pending file next to the output is replaced by a folder of the same name when the
        // text step starts, so writing to that path fails.
        const QString sendoGravado = QFileInfo(a.saida()).dir().filePath(QStringLiteral(".siope.csv.pending"));
        a.acompanhamento.aoIniciar = [&](const QString &titulo) {
            if (titulo == TEXTO) {
                QFile::remove(sendoGravado);
                QDir().mkpath(sendoGravado); // a folder where the file was
            }
        };
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Interrompido);
        QCOMPARE(a.mensagens.texts(), QStringList{NAO_GRAVOU});
        QCOMPARE(a.mensagens.last().icon, ui::Icon::Warning);
        // Neither the list of not-imported codes nor the output file is left behind.
        QVERIFY(!QFile::exists(QDir(a.pastaDados()).filePath(geracao::ARQ_REC_NAO_CSV)));
        QVERIFY(!QFile::exists(a.saida()));
        QVERIFY(!a.geracao->emExecucao());
    }

    // A second "Gerar Arquivos" while a run is going on is refused.
    void segundaExecucaoRecusada()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        // Starts as Gerado so a hook that never ran fails the check.
        Resultado segunda = Resultado::Gerado;
        // Calls btnGeraArqClick again from inside the first statement step, while the first run is
        // in progress.
        a.acompanhamento.aoIniciar = [&](const QString &titulo) {
            if (titulo == BALANCETE_2017)
                segunda = a.geracao->btnGeraArqClick(a.escolhas(6, true, false));
        };
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        // The inner call is refused and the outer run still finishes.
        QCOMPARE(segunda, Resultado::EmExecucao);
    }

    // While a 6th-bimester run reads, a save from elsewhere into the tables
    // it reads waits for its end, in the year's database and in the next
    // year's, which that run reads too: with no notice to keep waiting (a
    // window's save) it gives up, and once the run ended it goes through.
    void gravacaoEsperaOFimDaGeracao_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("base do exercício") << "ARQ2017/TAVU2017.FDB";
        QTest::newRow("base do exercício seguinte") << "ARQ2018/TAVU2018.FDB";
    }
    void gravacaoEsperaOFimDaGeracao()
    {
        QFETCH(QString, base);
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        fb::Connection outra;
        // A second, independent connection to the chosen database, opened with the suite's
        // parameters.
        outra.open(testsupport::parametrosSuite(a.dir + u'/' + base));
        const QString gravar = QStringLiteral("UPDATE RECDIS SET PREVISAO = PREVISAO + 1 WHERE FICHA = 1");
        QString durante;
        // Tries the write once, at the start of the current year's statement, and keeps either
        // "gravou" or the engine's error message.
        a.acompanhamento.aoIniciar = [&](const QString &titulo) {
            if (titulo != BALANCETE_2017)
                return;
            try {
                outra.execute(gravar);
                durante = QStringLiteral("gravou");
            } catch (const fb::EngineError &e) {
                durante = e.message();
            }
        };
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        // The write during the run must fail with a lock error instead of waiting or succeeding.
        QVERIFY2(durante.contains(QStringLiteral("lock")), qPrintable(durante));
        // After the run the same update goes through and touches one row.
        QCOMPARE(outra.execute(gravar), 1);
    }

    // The run's choices are remembered for the window, in the suite's INI
    // form: KEY=value, CR LF, Windows-1252; other sections are kept.
    void configuracaoGravada_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QByteArray>("depois"); // without the CAMINHO line

        // The expected section, written in Windows-1252 bytes with CR LF line ends.
        const QByteArray siope = "[SIOPE]\r\nEMPRESA=2\r\nNOME=Fundo Municipal de Educa\xe7\xe3o\r\n"
                                 "REFERENCIA=12 - Dezembro\r\n";
        QTest::newRow("arquivo novo") << QByteArray() << siope;
        // An old file with LF line ends and spaces around '=' is rewritten as KEY=value CR LF; its
        // SIOPE keys are replaced and the [OUTRA] section is kept, after the blank lines shown.
        QTest::newRow("arquivo anterior com LF e espaços")
            << QByteArray("[SIOPE]\nEMPRESA = 1\nCAMINHO = c:\\antigo.csv\n\n[OUTRA]\nX=1\n")
            << QByteArray("[SIOPE]\r\nEMPRESA=2\r\nNOME=Fundo Municipal de Educa\xe7\xe3o\r\n"
                          "REFERENCIA=12 - Dezembro\r\n\r\n\r\n[OUTRA]\r\nX=1\r\n");
    }

    void configuracaoGravada()
    {
        QFETCH(QByteArray, antes);
        QFETCH(QByteArray, depois);
        Ambiente a;
        const QString arquivo = QDir(a.pastaDados()).filePath(QStringLiteral("SIOPETAVU.INI"));
        // With an empty "antes" no INI exists before the run.
        if (!antes.isEmpty()) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(antes);
        }
        a.mensagens.answer(ui::Button::No);
        // Company 2 with a name containing accents, to exercise the Windows-1252 output.
        geracao::Escolhas e = a.escolhas(1, true, false, QStringLiteral("2"));
        e.nomeEmpresa = QStringLiteral("Fundo Municipal de Educação");
        QCOMPARE(a.gerar(e), Resultado::Gerado);
        // The saved path is read back as the run's output path.
        QCOMPARE(geracao::lerCaminhoSalvo(a.pastaDados()), a.saida());
        QFile ini(arquivo);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QByteArray conteudo = ini.readAll();
        // The CAMINHO line depends on where the environment puts its output, so it is checked on
        // its own and removed before the byte comparison.
        const QByteArray caminho = "CAMINHO=" + QFile::encodeName(a.saida()) + "\r\n";
        QVERIFY(conteudo.contains(caminho));
        conteudo.replace(caminho, "");
        QCOMPARE(conteudo, depois);
    }
};

// Test entry point with no GUI application.
QTEST_GUILESS_MAIN(TestReceita)
#include "tst_generation_receita.moc"
