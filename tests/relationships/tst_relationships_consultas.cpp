// The statement that opens the expense relationship editor (and feeds its
// export) reads the postings once; its answer must stay the one of the
// correlated form, which asks classification by classification whether an
// education ficha or one of their commitments uses it. Both are run on the
// sample with random classifications, fichas and commitments planted in
// both years: several codes with the same five columns (ties), columns left
// NULL, fichas with EXTRA NULL, "S" or "N", classifications used only
// through a commitment and commitments of fichas of other functions.
// Likewise the field window's fichas, read without the budget procedure,
// against the form joined to the procedure's codes.
#include "generation/AmbienteGeracao.h"
#include "generation/PlantioAleatorio.h"

#include "relationships/RelacionaSiope.h"
#include "relationships/Relacionar.h"

#include <QRandomGenerator>
#include <QTest>

using namespace relacionamento;

namespace
{

const QString CORRELACIONADA = QStringLiteral(
    "SELECT T.CONTA_SIOPE, T.CATEC, UPPER(T.NOME) AS NOME FROM TABCATEC AS T WHERE "
    "EXISTS (SELECT 1 FROM DESDIS D WHERE D.CATEGORIA = T.CATEGORIA AND D.GRUPO = T.GRUPO AND "
    "D.MODALIDADE = T.MODALIDADE AND D.ELEMENTO = T.ELEMENTO AND D.DESDOBRO = T.DESDOBRO "
    "AND (D.EXTRA IS NULL OR D.EXTRA <> 'S') AND D.FUNCAO = '12') "
    "OR EXISTS (SELECT 1 FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA WHERE "
    "P.CATEGORIA = T.CATEGORIA AND P.GRUPO = T.GRUPO AND P.MODALIDADE = T.MODALIDADE AND "
    "P.ELEMENTO = T.ELEMENTO AND P.DESDOBRO = T.DESDOBRO "
    "AND (D.EXTRA IS NULL OR D.EXTRA <> 'S') AND D.FUNCAO = '12') ORDER BY T.CATEC");

QString literal(const QString &v)
{
    return v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Random planting on one year's database.
class Plantio
{
  public:
    explicit Plantio(quint32 semente) : m_r(semente) {}

    void plantar(fb::Connection &c)
    {
        // A real suite may leave EXTRA empty: the column takes NULL here.
        c.executeImmediate(QStringLiteral("ALTER TABLE DESDIS ADD EXTRA_NOVO CHAR(1)"));
        c.execute(QStringLiteral("UPDATE DESDIS SET EXTRA_NOVO = EXTRA"));
        c.executeImmediate(QStringLiteral("ALTER TABLE DESDIS DROP EXTRA"));
        c.executeImmediate(QStringLiteral("ALTER TABLE DESDIS ALTER EXTRA_NOVO TO EXTRA"));

        // Classifications over a small space of columns, so that several
        // codes share the same five (ties) and some leave one NULL.
        QStringList catecs;
        for (int i = 0; i < 80; ++i) {
            const QString catec = QStringLiteral("8.%1").arg(i, 4, 10, QLatin1Char('0'));
            const QStringList col = classificacao();
            c.execute(QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                                     "DESDOBRO, CONTA_SIOPE) VALUES ('%1', 'Código %1', %2, %3, %4, %5, %6, %7)")
                          .arg(catec, literal(col[0]), literal(col[1]), literal(col[2]), literal(col[3]),
                               literal(col[4]), m_r.bounded(2) ? literal(QStringLiteral("38%1").arg(i)) : literal({})));
            catecs.append(catec);
        }
        for (int ficha = 80000; ficha < 80150; ++ficha) {
            const QStringList col = classificacao();
            const QString extra = um({QStringLiteral("N"), QStringLiteral("S"), QString()});
            const QString funcao = m_r.bounded(4) == 0 ? QStringLiteral("10") : QStringLiteral("12");
            c.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, "
                                     "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, EXTRA, DOTAC) VALUES "
                                     "(%1, 1, '%2', '361', '0010', '2010', '%3', %4, %5, %6, %7, %8, 'EF', %9, 0)")
                          .arg(ficha)
                          .arg(funcao, um(catecs), literal(col[0]), literal(col[1]), literal(col[2]),
                               literal(col[3]), literal(col[4]), literal(extra)));
            // Commitments with classifications of their own: some codes are
            // used only through them.
            const int empenhos = int(m_r.bounded(3));
            for (int e = 0; e < empenhos; ++e) {
                const QStringList p = classificacao();
                c.execute(QStringLiteral("INSERT INTO DESPES (EMPENHO, FICHA, DTEMP, VALOR, CATEC, CATEGORIA, GRUPO, "
                                         "MODALIDADE, ELEMENTO, DESDOBRO) VALUES (%1, %2, DATE '2017-05-05', 1, "
                                         "'%3', %4, %5, %6, %7, %8)")
                              .arg(++m_empenho)
                              .arg(ficha)
                              .arg(um(catecs), literal(p[0]), literal(p[1]), literal(p[2]), literal(p[3]),
                                   literal(p[4])));
            }
        }
    }

  private:
    QString um(const QStringList &l) { return l.at(int(m_r.bounded(int(l.size())))); }

    // Values from a small space; one column in ten is NULL.
    QStringList classificacao()
    {
        QStringList col{um({"8"}), um({"1", "2"}), um({"90", "91"}), um({"01", "02", "03"}), um({"00", "01"})};
        for (QString &v : col)
            if (m_r.bounded(10) == 0)
                v = QString();
        return col;
    }

    QRandomGenerator m_r;
    int m_empenho = 95000000;
};

// The field window's fichas joined to the codes of the year's budget
// procedure.
const QString CAMPOS_COM_PROCEDIMENTO = QStringLiteral(
    "SELECT DISTINCT D.SIOPE_ID, D.FICHA, D.CFPRO, D.EMPRESA, D.SUBFUNCAO, T.CATEC, T.NOME, D.FONINDUSO, "
    "D.FONCODIGO, D.FONGRUPO, FC.FONCODIGODESC, FG.FONGRUPODESC, "
    "(D.VINGRUPO || '-' || D.VINCODIGO) AS CODIGO_APLICACAO, VC.VINCODIGONOME, D.TIPO, D.DOTAC, D.CODLO, "
    "D.FUNCAO, D.EDCRECHE, SP.GRUPO AS GRUPOSIOPE, SP.DESCRICAO AS DESCRICAOSIOPE, "
    "SP.SUBFUNCAO AS SUBFUNCAOSIOPE FROM DESDIS D "
    "INNER JOIN (SELECT DISTINCT CATEC FROM DESPESA_NIVEL(:DATAINI,:DATAFIM)) AS A ON A.CATEC = D.CATEC "
    "INNER JOIN TABCATEC AS T ON T.CATEC = D.CATEC "
    "INNER JOIN FONCODIGO AS FC ON FC.FONCODIGO = D.FONCODIGO "
    "INNER JOIN FONGRUPO AS FG ON FG.FONGRUPO = D.FONGRUPO "
    "LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = D.VINGRUPO AND VC.VINCODIGO = D.VINCODIGO "
    "LEFT JOIN SIOPE_TIPO SP ON SP.SIOPE_ID = D.SIOPE_ID "
    "WHERE D.EXTRA = 'N' AND D.FUNCAO = '12' AND (D.SUBFUNCAO LIKE '36%' OR D.SUBFUNCAO LIKE '1%' "
    "OR D.SUBFUNCAO = '306' OR D.SUBFUNCAO = '331' OR D.SUBFUNCAO LIKE '8%') ORDER BY T.CATEC");

QList<QStringList> linhas(const ds::Table &t)
{
    QList<QStringList> l;
    for (int i = 0; i < t.rowCount(); ++i)
        l.append({t.text(i, CONTA_SIOPE), t.text(i, QStringLiteral("CATEC")), t.text(i, QStringLiteral("NOME"))});
    return l;
}

QList<QStringList> linhas(const fb::ResultSet &r)
{
    QList<QStringList> l;
    for (const QList<QVariant> &v : r.rows)
        l.append({v.at(0).toString(), v.at(1).toString(), v.at(2).toString()});
    return l;
}

// Rows of FICHA, SIOPE_ID, CATEC, NOME, TIPO and DOTAC, in FICHA order.
QList<QStringList> fichas(const QList<QStringList> &l)
{
    QList<QStringList> r = l;
    std::sort(r.begin(), r.end(), [](const QStringList &a, const QStringList &b) { return a[0].toInt() < b[0].toInt(); });
    return r;
}

// Whether the waiting window was up while a statement ran.
class EsperaObservada : public ui::WaitPort
{
  public:
    void show(const QString &, const QString &) override { ++abertas; }
    void hide() override { --abertas; }
    int abertas = 0;
    int comandosComEspera = 0, comandosSemEspera = 0;
};

} // namespace

class TestConsultas : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void despesaComoAFormaCorrelacionada_data()
    {
        QTest::addColumn<quint32>("semente");
        for (quint32 s : {1u, 2u, 3u})
            QTest::addRow("semente %u", s) << s;
    }
    void despesaComoAFormaCorrelacionada()
    {
        QFETCH(quint32, semente);
        AmbienteGeracao<> a;
        for (fb::Connection *c : {&a.dm->Conexao, &a.dm->ConexaoSeg}) {
            c->ensureOpen();
            Plantio(semente + (c == &a.dm->ConexaoSeg ? 100 : 0)).plantar(*c);
        }
        Relacionar r(*a.dm, Tipo::Despesa);
        for (Exercicio e : {Exercicio::Atual, Exercicio::Seguinte}) {
            Conjunto &c = r.conjunto(e);
            c.abrir();
            const QList<QStringList> esperadas = linhas(c.conexao().query(CORRELACIONADA));
            QVERIFY(esperadas.size() > 20);
            QCOMPARE(linhas(c.tabela()), esperadas);
        }
    }

    // Opening the editor (each kind) and the field window reads under the
    // waiting window, closed again at the end.
    void aberturaSobEspera()
    {
        AmbienteGeracao<> a;
        EsperaObservada espera;
        ui::installPorts({&a.mensagens, &a.janelas, &espera});
        fb::setStatementTrace([&](const fb::TracedStatement &c) {
            if (c.sql.contains(QLatin1String("FROM RECDIS")) || c.sql.contains(QLatin1String("FROM RECORC_DEDUCOES"))
                || c.sql.contains(QLatin1String("FROM DESDIS")) || c.sql.contains(QLatin1String("FROM TABCATEC")))
                ++(espera.abertas > 0 ? espera.comandosComEspera : espera.comandosSemEspera);
        });
        for (Tipo tipo : {Tipo::Receita, Tipo::Deducao, Tipo::Despesa}) {
            Relacionar r(*a.dm, tipo);
            r.FormShow();
        }
        relacionamentos::RelacionaSiope janela(*a.dm);
        janela.abrir(false);
        fb::setStatementTrace({});
        QCOMPARE(espera.comandosComEspera, 4);
        QCOMPARE(espera.comandosSemEspera, 0);
        QCOMPARE(espera.abertas, 0);
    }

    void camposSemOProcedimento_data()
    {
        QTest::addColumn<quint32>("semente");
        QTest::addColumn<bool>("dividida");
        QTest::newRow("uma linha por ficha") << 11u << false;
        QTest::newRow("linhas divididas, outro código") << 12u << true;
    }
    void camposSemOProcedimento()
    {
        QFETCH(quint32, semente);
        QFETCH(bool, dividida);
        AmbienteGeracao<> a;
        a.dm->Conexao.ensureOpen();
        a.dm->ConexaoSeg.ensureOpen();
        PlantioAleatorio(semente).plantar(a.dm->Conexao, a.dm->ConexaoSeg);
        if (dividida)
            PlantioAleatorio::dividirLinhas(a.dm->Conexao);
        relacionamentos::RelacionaSiope janela(*a.dm);
        janela.abrir(false);
        const ds::Table &t = janela.cdsRelaciona();
        QList<QStringList> lidas, esperadas;
        const QStringList campos{QStringLiteral("FICHA"), QStringLiteral("SIOPE_ID"), QStringLiteral("CATEC"),
                                 QStringLiteral("NOME"), QStringLiteral("TIPO"), QStringLiteral("DOTAC"),
                                 QStringLiteral("FONCODIGODESC"), QStringLiteral("DESCRICAOSIOPE")};
        for (int i = 0; i < t.rowCount(); ++i) {
            QStringList l;
            for (const QString &c : campos)
                l << t.value(i, c).toString();
            lidas << l;
        }
        const fb::ResultSet r = a.dm->Conexao.query(
            CAMPOS_COM_PROCEDIMENTO,
            {{QStringLiteral("DATAINI"), janela.DATAINI()}, {QStringLiteral("DATAFIM"), janela.DATAFIM()}});
        for (int i = 0; i < r.size(); ++i) {
            QStringList l;
            for (const QString &c : campos)
                l << r.value(i, c).toString();
            esperadas << l;
        }
        QVERIFY(esperadas.size() > 60);
        QCOMPARE(fichas(lidas), fichas(esperadas));
        // In the statement's order: by code.
        for (int i = 1; i < lidas.size(); ++i)
            QVERIFY(lidas[i - 1][2] <= lidas[i][2]);
    }
};

QTEST_GUILESS_MAIN(TestConsultas)
#include "tst_relationships_consultas.moc"
