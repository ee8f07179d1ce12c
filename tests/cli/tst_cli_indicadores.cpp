// "indicadores" as a user runs it: the sample's 6th bimester, its CSV, the
// exit statuses (usage, no kept run, --estrito below a minimum) and the rule
// file of the installation's TABDEF.
#include "ProgramaTeste.h"
#include "platform/os/FileWrite.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"
#include "support/TextoPdf.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace
{

using programa::naPasta;
using programa::rodar;

QStringList indicadores(int bimestre, const QStringList &opcoes = {})
{
    return QStringList{QStringLiteral("indicadores"), QStringLiteral("--bimestre"),
                       QString::number(bimestre)} +
           opcoes;
}

} // namespace

class TstCliIndicadores : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase()
    {
        m_dir = testsupport::criarAmostra(m_pasta);
        const programa::Saida g = rodar(naPasta(
            m_dir, {QStringLiteral("gerar"), QStringLiteral("--bimestre"), QStringLiteral("6"),
                    QStringLiteral("--saida"), m_pasta.file(QStringLiteral("siope.csv")),
                    QStringLiteral("--nao")}));
        QVERIFY2(g.status == 0, qPrintable(g.texto));
    }

    // Exit statuses: 1 for a usage error, 2 with no kept run of the bimester.
    void saidas_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem bimestre") << QStringList{QStringLiteral("indicadores")} << 1
                                      << QStringLiteral("Informe --bimestre de 1 a 6.");
        QTest::newRow("formato") << indicadores(6, {QStringLiteral("--formato"), QStringLiteral("xml")})
                                 << 1 << QStringLiteral("Formato desconhecido: xml (use tabela ou csv).");
        QTest::newRow("sem geração") << indicadores(3) << 2
                                     << QStringLiteral("Nenhuma geração do 3º bimestre no histórico da pasta de dados.");
        QTest::newRow("outra entidade") << indicadores(6, {QStringLiteral("--empresa"), QStringLiteral("2")}) << 2
                                        << QStringLiteral("Nenhuma geração do 6º bimestre da entidade 2 no histórico da pasta de dados.");
    }
    void saidas()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        const programa::Saida s = rodar(naPasta(m_dir, argumentos));
        QCOMPARE(s.status, status);
        QCOMPARE(s.err.trimmed(), mensagem);
    }

    // The table and the CSV of the sample's 6th bimester: every indicator
    // met, each with its situation, and the lines of each term.
    void sextoBimestreDaAmostra()
    {
        const programa::Saida s = rodar(naPasta(m_dir, indicadores(6, {QStringLiteral("--estrito")})));
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        QVERIFY(s.out.startsWith(
            QStringLiteral("Indicadores do SIOPE - 6º bimestre de 2017 (despesa empenhada)\n")));
        QVERIFY(s.out.contains(QStringLiteral("regras do programa")));
        QVERIFY(s.out.contains(QStringLiteral("Aplicação em MDE sobre a receita de impostos e transferências")));
        QVERIFY(!s.out.contains(QStringLiteral("não atende")));

        const programa::Saida csv =
            rodar(naPasta(m_dir, indicadores(6, {QStringLiteral("--formato"), QStringLiteral("csv")})));
        QCOMPARE(csv.status, 0);
        const QStringList linhas = csv.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(linhas.first(), QStringLiteral("registro;indicador;nome;termo;parte;planilha;codigo;tipo;valor;limite;situacao"));
        QVERIFY(linhas.contains(QStringLiteral(
            "indicador;1.1;Aplicação em MDE sobre a receita de impostos e transferências;;;;;;75,72;mínimo 25,00 %;atende")));
        // The overdue IPTU in the revenue base, as the file holds it.
        QVERIFY(linhas.contains(QStringLiteral(
            "linha;;Dívida Ativa do IPTU;IMPOSTOS;Receita;1;4.19.31.11.00.00;;240000,00;;")));
    }

    // The printed indicators: one page, each indicator's line with its
    // value, limit and situation, and the parcels of the calculation.
    void relatorioPdf()
    {
        const QString pdf = m_pasta.file(QStringLiteral("indicadores.pdf"));
        const programa::Saida s = rodar(naPasta(m_dir, indicadores(6, {QStringLiteral("--pdf"), pdf})));
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        const QStringList paginas = testsupport::paginasPdf(pdf);
        QCOMPARE(paginas.size(), 1);
        const QString texto = paginas.first();
        QVERIFY(texto.contains(QStringLiteral("Indicadores do SIOPE - 6º bimestre de 2017 (despesa empenhada)")));
        QStringList linha11;
        for (const QString &l : texto.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(QStringLiteral("1.1 ")))
                linha11 = testsupport::palavras(l);
        QVERIFY2(!linha11.isEmpty(), qPrintable(texto));
        QVERIFY(linha11.contains(QStringLiteral("75,72")));
        QVERIFY(linha11.contains(QStringLiteral("atende")));
        QVERIFY(texto.contains(QStringLiteral("Cálculo de cada indicador")));
        QVERIFY(texto.contains(QStringLiteral("Despesas próprias com MDE")));
    }

    // pendencias lists the checks of the latest kept run as warnings: the
    // lines committed above their appropriation (fichas 103 and 117), the
    // bimesters never generated, the codes out of the lists, the deadline.
    void pendenciasMostramAsVerificacoes()
    {
        const programa::Saida s = rodar(naPasta(
            m_dir, {QStringLiteral("pendencias"), QStringLiteral("--bimestre"), QStringLiteral("6"),
                    QStringLiteral("--formato"), QStringLiteral("csv")}));
        QVERIFY2(s.status == 0, qPrintable(s.texto));
        QStringList avisos;
        for (const QString &l : s.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (l.startsWith(QStringLiteral("Verificações do SIOPE")))
                avisos << l.section(u';', 3, 4).section(u':', 0, 0);
        QCOMPARE(avisos,
                 (QStringList{
                     QStringLiteral("333903000;Despesa, linha 7, código 333903000, tipo EF"),
                     QStringLiteral("333903900;Despesa, linha 307, código 333903900, tipo NV"),
                     QStringLiteral(";1º bimestre"), QStringLiteral(";2º bimestre"),
                     QStringLiteral(";3º bimestre"), QStringLiteral(";4º bimestre"),
                     QStringLiteral(";5º bimestre"), QStringLiteral(";Códigos de receita"),
                     QStringLiteral(";Códigos de despesa"),
                     QStringLiteral(";Prazo de envio do 6º bimestre"),
                 }));
    }

    // With the installation's rules asking 80 % in MDE, --estrito ends with 1.
    void estritoAbaixoDoMinimo()
    {
        QFile embutido(QStringLiteral(SIOPE_REGRAS));
        QVERIFY(embutido.open(QIODevice::ReadOnly));
        QByteArray regras = embutido.readAll();
        regras.replace(regras.indexOf("\"minimo\": 25"), 12, "\"minimo\": 80");
        const QString arquivo = m_dir + QStringLiteral("/TABDEF/INDICADORES_SIOPE.JSON");
        os::writeFile(arquivo, regras);
        const programa::Saida s = rodar(naPasta(m_dir, indicadores(6, {QStringLiteral("--estrito")})));
        QFile::remove(arquivo);
        QCOMPARE(s.status, 1);
        QVERIFY(s.out.contains(QStringLiteral("mínimo 80,00 %")));
        QVERIFY(s.out.contains(QStringLiteral("não atende")));
        QVERIFY(s.out.contains(QStringLiteral("arquivo ") + arquivo));
    }

  private:
    testsupport::TempFolder m_pasta;
    QString m_dir;
};

QTEST_GUILESS_MAIN(TstCliIndicadores)
#include "tst_cli_indicadores.moc"
