// The history of runs and the comparison between them: every successful run
// kept once with its identification, nothing kept by a failed one, and the
// comparison marking exactly the cumulative amounts that fell.
#include "AmbienteGeracao.h"
#include "generation/ComparacaoBimestres.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/HistoricoGeracoes.h"
#include "generation/IdentificacaoGeracao.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "reports/ArquivosGeracao.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

using Resultado = geracao::GeracaoBimestral::Resultado;
using Ambiente = AmbienteGeracao<>;
using geracao::ParteGeracao;

namespace
{

const int REALIZADA = 1, PAGA = 3;

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// Cents of the line of `codigo` in a kept packet (absolute, as the file
// writes them); -1 when the code has no line or more than one.
qint64 valorNaGeracao(const geracao::GeracaoGuardada &g, ParteGeracao parte, const QString &codigo,
                      int coluna)
{
    ds::Table t;
    ds::packet::load(t, g.arquivo(parte == ParteGeracao::Receita ? geracao::ARQ_IMPORTAR_RECEITA
                                                                 : geracao::ARQ_IMPORTAR_DESPESA));
    qint64 valor = -1;
    for (int i = 0; i < t.rowCount(); ++i) {
        if (t.text(i, QStringLiteral("CODIGO")) != codigo)
            continue;
        if (valor >= 0)
            return -1;
        valor = std::abs(
            geracao::centavos(t.value(i, QStringLiteral("VALOR") + QString::number(coluna + 1))));
    }
    return valor;
}

// "Receita 4111...:1" for every line and column that fell.
QSet<QString> quedas(const geracao::Comparacao &c)
{
    QSet<QString> s;
    for (const geracao::LinhaComparada &l : c.linhas)
        for (int v = 0; v < l.atual.size(); ++v)
            if (l.caiu(v))
                s.insert(geracao::nomeDaParte(l.parte) + u' ' + l.codigo + u':' +
                         QString::number(v));
    return s;
}

// A kept run of `bimestre` that exported revenue, in `pasta`: its revenue
// import packet holds `linhas` (sheet, code, VALOR1..VALOR3 in reais).
struct LinhaReceita {
    QString planilha, codigo;
    QList<double> valores;
};
geracao::GeracaoGuardada receitaGuardada(const QString &pasta, int bimestre,
                                         const QList<LinhaReceita> &linhas)
{
    geracao::GeracaoGuardada g;
    g.id.execucao = QStringLiteral("B%1").arg(bimestre);
    g.id.bimestre = bimestre;
    g.id.receitas = true;
    g.pasta = pasta;
    g.prefixo = g.id.execucao + u'_';
    g.arquivos = {geracao::ARQ_IMPORTAR_RECEITA};
    ds::Table t(geracao::camposImportarReceita());
    for (const LinhaReceita &l : linhas) {
        QVariantMap linha{{QStringLiteral("PLANILHA"), l.planilha},
                          {QStringLiteral("CODIGO"), l.codigo},
                          {QStringLiteral("DESCRICAO"), l.codigo}};
        for (int v = 0; v < l.valores.size(); ++v)
            linha.insert(QStringLiteral("VALOR") + QString::number(v + 1), l.valores.at(v));
        t.appendRow(linha);
    }
    ds::packet::save(t, g.arquivo(geracao::ARQ_IMPORTAR_RECEITA));
    return g;
}

} // namespace

class TstHistorico : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Bimesters 2 and 3 of the sample, with a realised revenue and a paid
    // expense lowered in May: exactly those two amounts are marked, nothing
    // else (the forecast's and the appropriation's moves are not falls).
    void reversaoMarcada()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(2, true, true)), Resultado::Gerado);
        const geracao::GeracaoGuardada segundo = geracao::geracoesGuardadas(a.pastaDados()).last();

        // A revenue ficha and an expense ficha whose codes have one line each.
        const fb::ResultSet receitas =
            a.dm->Conexao.query(QStringLiteral("SELECT R.FICHA, R.CONTA_SIOPE FROM RECDIS R WHERE "
                                               "R.PREVISAO > 0 AND R.CONTA_SIOPE IS NOT NULL "
                                               "AND R.EXTRA = 'N' ORDER BY R.FICHA"));
        int fichaReceita = 0;
        QString codigoReceita;
        qint64 realizada = -1;
        for (int i = 0; i < receitas.size() && realizada <= 0; ++i) {
            codigoReceita = texto(receitas.value(i, QStringLiteral("CONTA_SIOPE")));
            fichaReceita = receitas.value(i, QStringLiteral("FICHA")).toInt();
            realizada = valorNaGeracao(segundo, ParteGeracao::Receita, codigoReceita, REALIZADA);
        }
        QVERIFY(realizada > 0);
        const fb::ResultSet despesas = a.dm->Conexao.query(
            QStringLiteral("SELECT D.FICHA, C.CONTA_SIOPE, (SELECT FIRST 1 E.EMPENHO FROM DESPES E "
                           "WHERE E.FICHA = D.FICHA "
                           "ORDER BY E.EMPENHO) AS EMPENHO FROM DESDIS D INNER JOIN TABCATEC C ON "
                           "C.CATEC = D.CATEC "
                           "WHERE D.FUNCAO = '12' AND D.EXTRA = 'N' AND D.DOTAC > 0 AND "
                           "C.CONTA_SIOPE IS NOT NULL ORDER BY D.FICHA"));
        int fichaDespesa = 0, empenho = 0;
        QString codigoDespesa;
        qint64 paga = -1;
        for (int i = 0; i < despesas.size() && paga <= 0; ++i) {
            codigoDespesa = texto(despesas.value(i, QStringLiteral("CONTA_SIOPE")));
            fichaDespesa = despesas.value(i, QStringLiteral("FICHA")).toInt();
            empenho = despesas.value(i, QStringLiteral("EMPENHO")).toInt();
            paga = empenho > 0 ? valorNaGeracao(segundo, ParteGeracao::Despesa, codigoDespesa, PAGA)
                               : -1;
        }
        QVERIFY(paga > 0);

        // Each line grows by half of what it had in April; taking back all
        // of it leaves half: lower, and still positive as the file writes it.
        a.sql(QStringLiteral("INSERT INTO RECEIT (LANCAMENTO, FICHA, DTLAN, VAREC) "
                             "VALUES (NEXT VALUE FOR GEN_LANCAMENTO, %1, '2017-05-15', %2)")
                  .arg(fichaReceita)
                  .arg(-double(realizada) / 100.0, 0, 'f', 2));
        a.sql(QStringLiteral("INSERT INTO DESPAG (PAGAMENTO, EMPENHO, FICHA, DTPAG, VALOR) "
                             "SELECT MAX(PAGAMENTO) + 1, %1, %2, '2017-05-20', %3 FROM DESPAG")
                  .arg(empenho)
                  .arg(fichaDespesa)
                  .arg(-double(paga) / 100.0, 0, 'f', 2));
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);

        const geracao::Comparacao c = geracao::compararBimestre(a.pastaDados(), 3, false);
        QCOMPARE(c.anterior.id.bimestre, 2);
        QCOMPARE(c.atual.id.bimestre, 3);
        QVERIFY(c.avisos.isEmpty());
        const QSet<QString> esperadas{
            QStringLiteral("receitas ") + codigoReceita + QStringLiteral(":1"),
            QStringLiteral("despesas ") + codigoDespesa + QStringLiteral(":3")};
        QCOMPARE(quedas(c), esperadas);
        QVERIFY(c.algumaQueda());
        // The marked revenue line: April's amount, and half of it now.
        for (const geracao::LinhaComparada &l : c.linhas)
            if (l.parte == ParteGeracao::Receita && l.codigo == codigoReceita) {
                QCOMPARE(l.anterior.at(REALIZADA), realizada);
                QCOMPARE(l.atual.at(REALIZADA), realizada / 2);
            }
        // The table shows the mark on those two values only, and the sheet
        // totals of both parts fell too.
        const ds::Table marcadas = geracao::tabelaLinhas(c, false, true);
        QCOMPARE(marcadas.rowCount(), 2);
        for (int i = 0; i < marcadas.rowCount(); ++i)
            QCOMPARE(marcadas.text(i, relatorios::comparacao::QUEDA), relatorios::comparacao::CAIU);
        QCOMPARE(marcadas.text(0, relatorios::comparacao::COLUNA),
                 QStringLiteral("Receitas Realizadas"));
        QCOMPARE(marcadas.text(1, relatorios::comparacao::COLUNA), QStringLiteral("Desp. Pagas"));
    }

    // Bimester 3 re-sent after a revenue ficha moved to another code: the
    // re-send comparison lists exactly the ficha's amounts, out of the old
    // code and into the new one.
    void reenvioAposRelacionamento()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        const fb::ResultSet r = a.dm->Conexao.query(QStringLiteral(
            "SELECT R.FICHA, R.CONTA_SIOPE, N.ORCADA_ATUAL, N.MES FROM RECDIS R "
            "INNER JOIN RECEITA_NIVEL('2017-01-01', '2017-06-30') N ON N.FICHA = R.FICHA "
            "WHERE R.EXTRA = 'N' AND R.PREVISAO > 0 AND R.CONTA_SIOPE IS NOT NULL ORDER BY "
            "R.FICHA"));
        QVERIFY(r.size() >= 2);
        const int ficha = r.value(0, QStringLiteral("FICHA")).toInt();
        const QString de = texto(r.value(0, QStringLiteral("CONTA_SIOPE")));
        QString para;
        for (int i = 1; i < r.size() && para.isEmpty(); ++i)
            if (texto(r.value(i, QStringLiteral("CONTA_SIOPE"))) != de)
                para = texto(r.value(i, QStringLiteral("CONTA_SIOPE")));
        const qint64 previsao = geracao::centavos(r.value(0, QStringLiteral("ORCADA_ATUAL")));
        const qint64 realizada = geracao::centavos(r.value(0, QStringLiteral("MES")));
        QVERIFY(previsao > 0 && realizada > 0 && !para.isEmpty());

        a.sql(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = '%1' WHERE FICHA = %2")
                  .arg(para)
                  .arg(ficha));
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        QCOMPARE(geracao::geracoesGuardadas(a.pastaDados()).size(), 2);

        const geracao::Comparacao c = geracao::compararBimestre(a.pastaDados(), 3, true);
        QVERIFY(c.reenvio);
        QMap<QString, QList<qint64>> movidos;
        for (const geracao::LinhaComparada &l : c.linhas) {
            if (!l.alterada())
                continue;
            QList<qint64> diferencas;
            for (int v = 0; v < l.atual.size(); ++v)
                diferencas << l.atual.at(v) - l.anterior.at(v);
            movidos.insert(geracao::nomeDaParte(l.parte) + u' ' + l.codigo, diferencas);
        }
        const QMap<QString, QList<qint64>> esperados{
            {QStringLiteral("receitas ") + de, {-previsao, -realizada, 0}},
            {QStringLiteral("receitas ") + para, {previsao, realizada, 0}}};
        QCOMPARE(movidos, esperados);
        // Realised revenue left the old code: a fall to explain.
        QCOMPARE(quedas(c), QSet<QString>{QStringLiteral("receitas ") + de + QStringLiteral(":1")});
        // The table of changed values says the same, in the file's code form.
        QCOMPARE(geracao::tabelaLinhas(c, true).rowCount(), 4);
    }

    // One kept copy per distinct run: an identical re-run of the latest
    // bimester is not kept again; another bimester in between does not
    // make it new; a run of other parts or another company is, and so is a
    // return to an earlier state.
    void identicaNaoGuardadaDuasVezes()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        QCOMPARE(geracao::geracoesGuardadas(a.pastaDados()).size(), 1);
        QCOMPARE(a.gerar(a.escolhas(2, true, true)), Resultado::Gerado);
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        QCOMPARE(geracao::geracoesGuardadas(a.pastaDados()).size(), 2);
        QCOMPARE(a.gerar(a.escolhas(3, false, true, QStringLiteral("2"))), Resultado::Gerado);

        const QList<geracao::GeracaoGuardada> guardadas =
            geracao::geracoesGuardadas(a.pastaDados());
        QCOMPARE(guardadas.size(), 3);
        const geracao::GeracaoGuardada &ultima = guardadas.last();
        QCOMPARE(ultima.id.bimestre, 3);
        QCOMPARE(ultima.id.empresa, QStringLiteral("2"));
        QVERIFY(!ultima.id.receitas && ultima.id.despesas);
        QVERIFY(!ultima.id.versao.isEmpty());
        // Its copy of the import file is the file the run wrote.
        QCOMPARE(testsupport::conteudo(ultima.arquivo(geracao::ARQ_COPIA_IMPORTACAO)),
                 testsupport::conteudo(a.saida()));
        QVERIFY(!QFileInfo::exists(ultima.arquivo(geracao::ARQ_IMPORTAR_RECEITA)));
        QCOMPARE(ultima.resumo(ParteGeracao::Despesa).linhas,
                 int(testsupport::conteudo(a.saida()).count('\n')));

        // A run of company 2 is never a re-send of a run of all companies:
        // nothing to compare, and the message lists the runs kept.
        try {
            geracao::compararBimestre(a.pastaDados(), 3, true);
            QFAIL("compared with a run of another entity");
        } catch (const geracao::ErroComparacao &e) {
            const QStringList linhas = e.mensagem().split(u'\n');
            QVERIFY2(linhas.value(0).startsWith(
                         QStringLiteral("O histórico tem uma só geração do 3º bimestre da entidade 2")),
                     qPrintable(e.mensagem()));
            QCOMPARE(linhas.value(1), QStringLiteral("Gerações guardadas:"));
            QCOMPARE(linhas.size(), 5);
            QVERIFY(linhas.value(4).contains(QStringLiteral("entidade: 2")));
        }

        // A, then B, then A again: the third run is a state to keep, as only
        // the latest kept run of the bimester counts (here B, which differs
        // from the first run of all companies by a forecast).
        const QString ficha1 = QStringLiteral("UPDATE RECDIS SET PREVISAO = PREVISAO %1 1 WHERE FICHA = 1");
        a.sql(ficha1.arg(QStringLiteral("+")));
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        a.sql(ficha1.arg(QStringLiteral("-")));
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        const QList<geracao::GeracaoGuardada> aba = geracao::geracoesGuardadas(a.pastaDados());
        QCOMPARE(aba.size(), 5);
        QCOMPARE(aba.last().conteudo, guardadas.first().conteudo);
    }

    // The 5th and the 6th bimesters of the untouched sample: the same lines
    // in both files and nothing reversed, so nothing is marked and no line
    // is in one run only. The 6th bimester's next-year budget gives the
    // linked-resource lines a kind that the 5th's lines do not carry: the
    // file does not write it, so it must not tell them apart. FUNDEB's
    // lines of one sheet and code stay apart by kind, as the file keeps them.
    void quintoESextoSemQueda()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(5, true, true)), Resultado::Gerado);
        QCOMPARE(a.gerar(a.escolhas(6, true, true)), Resultado::Gerado);

        const geracao::Comparacao c = geracao::compararBimestre(a.pastaDados(), 6, false);
        QCOMPARE(c.anterior.id.bimestre, 5);
        QVERIFY(c.avisos.isEmpty());
        QCOMPARE(quedas(c), QSet<QString>());
        QVERIFY(!c.algumaQueda());
        QStringList soNumaDelas;
        QMap<QString, QStringList> tiposPorLinha;
        for (const geracao::LinhaComparada &l : c.linhas) {
            // A line of the 6th only holds the next year's budget alone.
            QString valores;
            for (int v = 0; v < l.atual.size(); ++v)
                valores += u' ' + QString::number(l.anterior.at(v)) + u'>' + QString::number(l.atual.at(v));
            if (!l.noAnterior && std::any_of(l.atual.cbegin(), l.atual.cend() - 1, [](qint64 x) { return x != 0; }))
                soNumaDelas << QStringLiteral("só na atual ") + l.planilha + u'/' + l.codigo + u'/' + l.tipo + valores;
            if (!l.noAtual)
                soNumaDelas << QStringLiteral("só na anterior ") + l.planilha + u'/' + l.codigo + u'/' + l.tipo + valores;
            tiposPorLinha[l.planilha + u'/' + l.codigo] << l.tipo;
        }
        QVERIFY2(soNumaDelas.isEmpty(), qPrintable(soNumaDelas.join(u'\n')));
        bool fundebSeparado = false;
        for (QStringList tipos : std::as_const(tiposPorLinha)) {
            tipos.sort();
            fundebSeparado = fundebSeparado || tipos == QStringList{QStringLiteral("FM"), QStringLiteral("FO")};
        }
        QVERIFY(fundebSeparado);
        QCOMPARE(geracao::tabelaLinhas(c, false, true).rowCount(), 0);
    }

    // Runs of one entity are compared with runs of the same entity: company
    // 2's 4th bimester with company 2's 3rd, not with the later run of all
    // companies; where the parts differ, only the common one is, with a note.
    // No run of all companies in the 4th bimester: the message says which
    // runs there are.
    void mesmaEntidade()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(3, true, true, QStringLiteral("2"))), Resultado::Gerado);
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Gerado);
        QCOMPARE(a.gerar(a.escolhas(4, false, true, QStringLiteral("2"))), Resultado::Gerado);

        const geracao::Comparacao c = geracao::compararBimestre(a.pastaDados(), 4, false);
        QCOMPARE(c.anterior.id.bimestre, 3);
        QCOMPARE(c.anterior.id.empresa, QStringLiteral("2"));
        QCOMPARE(c.avisos, QStringList{QStringLiteral(
                               "As receitas não foram comparadas: só a geração anterior as exportou.")});
        QVERIFY(!c.linhas.isEmpty());
        for (const geracao::LinhaComparada &l : c.linhas)
            QCOMPARE(l.parte, ParteGeracao::Despesa);
        QCOMPARE(quedas(c), QSet<QString>());
        QCOMPARE(geracao::compararBimestre(a.pastaDados(), 4, false, QStringLiteral("2")).anterior.id.execucao,
                 c.anterior.id.execucao);

        try {
            geracao::compararBimestre(a.pastaDados(), 4, false, QString());
            QFAIL("a run of all companies in the 4th bimester was found");
        } catch (const geracao::ErroComparacao &e) {
            const QStringList linhas = e.mensagem().split(u'\n');
            QCOMPARE(linhas.value(0), QStringLiteral("Nenhuma geração do 4º bimestre de todas as "
                                                     "entidades no histórico da pasta de dados."));
            QCOMPARE(linhas.value(1), QStringLiteral("Gerações guardadas:"));
            QCOMPARE(linhas.size(), 5);
        }
    }

    // The difference is the current value minus the previous one (a fall is
    // negative), in the lines and in the totals; a sheet or group total that
    // is zero in one run, or made only of lines of one run, is listed with
    // its difference like any other.
    void diferencasETotais_data()
    {
        QTest::addColumn<bool>("total");     // the totals' table, else the lines'
        QTest::addColumn<QString>("chave");  // code, or sheet or group
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<double>("anterior");
        QTest::addColumn<double>("atual");
        QTest::addColumn<double>("diferenca");
        const QString realizadas = QStringLiteral("Receitas Realizadas");
        QTest::newRow("linha que caiu") << false << "4.11.12.01.00.00" << realizadas << 800.0 << 650.5 << -149.5;
        QTest::newRow("linha só na atual") << false << "4.24.21.01.00.00" << realizadas << 0.0 << 120.0 << 120.0;
        QTest::newRow("total de planilha que caiu") << true << "Planilha 1" << realizadas << 1100.0 << 770.5 << -329.5;
        QTest::newRow("total de grupo zero na anterior")
            << true << "Grupo 1 - RECEITAS CORRENTES" << "Receitas Orçadas" << 0.0 << 1200.0 << 1200.0;
        QTest::newRow("total de grupo só na atual")
            << true << "Grupo 2 - RECEITA DE CAPITAL" << "Previsão Atualizada" << 0.0 << 500.0 << 500.0;
        QTest::newRow("total de grupo só na anterior, zero na atual")
            << true << "Grupo 9 - DEDUÇÕES DA RECEITA CORRENTE" << realizadas << 300.0 << 0.0 << -300.0;
    }
    void diferencasETotais()
    {
        QFETCH(bool, total);
        QFETCH(QString, chave);
        QFETCH(QString, coluna);
        QFETCH(double, anterior);
        QFETCH(double, atual);
        QFETCH(double, diferenca);
        testsupport::TempFolder pasta;
        const geracao::GeracaoGuardada antes = receitaGuardada(
            pasta.path(), 2,
            {{"1", "41112010000", {1000.0, 800.0, 0.0}}, {"1", "49510210102", {0.0, 300.0, 0.0}}});
        const geracao::GeracaoGuardada depois = receitaGuardada(
            pasta.path(), 3,
            {{"1", "41112010000", {1000.0, 650.5, 1200.0}}, {"1", "42421010000", {500.0, 120.0, 0.0}}});
        const geracao::Comparacao c = geracao::compararGeracoes(antes, depois, false);
        const ds::Table t = total ? geracao::tabelaTotais(c) : geracao::tabelaLinhas(c);
        namespace campo = relatorios::comparacao;
        int achadas = 0;
        for (int i = 0; i < t.rowCount(); ++i) {
            if (t.text(i, total ? campo::AGRUPAMENTO : campo::CODIGO) != chave ||
                t.text(i, campo::COLUNA) != coluna)
                continue;
            ++achadas;
            QCOMPARE(t.value(i, campo::ANTERIOR).toDouble(), anterior);
            QCOMPARE(t.value(i, campo::ATUAL).toDouble(), atual);
            QCOMPARE(t.value(i, campo::DIFERENCA).toDouble(), diferenca);
        }
        QCOMPARE(achadas, 1);
    }

    // A run that cannot keep its copy fails whole: the packets, the import
    // file and the history stay as the previous run left them.
    void falhaNaoGuardaNada()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(2, true, true)), Resultado::Gerado);
        const auto antes = testsupport::retratoDaPasta(a.dir);
        const auto saidaAntes = testsupport::retratoDaPasta(a.saidaDir());
        // The history's staging folder cannot be made: a file is in its way.
        const QString bloqueio =
            geracao::pastaHistorico(a.pastaDados()) + QStringLiteral("/.pending");
        QFile f(bloqueio);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(a.gerar(a.escolhas(3, true, true)), Resultado::Interrompido);
        QFile::remove(bloqueio);
        QCOMPARE(testsupport::retratoDaPasta(a.dir), antes);
        QCOMPARE(testsupport::retratoDaPasta(a.saidaDir()), saidaAntes);
        QCOMPARE(geracao::geracoesGuardadas(a.pastaDados()).size(), 1);
        QVERIFY(!QFileInfo::exists(a.pastaDados() + QStringLiteral("/.pending")));
    }

    // A kept copy of an import file, or a part's identification, as the
    // output of a run: refused before anything is written.
    void registroNaoSubstituido_data()
    {
        QTest::addColumn<bool>("copia");
        QTest::newRow("cópia do arquivo de importação no histórico") << true;
        QTest::newRow("identificação das receitas") << false;
    }
    void registroNaoSubstituido()
    {
        QFETCH(bool, copia);
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(3, true, false)), Resultado::Gerado);
        const QString alvo =
            copia ? geracao::geracoesGuardadas(a.pastaDados())
                        .last()
                        .arquivo(geracao::ARQ_COPIA_IMPORTACAO)
                  : a.pastaDados() + u'/' + geracao::arquivoIdentificacao(ParteGeracao::Receita);
        const auto antes = testsupport::retratoDaPasta(a.dir);
        a.mensagens.clear();
        geracao::Escolhas e = a.escolhas(2, true, false);
        e.caminho = alvo;
        QCOMPARE(a.gerar(e), Resultado::Interrompido);
        QVERIFY2(a.mensagens.last().text.contains(QStringLiteral("não pode ser substituído")),
                 qPrintable(a.mensagens.last().text));
        QCOMPARE(testsupport::retratoDaPasta(a.dir), antes);
    }

    // The packets of each part say which run wrote them: after a run of all
    // companies and a later one of company 2 without revenue, the revenue
    // packets are still the first run's, and a report of either part says
    // that the two parts come from different runs.
    void identificacaoDasPartes()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        geracao::Escolhas todas = a.escolhas(3, true, true);
        todas.nomeEmpresa = QStringLiteral("...");
        QCOMPARE(a.gerar(todas), Resultado::Gerado);
        QStringList origem = geracao::origemDosDados(a.pastaDados(), ParteGeracao::Despesa);
        QCOMPARE(origem.size(), 1);

        geracao::Escolhas fundo = a.escolhas(2, false, true, QStringLiteral("2"));
        fundo.nomeEmpresa = QStringLiteral("FUNDO MUNICIPAL DE EDUCAÇÃO");
        QCOMPARE(a.gerar(fundo), Resultado::Gerado);

        const auto receita = geracao::identificacaoDaParte(a.pastaDados(), ParteGeracao::Receita);
        const auto despesa = geracao::identificacaoDaParte(a.pastaDados(), ParteGeracao::Despesa);
        QVERIFY(receita && despesa);
        QCOMPARE(receita->empresa, QString());
        QCOMPARE(receita->bimestre, 3);
        QCOMPARE(despesa->empresa, QStringLiteral("2"));
        QCOMPARE(despesa->nomeEmpresa, fundo.nomeEmpresa);
        QCOMPARE(despesa->bimestre, 2);

        QString nome;
        origem = geracao::origemDosDados(a.pastaDados(), ParteGeracao::Receita, &nome);
        QCOMPARE(nome, QStringLiteral("..."));
        QCOMPARE(origem.size(), 4);
        QVERIFY(origem.at(0).contains(QStringLiteral("3º bimestre")));
        QVERIFY(origem.at(0).contains(QStringLiteral("todas as entidades")));
        QVERIFY(origem.at(1).startsWith(QStringLiteral("Atenção: as receitas e as despesas")));
        QVERIFY(origem.at(3).contains(QStringLiteral("2 - FUNDO MUNICIPAL DE EDUCAÇÃO")));
    }
};

QTEST_GUILESS_MAIN(TstHistorico)
#include "tst_generation_historico.moc"
