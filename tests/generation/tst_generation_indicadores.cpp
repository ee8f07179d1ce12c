// SIOPE's legal indicators worked out from kept runs: hand-made runs of both
// rule periods (each indicator's expected value worked out here from the
// lines), a case below each minimum, the 6th bimester (committed) against
// the 5th (liquidated), the sample's 6th bimester, and the rule file.
#include "AmbienteGeracao.h"
#include "GeracaoManual.h"
#include "generation/Indicadores.h"
#include "generation/IndicadoresTabelas.h"
#include "generation/VerificacoesEnvio.h"
#include "support/TempFolder.h"

#include <QTest>
#include <cmath>

using manual::reais;
using Situacao = geracao::Situacao;

namespace
{

// The percentage as the program must show it, worked out here in floating
// point: n / d * 100 rounded half away from zero to two decimals.
QString pct(qint64 n, qint64 d)
{
    const long long c = std::llround(static_cast<long double>(n) * 10000.0L / d);
    const long long a = std::llabs(c);
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u',' +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0')) + QStringLiteral(" %");
}

// The amounts of a hand-made run (reais); each variant changes a few.
struct Valores {
    qint64 proprioEF = 1'200'000; // committed, line 7
    qint64 proprioEI = 300'000;   // committed, line 712
    qint64 merenda = 50'000;      // committed, line 21 (school meals: not MDE)
    qint64 fm = 1'000'000;        // FUNDEB FM, committed
    qint64 fo = 400'000;          // FUNDEB FO, committed
    qint64 salario = 150'000;     // education salary, line 771
};

// Liquidated is three quarters of committed, paid half.
qint64 liquidada(qint64 empenhada)
{
    return empenhada * 3 / 4;
}

const qint64 IMPOSTOS = 1'000'000 + 500'000 + 100'000; // IPTU, ISS, overdue IPTU
const qint64 TRANSFERENCIAS = 3'000'000 + 2'000'000;   // FPM, ICMS
const qint64 BASE = IMPOSTOS + TRANSFERENCIAS;
const qint64 CONTRIBUICAO = 600'000 + 400'000;      // deductions of FPM and ICMS
const qint64 FUNDEB = 1'500'000 + 10'000;           // transfers and income
const qint64 SALARIO_RECEITA = 200'000;

manual::Geracao geracaoManual(int bimestre, const Valores &v, const QString &execucao)
{
    manual::Geracao g(bimestre, execucao);
    g.receita(QStringLiteral("41112010000"), reais(1'000'000), reais(1'000'000))
        .receita(QStringLiteral("41113050000"), reais(500'000), reais(500'000))
        .receita(QStringLiteral("41931110000"), reais(100'000), reais(100'000))
        .receita(QStringLiteral("41721010200"), reais(3'000'000), reais(3'000'000))
        .receita(QStringLiteral("41722010100"), reais(2'000'000), reais(2'000'000))
        // SUS and the school-meals programme are not part of any base.
        .receita(QStringLiteral("41721330000"), reais(800'000), reais(800'000))
        .receita(QStringLiteral("41721350200"), reais(90'000), reais(90'000))
        .receita(QStringLiteral("41721350100"), reais(200'000), reais(200'000))
        .receita(QStringLiteral("41724010000"), reais(1'500'000), reais(1'500'000))
        .receita(QStringLiteral("41325010502"), reais(10'000), reais(10'000))
        .receita(QStringLiteral("49510210102"), reais(600'000), reais(600'000))
        .receita(QStringLiteral("49510220101"), reais(400'000), reais(400'000));
    auto despesa = [&g](const char *linha, const char *codigo, const char *tipo, qint64 emp) {
        g.despesa(QString::fromLatin1(linha), QString::fromLatin1(codigo),
                  QString::fromLatin1(tipo), reais(emp * 2), reais(emp), reais(liquidada(emp)),
                  reais(emp / 2));
    };
    despesa("7", "331901100", "EF", v.proprioEF);
    despesa("712", "331901100", "EI", v.proprioEI);
    despesa("21", "333903000", "NV", v.merenda);
    despesa("32", "331901100", "FM", v.fm);
    despesa("32", "333903000", "FO", v.fo);
    despesa("771", "333903900", "", v.salario);
    return g;
}

struct Esperado {
    QString valor;
    Situacao situacao;
};

// Each indicator worked out from the lines by the period's rules.
QMap<QString, Esperado> esperados(int ano, int bimestre, const Valores &v)
{
    auto col = [bimestre](qint64 emp) { return bimestre == 6 ? emp : liquidada(emp); };
    const qint64 proprio = col(v.proprioEF) + col(v.proprioEI); // school meals left out
    const qint64 fm = col(v.fm), fo = col(v.fo), fundebGasto = fm + fo;
    auto situacao = [bimestre](bool atende) {
        return bimestre < 6 ? Situacao::Parcial : atende ? Situacao::Atende : Situacao::NaoAtende;
    };
    QMap<QString, Esperado> e;
    qint64 mde = 0;
    int minimoFundeb = 0, maximoOutras = 0, maximoSobra = 0;
    if (ano <= 2020) {
        // FUNDEB spending enters; the FUNDEB receipts beyond the contribution leave.
        mde = proprio + fundebGasto - std::max<qint64>(0, FUNDEB - CONTRIBUICAO);
        minimoFundeb = 60, maximoOutras = 40, maximoSobra = 5;
    } else {
        // The contribution enters; what is left unspent beyond 10 % leaves.
        const qint64 sobra = FUNDEB - fundebGasto;
        const qint64 dezPorCento = FUNDEB / 10; // whole reais here
        mde = proprio + CONTRIBUICAO - std::max<qint64>(0, sobra - dezPorCento);
        minimoFundeb = 70, maximoOutras = 30, maximoSobra = 10;
        e.insert(QStringLiteral("1.5"), {QStringLiteral("-"), Situacao::NaoCalculado});
        e.insert(QStringLiteral("1.6"), {QStringLiteral("-"), Situacao::NaoCalculado});
    }
    e.insert(QStringLiteral("1.1"), {pct(mde, BASE), situacao(mde * 100 >= 25 * BASE)});
    e.insert(QStringLiteral("1.2"),
             {pct(fm, FUNDEB), situacao(fm * 100 >= minimoFundeb * FUNDEB)});
    e.insert(QStringLiteral("1.3"),
             {pct(fo, FUNDEB), situacao(fo * 100 <= maximoOutras * FUNDEB)});
    e.insert(QStringLiteral("1.4"), {pct(FUNDEB - fundebGasto, FUNDEB),
                                     situacao((FUNDEB - fundebGasto) * 100 <= maximoSobra * FUNDEB)});
    e.insert(QStringLiteral("SE"), {pct(col(v.salario), SALARIO_RECEITA), Situacao::SemLimite});
    return e;
}

QMap<QString, Esperado> obtidos(const geracao::ResultadoIndicadores &r)
{
    QMap<QString, Esperado> o;
    for (const geracao::IndicadorCalculado &i : r.indicadores)
        o.insert(i.regra.codigo, {i.valorTexto(), i.situacao});
    return o;
}

bool operator==(const Esperado &a, const Esperado &b)
{
    return a.valor == b.valor && a.situacao == b.situacao;
}

} // namespace

Q_DECLARE_METATYPE(Valores)

namespace QTest
{
template <> char *toString(const QMap<QString, Esperado> &m)
{
    QStringList l;
    for (auto i = m.cbegin(); i != m.cend(); ++i)
        l << i.key() + u'=' + i->valor + u'/' + QString::number(int(i->situacao));
    return qstrdup(l.join(QStringLiteral("; ")).toUtf8().constData());
}
} // namespace QTest

class TstIndicadores : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase()
    {
        m_regras = geracao::lerRegrasIndicadores(geracao::arquivoRegrasIndicadores({}));
    }

    // Every indicator of both periods, from a run kept in the history, for
    // the 6th bimester (committed) and the 5th (liquidated), with cases
    // below each minimum and beyond each maximum.
    void indicadoresDeUmaGeracao_data()
    {
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<Valores>("valores");
        const Valores normal;
        Valores mdeBaixo; // own spending too small for 25 %
        mdeBaixo.proprioEF = 100'000;
        Valores fundebBaixo; // FM under 60 % (and under 70 %)
        fundebBaixo.fm = 800'000;
        Valores fundebParado; // most of FUNDEB unspent: 1.4 fails, and the 10 % rule bites
        fundebParado.fm = 600'000;
        fundebParado.fo = 100'000;
        for (int ano : {2017, 2021}) {
            const QString a = QString::number(ano);
            for (int bimestre : {5, 6})
                QTest::addRow("%s, %dº bimestre", qPrintable(a), bimestre)
                    << ano << bimestre << normal;
            QTest::addRow("%s, MDE abaixo de 25 %%", qPrintable(a)) << ano << 6 << mdeBaixo;
            QTest::addRow("%s, FUNDEB abaixo do mínimo", qPrintable(a)) << ano << 6 << fundebBaixo;
            QTest::addRow("%s, FUNDEB não aplicado", qPrintable(a)) << ano << 6 << fundebParado;
        }
    }
    void indicadoresDeUmaGeracao()
    {
        QFETCH(int, ano);
        QFETCH(int, bimestre);
        QFETCH(Valores, valores);
        testsupport::TempFolder pasta;
        // An older run of the same bimester with other amounts: only the latest counts.
        Valores antiga = valores;
        antiga.proprioEF = 1;
        geracaoManual(bimestre, antiga, QStringLiteral("20170101-000000-000")).gravar(pasta.path());
        // A line whose code SIOPE will not import leaves its amount out of every term.
        geracaoManual(bimestre, valores, QStringLiteral("20170102-000000-000"))
            .despesa(QStringLiteral("7"), QStringLiteral("333903200"), QStringLiteral("EF"),
                     reais(9'000'000), reais(9'000'000), reais(9'000'000), reais(9'000'000))
            .naoImportada(QStringLiteral("333903200"))
            .gravar(pasta.path());

        const geracao::ResultadoIndicadores r =
            geracao::indicadoresDoBimestre(pasta.path(), QString(), ano, bimestre);
        QCOMPARE(obtidos(r), esperados(ano, bimestre, valores));
        QCOMPARE(r.geracaoDespesas->id.execucao, QStringLiteral("20170102-000000-000"));
        // Every figure traced to lines: the revenue base is the five lines
        // of taxes and transfers, SUS and the programmes left out.
        QCOMPARE(r.termo(QStringLiteral("IMPOSTOS"))->linhas.size(), 3);
        QCOMPARE(r.termo(QStringLiteral("TRANSFERENCIAS"))->total, reais(TRANSFERENCIAS));
        QCOMPARE(r.termo(QStringLiteral("CONTRIBUICAO_FUNDEB"))->total, reais(CONTRIBUICAO));
        // The school-meals line enters no term, and says so.
        QCOMPARE(r.despesasForaDosTermos.size(), 1);
        QCOMPARE(r.despesasForaDosTermos.first().planilha, QStringLiteral("21"));
        QCOMPARE(r.naoImportadas.size(), 1);
        QCOMPARE(r.naoImportadas.first().codigo, QStringLiteral("333903200"));
    }

    // The same lines, well above every minimum in the 5th bimester's
    // liquidated amounts, read as committed in the 6th: the 6th takes VALOR2.
    void sextoEmpenhadaQuintoLiquidada()
    {
        testsupport::TempFolder pasta;
        Valores v;
        geracaoManual(5, v, QStringLiteral("20171101-000000-000")).gravar(pasta.path());
        geracaoManual(6, v, QStringLiteral("20180110-000000-000")).gravar(pasta.path());
        const auto quinto = geracao::indicadoresDoBimestre(pasta.path(), {}, 2017, 5);
        const auto sexto = geracao::indicadoresDoBimestre(pasta.path(), {}, 2017, 6);
        const qint64 empenhada = reais(v.proprioEF + v.proprioEI);
        QCOMPARE(sexto.termo(QStringLiteral("DESPESA_MDE_PROPRIA"))->total, empenhada);
        QCOMPARE(quinto.termo(QStringLiteral("DESPESA_MDE_PROPRIA"))->total,
                 reais(liquidada(v.proprioEF) + liquidada(v.proprioEI)));
        QCOMPARE(quinto.indicadores.first().situacaoTexto(),
                 QStringLiteral("parcial até o 5º bimestre"));
        QCOMPARE(sexto.indicadores.first().situacaoTexto(), QStringLiteral("atende"));
        QVERIFY(sexto.titulo().endsWith(QStringLiteral("(despesa empenhada)")));
        QVERIFY(quinto.titulo().endsWith(QStringLiteral("(despesa liquidada)")));
    }

    // Percentages rounded half away from zero only when shown; the limit
    // compared exactly (24,995 % shows 25,00 % and still fails 25 %).
    void arredondamento_data()
    {
        QTest::addColumn<qint64>("numerador");
        QTest::addColumn<qint64>("denominador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("atinge25");
        QTest::newRow("um oitavo") << qint64(1) << qint64(8) << QStringLiteral("12,50 %") << false;
        QTest::newRow("meio centésimo para cima") << qint64(1) << qint64(160) << QStringLiteral("0,63 %") << false;
        QTest::newRow("negativo, para longe do zero") << qint64(-1) << qint64(160) << QStringLiteral("-0,63 %") << false;
        QTest::newRow("dois terços") << qint64(2) << qint64(3) << QStringLiteral("66,67 %") << true;
        QTest::newRow("24,995 % não é 25 %") << qint64(4999) << qint64(20000) << QStringLiteral("25,00 %") << false;
        QTest::newRow("25 % exatos") << qint64(2'500'000'000'00) << qint64(10'000'000'000'00) << QStringLiteral("25,00 %") << true;
    }
    void arredondamento()
    {
        QFETCH(qint64, numerador);
        QFETCH(qint64, denominador);
        QFETCH(QString, texto);
        QFETCH(bool, atinge25);
        const geracao::Razao r{numerador, denominador};
        QCOMPARE(r.percentual(), texto);
        QCOMPARE(r.peloMenos(2500), atinge25);
    }

    // A year outside every period says so instead of guessing; the file of
    // the installation's TABDEF replaces the program's.
    void regrasPorExercicio()
    {
        QVERIFY(m_regras.doAno(2017));
        QVERIFY(m_regras.doAno(2021));
        QVERIFY(m_regras.doAno(2017)->nome != m_regras.doAno(2021)->nome);
        QVERIFY(!m_regras.doAno(2006));
        QVERIFY(!m_regras.doAno(2026));

        testsupport::TempFolder pasta;
        geracaoManual(6, Valores(), QStringLiteral("20180110-000000-000")).gravar(pasta.path());
        try {
            geracao::indicadoresDoBimestre(pasta.path(), {}, 2026, 6);
            QFAIL("calculou sem regras");
        } catch (const geracao::ErroIndicadores &e) {
            QCOMPARE(e.motivo(), geracao::ErroIndicadores::Motivo::SemRegras);
            QVERIFY(e.mensagem().startsWith(
                QStringLiteral("Não há regras dos indicadores para o exercício 2026")));
        }
        try {
            geracao::indicadoresDoBimestre(pasta.path(), {}, 2017, 3);
            QFAIL("calculou sem geração");
        } catch (const geracao::ErroIndicadores &e) {
            QCOMPARE(e.motivo(), geracao::ErroIndicadores::Motivo::SemGeracao);
        }

        // The installation's file: MDE minimum 30 % for 2017.
        QFile embutido(geracao::arquivoRegrasIndicadores({}));
        QVERIFY(embutido.open(QIODevice::ReadOnly));
        QByteArray proprio = embutido.readAll();
        const qsizetype i = proprio.indexOf("\"minimo\": 25");
        QVERIFY(i > 0);
        proprio.replace(i, 12, "\"minimo\": 30");
        const QString tabdef = pasta.path() + QStringLiteral("/TABDEF/");
        QDir().mkpath(tabdef);
        os::writeFile(tabdef + geracao::ARQ_REGRAS_INDICADORES, proprio);
        const auto r = geracao::indicadoresDoBimestre(pasta.path(), tabdef, 2017, 6);
        QCOMPARE(r.arquivoRegras, tabdef + geracao::ARQ_REGRAS_INDICADORES);
        QCOMPARE(r.indicadores.first().limiteTexto(), QStringLiteral("mínimo 30,00 %"));

        // A broken file names itself and the fault.
        os::writeFile(tabdef + geracao::ARQ_REGRAS_INDICADORES,
                      QByteArray(proprio).replace("\"termo\": \"IMPOSTOS\"", "\"termo\": \"IMPOSTO\""));
        try {
            geracao::indicadoresDoBimestre(pasta.path(), tabdef, 2017, 6);
            QFAIL("aceitou um termo desconhecido");
        } catch (const geracao::ErroRegras &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("termo desconhecido: IMPOSTO")),
                     qPrintable(e.mensagem()));
        }
    }

    // The sample's 6th bimester: the terms as the sample's fichas give them
    // (committed = the year's appropriation of each ficha, README of sample/).
    void amostraSextoBimestre()
    {
        AmbienteGeracao<> a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, true)), geracao::GeracaoBimestral::Resultado::Gerado);
        const auto r = geracao::indicadoresDoBimestre(a.pastaDados(), a.pastaTabdef(), 2017, 6);

        const qint64 impostos = 2'400'000 + 600'000 + 360'000 + 1'800'000 + 240'000;
        const qint64 transferencias = 9'720'000 + 120'000 + 7'200'000 + 1'440'000 + 48'000;
        const qint64 contribuicao = 1'920'000 + 24'000 + 1'440'000 + 288'000 + 9'600;
        const qint64 fundeb = 6'000'000 + 24'000;
        // Fichas 101-112, 116-119 (117 with its extra commitment of 12.000,00);
        // 113 (school meals), 114 (no line), 115 and 120 (not importable) left out.
        const qint64 proprio = 4'800'000 + 960'000 + 480'000 + 240'000 + 1'440'000 + 960'000 +
                               144'000 + 48'000 + 480'000 + 240'000 + 192'000 + 720'000 +
                               1'200'000 + 252'000 + 960'000 + 48'000;
        const qint64 fm = 3'600'000 + 720'000 + 960'000 + 720'000 + 240'000 + 96'000;
        const qint64 fo = 480'000 + 96'000 + 48'000 + 144'000 + 192'000;
        QCOMPARE(r.termo(QStringLiteral("IMPOSTOS"))->total, reais(impostos));
        QCOMPARE(r.termo(QStringLiteral("TRANSFERENCIAS"))->total, reais(transferencias));
        QCOMPARE(r.termo(QStringLiteral("CONTRIBUICAO_FUNDEB"))->total, reais(contribuicao));
        QCOMPARE(r.termo(QStringLiteral("DESPESA_MDE_PROPRIA"))->total, reais(proprio));
        QCOMPARE(r.termo(QStringLiteral("FUNDEB_REMUNERACAO"))->total, reais(fm));
        QCOMPARE(r.termo(QStringLiteral("FUNDEB_OUTRAS"))->total, reais(fo));
        const qint64 mde = proprio + fm + fo - (fundeb - contribuicao);
        QCOMPARE(r.indicadores.at(0).valorTexto(), pct(mde, impostos + transferencias));
        QCOMPARE(r.indicadores.at(1).valorTexto(), pct(fm, fundeb));
        QCOMPARE(r.indicadores.at(3).valorTexto(), pct(fundeb - fm - fo, fundeb));
        // The tables trace every term to its lines.
        const ds::Table linhas = geracao::indicadores::tabelaLinhas(r);
        int doImposto = 0;
        for (int i = 0; i < linhas.rowCount(); ++i)
            doImposto += linhas.text(i, geracao::indicadores::TERMO) == QLatin1String("IMPOSTOS");
        QCOMPARE(doImposto, 5);
    }

    // SIOPE's consistency checks on hand-made runs: a line paid above what
    // was liquidated, liquidated above committed, committed above the
    // appropriation, a missing previous bimester, codes out of the list, a
    // cumulative amount that fell, and the deadline; each names its line.
    void verificacoesAntesDoEnvio()
    {
        testsupport::TempFolder pasta;
        Valores v;
        geracaoManual(1, v, QStringLiteral("20170301-000000-000")).gravar(pasta.path());
        // No 2nd bimester. The 3rd plants the faults.
        manual::Geracao terceiro = geracaoManual(3, v, QStringLiteral("20170701-000000-000"));
        terceiro.despesa(QStringLiteral("9"), QStringLiteral("333903900"), QStringLiteral("EF"),
                         reais(100), reais(100), reais(80), reais(90)) // paid > liquidated
            .despesa(QStringLiteral("189"), QStringLiteral("333903000"), QStringLiteral("NV"),
                     reais(100), reais(50), reais(60), reais(10)) // liquidated > committed
            .despesa(QStringLiteral("298"), QStringLiteral("331901100"), QStringLiteral("EF"),
                     reais(100), reais(120), reais(100), reais(100)) // committed > appropriation
            .naoImportada(QStringLiteral("333909300"))
            .naoImportada(QStringLiteral("339999999"));
        terceiro.gravar(pasta.path());

        auto textos = [](const QList<geracao::AvisoEnvio> &avisos) {
            QStringList t;
            for (const geracao::AvisoEnvio &a : avisos)
                t << a.linha + QStringLiteral(": ") + a.texto.section(QLatin1Char(':'), 0, 0);
            return t;
        };
        const QList<geracao::AvisoEnvio> avisos = geracao::verificarEnvioDoBimestre(
            pasta.path(), 2017, 3, {}, QDate(2017, 7, 20));
        QCOMPARE(textos(avisos),
                 (QStringList{
                     QStringLiteral("Despesa, linha 9, código 333903900, tipo EF: pago 90,00 maior que o liquidado 80,00"),
                     QStringLiteral("Despesa, linha 189, código 333903000, tipo NV: liquidado 60,00 maior que o empenhado 50,00"),
                     QStringLiteral("Despesa, linha 298, código 331901100, tipo EF: empenhado 120,00 acima da dotação atualizada 100,00"),
                     QStringLiteral("2º bimestre: o 2º bimestre não tem geração guardada no histórico"),
                     QStringLiteral("Códigos de despesa: 2 código(s) de despesa fora da lista do SIOPE do exercício"),
                     QStringLiteral("Prazo de envio do 3º bimestre: o SIOPE espera o 3º bimestre até 30/07/2017"),
                 }));
        QVERIFY(avisos.last().texto.endsWith(QStringLiteral("faltam 10 dia(s).")));
        QCOMPARE(avisos.first().codigo, QStringLiteral("333903900"));

        // The 4th bimester with less committed in FUNDEB FM than the 3rd.
        Valores menos = v;
        menos.fm = 900'000;
        geracaoManual(4, menos, QStringLiteral("20170901-000000-000")).gravar(pasta.path());
        const QList<geracao::AvisoEnvio> quarto = geracao::verificarEnvioDoBimestre(
            pasta.path(), 2017, 4, {}, QDate(2017, 10, 1));
        const QStringList t = textos(quarto);
        QVERIFY2(t.contains(QStringLiteral("Despesa, linha 32, código 331901100, tipo FM: Desp. Empenhadas caiu de 1.000.000,00 (3º bimestre) para 900.000,00")),
                 qPrintable(t.join(u'\n')));
        QVERIFY(t.contains(QStringLiteral("2º bimestre: o 2º bimestre não tem geração guardada no histórico")));
        QVERIFY(quarto.last().texto.endsWith(QStringLiteral("prazo vencido há 1 dia(s).")));
        QCOMPARE(geracao::prazoDeEnvio(2017, 6), QDate(2018, 1, 30));
        QCOMPARE(geracao::prazoDeEnvio(2017, 5), QDate(2017, 11, 30)); // 31 October + 30 days
    }

  private:
    geracao::RegrasIndicadores m_regras;
};


QTEST_GUILESS_MAIN(TstIndicadores)
#include "tst_generation_indicadores.moc"
