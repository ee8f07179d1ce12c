/*
 * Checks, before anything is written, the SIOPE codes and sheet lines that the suite's tables
 * would put into the import file. It covers the current year and, when the run has one, the next
 * year. Leitura queries each kind of code on that year's connection and keeps a Pendencia for each
 * value the rules reject. For a field without a valid sheet line, it also sums the amounts the
 * field would leave out. verificarValoresLidos gathers every finding and reports them together
 * through ctx.falhar as one ValoresInvalidos failure.
 */
#include "generation/ValoresLidos.h"

#include "data/BaseDados.h"
#include "data/RegrasValores.h"
#include "generation/ContextoGeracao.h"
#include "generation/Valores.h"
#include "platform/firebird/Connection.h"
#include "platform/ui/WaitScope.h"
#include "relationships/Relacionar.h"

#include <QStringList>

namespace geracao {

namespace {

using relacionamento::Exercicio;
using relacionamento::Tipo;

// Only the codes that are not plain letters, digits and dots can break the
// rule: the statement brings those (and the empty ones), the rule decides.
const QString SUSPEITO = QStringLiteral(" NOT (X.CONTA_SIOPE SIMILAR TO '[0-9A-Za-z.]+')");

// The classification codes of the education fichas a run reads.
const QString SQL_DESPESA = QStringLiteral(
    "SELECT X.CONTA_SIOPE, X.CATEC FROM TABCATEC X WHERE") + SUSPEITO + QStringLiteral(
    " AND EXISTS (SELECT 1 FROM DESDIS D WHERE D.CATEC = X.CATEC AND D.FUNCAO = '12' AND D.EXTRA = 'N')");

// Each SIOPE field of the education fichas, with one of its fichas and its
// sheet line (NULL when SIOPE_TIPO lacks the field).
const QString SQL_LINHAS = QStringLiteral(
    "SELECT D.SIOPE_ID, MIN(D.FICHA) AS FICHA, M.SIOPE_ID AS EXISTE, M.CAMPO_PLANILHA "
    "FROM DESDIS D LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID "
    "WHERE D.SIOPE_ID IS NOT NULL AND D.FUNCAO = '12' AND D.EXTRA = 'N' "
    "GROUP BY D.SIOPE_ID, M.SIOPE_ID, M.CAMPO_PLANILHA ORDER BY D.SIOPE_ID");

// The amounts of the education fichas of some SIOPE fields (the list is
// made of the integers DESDIS holds), for the period of the run.
QString sqlValoresDosCampos(const QStringList &campos, bool comEmpresa)
{
    // The entries of `campos` go into the IN list as text. valoresDosCampos builds each entry from
    // an integer. The EMPRESA condition is added only when `comEmpresa` is set.
    return QStringLiteral(
               "SELECT D.SIOPE_ID, D.FICHA, (SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, SUM(A.EMPATUAL) AS "
               "EMPENHADO, SUM(A.LIQATUAL) AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO "
               "FROM DESPESA_NIVEL(:DATAINI,:DATAFIM) AS A INNER JOIN DESDIS AS D ON D.FICHA = A.FICHA "
               "WHERE D.EXTRA = 'N' AND D.FUNCAO = '12' AND D.SIOPE_ID IN (")
           + campos.join(QLatin1Char(',')) + QStringLiteral(") ")
           + (comEmpresa ? QStringLiteral("AND D.EMPRESA = :EMPRESA ") : QString())
           + QStringLiteral("GROUP BY D.SIOPE_ID, D.FICHA ORDER BY D.SIOPE_ID, D.FICHA");
}

QString texto(const QVariant &v)
{
    // An invalid or null value gives an empty string, so a null code is treated like an empty one.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Why a code read from a table may not go into the file; empty when it may.
QString motivoCodigo(const QString &codigo)
{
    // The text rules of regras come first. After them, ";" is refused because it would split the
    // line of the import file.
    if (QString motivo = regras::motivoTextoCodigo(codigo); !motivo.isEmpty())
        return motivo;
    if (codigo.contains(QLatin1Char(';')))
        return QStringLiteral("O código SIOPE ") + regras::visivel(codigo)
               + QStringLiteral(" contém \";\", o separador do arquivo de importação.");
    return {};
}

class Leitura
{
  public:
    // The next year reads through ConexaoSeg, the current year through Conexao.
    Leitura(ContextoGeracao &ctx, bool seguinte)
        : m_ctx(ctx), m_seguinte(seguinte), m_conexao(seguinte ? ctx.dm.ConexaoSeg : ctx.dm.Conexao)
    {
    }

    void codigos(Tipo tipo)
    {
        const relacionamento::Conjunto conjunto(m_ctx.dm, tipo, m_seguinte ? Exercicio::Seguinte : Exercicio::Atual);
        // Expenses use the fixed TABCATEC statement, limited to education fichas. Revenue and
        // deductions wrap the Conjunto's own statement and filter it with SUSPEITO. That statement
        // must therefore supply a CONTA_SIOPE column.
        const QString sql = tipo == Tipo::Despesa
                                ? SQL_DESPESA
                                : QStringLiteral("SELECT * FROM (") + conjunto.sql() + QStringLiteral(") X WHERE")
                                      + SUSPEITO;
        const fb::ResultSet r = ui::runApart([&] { return m_conexao.query(sql); });
        const QString campoCodigo = conjunto.campoCodigo();
        for (int i = 0; i < r.size(); ++i) {
            const QString conta = texto(r.value(i, QStringLiteral("CONTA_SIOPE")));
            // An expense code of blanks alone is one without code (the
            // engine compares it equal to ''): the check of the elements
            // lists it as not related.
            if (tipo == Tipo::Despesa && conta.count(QLatin1Char(' ')) == conta.size())
                continue;
            const QString motivo = motivoCodigo(conta);
            if (motivo.isEmpty())
                continue;
            Pendencia p = nova();
            p.tabela = tipo == Tipo::Receita   ? QStringLiteral("RECDIS")
                       : tipo == Tipo::Deducao ? QStringLiteral("RECORC_DEDUCOES")
                                               : QStringLiteral("TABCATEC");
            p.codigo = texto(r.value(i, campoCodigo)).trimmed();
            // SQL_DESPESA selects no FICHA column, so only revenue and deduction findings carry a
            // ficha.
            if (tipo != Tipo::Despesa)
                p.ficha = texto(r.value(i, QStringLiteral("FICHA")));
            p.valor = conta;
            p.descricao = p.tabela + QStringLiteral(".CONTA_SIOPE ") + regras::visivel(conta);
            p.detalhe = motivo;
            m_itens.append(p);
        }
    }

    void linhas()
    {
        const fb::ResultSet r = ui::runApart([&] { return m_conexao.query(SQL_LINHAS); });
        for (int i = 0; i < r.size(); ++i) {
            const QString id = texto(r.value(i, QStringLiteral("SIOPE_ID")));
            const QString linha = texto(r.value(i, QStringLiteral("CAMPO_PLANILHA")));
            // A field missing from SIOPE_TIPO (its left-joined id is null) is reported as missing.
            // Otherwise regras judges the sheet line.
            const QString motivo = texto(r.value(i, QStringLiteral("EXISTE"))).isEmpty()
                                       ? QStringLiteral("O campo ") + id
                                             + QStringLiteral(" não existe na tabela de campos do SIOPE.")
                                       : regras::motivoLinhaPlanilha(linha);
            if (motivo.isEmpty())
                continue;
            Pendencia p = nova();
            p.tabela = QStringLiteral("SIOPE_TIPO");
            p.ficha = texto(r.value(i, QStringLiteral("FICHA")));
            p.codigo = id;
            p.valor = linha;
            p.descricao = QStringLiteral("SIOPE_TIPO.CAMPO_PLANILHA do campo ") + id + QLatin1Char(' ')
                          + regras::visivel(linha);
            p.detalhe = motivo;
            m_itens.append(p);
        }
        // Must run after the loop, because it reads back the SIOPE_TIPO findings just added.
        valoresDosCampos();
    }

    const QList<Pendencia> &itens() const { return m_itens; }

  private:
    // What each field without a line leaves out of the file: its fichas and
    // their amounts, summed.
    void valoresDosCampos()
    {
        QStringList campos;
        for (const Pendencia &p : std::as_const(m_itens))
            if (p.tabela == QLatin1String("SIOPE_TIPO"))
                campos << QString::number(p.codigo.toLongLong());
        if (campos.isEmpty())
            return;
        const fb::ResultSet r = ui::runApart([&] {
            return m_conexao.query(sqlValoresDosCampos(campos, !m_ctx.empresa.isEmpty()), m_ctx.parametrosDoPeriodo());
        });
        for (Pendencia &p : m_itens) {
            if (p.tabela != QLatin1String("SIOPE_TIPO"))
                continue;
            QStringList fichas;
            // Four running sums, in the order of the columns below and of titulosValoresDespesa.
            QList<qint64> soma(4, 0);
            for (int i = 0; i < r.size(); ++i) {
                // Every row is scanned for each finding, and rows are matched by numeric id.
                if (r.value(i, QStringLiteral("SIOPE_ID")).toLongLong() != p.codigo.toLongLong())
                    continue;
                fichas << texto(r.value(i, QStringLiteral("FICHA")));
                int k = 0;
                for (const char *coluna : {"DOT_ATUAL", "EMPENHADO", "LIQUIDADO", "PAGO"})
                    soma[k++] += centavos(r.value(i, QString::fromLatin1(coluna)));
            }
            // A field with no fichas among the period's rows gets no sentence about amounts left
            // out.
            if (!fichas.isEmpty())
                p.detalhe += QStringLiteral(" Fica de fora do arquivo (ficha(s) ") + fichas.join(QStringLiteral(", "))
                             + QStringLiteral("): ") + descreverValores(titulosValoresDespesa(p.exercicio), soma)
                             + QLatin1Char('.');
        }
    }

    Pendencia nova() const
    {
        Pendencia p;
        p.tipo = TipoPendencia::ValoresInvalidos;
        p.anoSeguinte = m_seguinte;
        p.exercicio = m_seguinte ? m_ctx.anoSeguinte() : m_ctx.ano();
        return p;
    }

    ContextoGeracao &m_ctx;
    bool m_seguinte;
    fb::Connection &m_conexao;
    QList<Pendencia> m_itens;
};

// "Tabela RECDIS, ficha 7 (exercício 2017): O código SIOPE ..."
QString linhaDaMensagem(const Pendencia &p)
{
    // For example: "Tabela SIOPE_TIPO, ficha 12, campo 345 (exercício 2017): ...".
    QString onde = QStringLiteral("Tabela ") + p.tabela;
    if (!p.ficha.isEmpty())
        onde += QStringLiteral(", ficha ") + p.ficha;
    if (!p.codigo.isEmpty())
        onde += (p.tabela == QLatin1String("SIOPE_TIPO") ? QStringLiteral(", campo ") : QStringLiteral(", código "))
                + p.codigo;
    return onde + QStringLiteral(" (exercício ") + p.exercicio + QStringLiteral("): ") + p.detalhe;
}

} // namespace

void verificarValoresLidos(ContextoGeracao &ctx)
{
    QList<Pendencia> itens;
    // The current year is read first. The next year is read only when the context has one;
    // otherwise the loop ends.
    for (const bool seguinte : {false, true}) {
        if (seguinte && !ctx.comAnoSeguinte())
            break;
        Leitura leitura(ctx, seguinte);
        if (ctx.escolhas.receitas) {
            leitura.codigos(Tipo::Receita);
            leitura.codigos(Tipo::Deducao);
        }
        if (ctx.escolhas.despesas) {
            leitura.codigos(Tipo::Despesa);
            if (!seguinte) // the next year's fichas go to the lines of the current year's fields
                leitura.linhas();
        }
        itens += leitura.itens();
    }
    // Nothing found: the function returns without a failure.
    if (itens.isEmpty())
        return;
    QStringList linhas;
    for (const Pendencia &p : std::as_const(itens))
        linhas << linhaDaMensagem(p);
    // One message lists every finding, one per '\r'-separated line, and the Pendencia list goes
    // along with it.
    ctx.falhar({TipoPendencia::ValoresInvalidos,
                QStringLiteral("Valores das tabelas da suíte que não podem ir para o arquivo de importação:\r")
                    + linhas.join(QLatin1Char('\r'))
                    + QStringLiteral("\rNada foi gravado. Corrija-os (siope-gerador pendencias mostra como) e gere o "
                                     "arquivo novamente."),
                ui::Icon::Warning, std::nullopt, itens});
}

} // namespace geracao
