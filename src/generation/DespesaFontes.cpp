#include "generation/DespesaFontes.h"

#include "data/BaseDados.h"
#include "generation/ContextoGeracao.h"
#include "generation/DespesaVerificacoes.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Decimal.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <map>

namespace geracao::despesa {

namespace {

const QString CAMPOS_FICHA = QStringLiteral(
    "SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.SIOPE_ID, M.CAMPO_PLANILHA, D.TIPO, "
    "C.CONTA_SIOPE as CODIGO");
const QString VALORES_EXERCICIO = QStringLiteral(
    ", (SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, SUM(A.EMPATUAL) AS EMPENHADO, SUM(A.LIQATUAL) "
    "AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO");
const QString VALOR_ANO_SEGUINTE = QStringLiteral(", (SUM(A.DOTAC)) AS DOT_ATUAL");
// The period goes to the procedure as bound dates.
const QString JUNCOES = QStringLiteral(" FROM DESPESA_NIVEL(:DATAINI,:DATAFIM) as A "
                                       "INNER JOIN DESDIS AS D on D.FICHA = A.FICHA "
                                       "INNER JOIN TABCATEC AS C on C.CATEC = A.CATEC "
                                       "LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID "
                                       "WHERE (D.EXTRA = 'N') ");
const QString AGRUPAMENTO = QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ");
// Sub-function and code as the sheet procedures order; then the other
// grouped columns, so that rows of one sub-function and code always come in
// the same order.
const QString ORDEM = QStringLiteral("ORDER BY D.SUBFUNCAO, C.CONTA_SIOPE, D.FICHA, D.CATEC, C.NOME, "
                                     "D.SIOPE_ID, M.CAMPO_PLANILHA, D.TIPO ");
const QString ORDEM_POR_POSICAO = QStringLiteral("ORDER BY 3, 8, 1, 2, 4, 5, 6, 7");

enum class Valores { Exercicio, Nenhum, AnoSeguinte };

QString colunasDe(Valores v)
{
    switch (v) {
    case Valores::Exercicio: return VALORES_EXERCICIO;
    case Valores::AnoSeguinte: return VALOR_ANO_SEGUINTE;
    case Valores::Nenhum: break;
    }
    return {};
}

QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The engine compares texts as if padded with blanks.
QString semBrancosFinais(const QString &t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == t.size() ? t : t.left(n);
}

QVariant nulo(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v : QVariant();
}

// The columns of a sheet statement's result, found once.
struct Colunas
{
    int ficha, catec, subfuncao, nome, siopeId, campoPlanilha, tipo, codigo;
    int dotAtual, empenhado, liquidado, pago; // -1 when not selected

    explicit Colunas(const fb::ResultSet &r)
        : ficha(r.columnIndex(QStringLiteral("FICHA"))),
          catec(r.columnIndex(QStringLiteral("CATEC"))),
          subfuncao(r.columnIndex(QStringLiteral("SUBFUNCAO"))),
          nome(r.columnIndex(QStringLiteral("NOME"))),
          siopeId(r.columnIndex(QStringLiteral("SIOPE_ID"))),
          campoPlanilha(r.columnIndex(QStringLiteral("CAMPO_PLANILHA"))),
          tipo(r.columnIndex(QStringLiteral("TIPO"))),
          codigo(r.columnIndex(QStringLiteral("CODIGO"))),
          dotAtual(r.columnIndex(QStringLiteral("DOT_ATUAL"))),
          empenhado(r.columnIndex(QStringLiteral("EMPENHADO"))),
          liquidado(r.columnIndex(QStringLiteral("LIQUIDADO"))),
          pago(r.columnIndex(QStringLiteral("PAGO")))
    {
    }

    LinhaDespesa linha(const QList<QVariant> &v) const
    {
        LinhaDespesa l;
        l.subfuncao = texto(v.at(subfuncao));
        l.nome = nulo(v.at(nome));
        l.siopeId = texto(v.at(siopeId));
        l.campoPlanilha = texto(v.at(campoPlanilha));
        l.tipo = texto(v.at(tipo));
        l.codigoNulo = !v.at(codigo).isValid() || v.at(codigo).isNull();
        l.codigo = texto(v.at(codigo));
        auto valor = [&](int c) { return c < 0 ? QVariant() : nulo(v.at(c)); };
        l.dotAtual = valor(dotAtual);
        l.empenhado = valor(empenhado);
        l.liquidado = valor(liquidado);
        l.pago = valor(pago);
        return l;
    }
};

// The period and the company, and the sub-function and code of a selection,
// bound by name: only the names the statement uses.
fb::Params parametros(const ContextoGeracao &ctx, const QStringList &usados, const SelecaoDespesa *s)
{
    fb::Params todos;
    todos.insert(QStringLiteral("DATAINI"), QDate::fromString(ctx.DATA_INICIAL, QStringLiteral("dd/MM/yyyy")));
    todos.insert(QStringLiteral("DATAFIM"), QDate::fromString(ctx.DATA_FINAL, QStringLiteral("dd/MM/yyyy")));
    if (!ctx.empresa.isEmpty())
        todos.insert(QStringLiteral("EMPRESA"), ctx.empresa.toLongLong());
    if (s) {
        todos.insert(QStringLiteral("SUBFUNCAO"), s->subfuncoes.value(0));
        if (s->codigo)
            todos.insert(QStringLiteral("CODIGO"), *s->codigo);
    }
    fb::Params p;
    for (const QString &nome : usados)
        p.insert(nome, todos.value(nome));
    return p;
}

// Statements prepared once per text on one connection.
class Preparados
{
public:
    explicit Preparados(fb::Connection &c) : m_conexao(c) {}

    fb::ResultSet abrir(const QString &sql, const ContextoGeracao &ctx, const SelecaoDespesa *s)
    {
        std::unique_ptr<fb::Statement> &st = m_comandos[sql];
        if (!st)
            st = m_conexao.prepare(sql);
        st->setParams(parametros(ctx, st->paramNames(), s));
        return st->open();
    }

private:
    fb::Connection &m_conexao;
    std::map<QString, std::unique_ptr<fb::Statement>> m_comandos;
};

QList<LinhaDespesa> linhasDe(const fb::ResultSet &r)
{
    const Colunas c(r);
    QList<LinhaDespesa> linhas;
    linhas.reserve(r.size());
    for (const QList<QVariant> &v : r.rows)
        linhas.append(c.linha(v));
    return linhas;
}

class FontePorChamada : public FonteDespesa
{
public:
    explicit FontePorChamada(ContextoGeracao &ctx)
        : m_ctx(ctx), m_atual(ctx.dm.Conexao), m_seguinte(ctx.dm.ConexaoSeg)
    {
    }

    QList<LinhaDespesa> exercicio(const SelecaoDespesa &s) override
    {
        return linhasDe(m_atual.abrir(sql(Valores::Exercicio, s), m_ctx, &s));
    }
    QList<LinhaDespesa> fichas(const SelecaoDespesa &s) override
    {
        return linhasDe(m_atual.abrir(sql(Valores::Nenhum, s), m_ctx, &s));
    }
    QList<LinhaDespesa> anoSeguinte(const SelecaoDespesa &s) override
    {
        return linhasDe(m_seguinte.abrir(sql(Valores::AnoSeguinte, s), m_ctx, &s));
    }

private:
    static QString sql(Valores v, const SelecaoDespesa &s)
    {
        return CAMPOS_FICHA + colunasDe(v) + JUNCOES + s.sql + AGRUPAMENTO + ORDEM;
    }

    ContextoGeracao &m_ctx;
    Preparados m_atual, m_seguinte;
};

// A row of the one statement: the selection's row, the two grouped columns
// it does not carry, and one bit per condition.
struct LinhaMarcada
{
    LinhaDespesa linha;
    QString ficha, catec;
    quint64 marcas = 0;
    QString tipo, subfuncao; // without trailing blanks, as the engine compares them

    bool mesmoGrupo(const LinhaMarcada &o) const
    {
        const LinhaDespesa &a = linha, &b = o.linha;
        return ficha == o.ficha && catec == o.catec && a.subfuncao == b.subfuncao && a.nome == b.nome
               && a.siopeId == b.siopeId && a.campoPlanilha == b.campoPlanilha && a.tipo == b.tipo
               && a.codigoNulo == b.codigoNulo && a.codigo == b.codigo;
    }
};

// Two partial sums of one amount: NULL only when both are.
QVariant somaParcial(const QVariant &a, const QVariant &b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    const auto decimal = QMetaType::fromType<fb::Decimal>();
    if (a.metaType() == decimal && b.metaType() == decimal) {
        fb::Decimal x = a.value<fb::Decimal>(), y = b.value<fb::Decimal>();
        while (x.scale < y.scale) {
            x.units *= 10;
            ++x.scale;
        }
        while (y.scale < x.scale) {
            y.units *= 10;
            ++y.scale;
        }
        return QVariant::fromValue(fb::Decimal{x.units + y.units, x.scale});
    }
    return a.toDouble() + b.toDouble();
}

class FonteUmaPassagem : public FonteDespesa
{
public:
    explicit FonteUmaPassagem(ContextoGeracao &ctx)
        : m_ctx(ctx), m_atual(ctx.dm.Conexao), m_seguinte(ctx.dm.ConexaoSeg)
    {
    }

    void prever(const QList<SelecaoDespesa> &selecoes) override
    {
        for (const SelecaoDespesa &s : selecoes)
            incluir(s);
    }

    QList<LinhaDespesa> exercicio(const SelecaoDespesa &s) override
    {
        incluir(s);
        if (!m_linhasAtual)
            m_linhasAtual = carregar(m_atual, Valores::Exercicio);
        return selecionar(*m_linhasAtual, s, nullptr);
    }
    QList<LinhaDespesa> fichas(const SelecaoDespesa &s) override { return exercicio(s); }

    QList<LinhaDespesa> anoSeguinte(const SelecaoDespesa &s) override
    {
        incluir(s);
        if (!m_linhasSeguinte) {
            m_linhasSeguinte = carregar(m_seguinte, Valores::AnoSeguinte);
            m_porCodigo.clear();
            for (int i = 0; i < m_linhasSeguinte->size(); ++i) {
                const LinhaDespesa &l = m_linhasSeguinte->at(i).linha;
                if (!l.codigoNulo)
                    m_porCodigo[semBrancosFinais(l.codigo)].append(i);
            }
        }
        const QList<int> vazia;
        const QList<int> &indices =
            s.codigo ? m_porCodigo.value(semBrancosFinais(*s.codigo), vazia) : vazia;
        return selecionar(*m_linhasSeguinte, s, s.codigo ? &indices : nullptr);
    }

private:
    struct Condicao
    {
        QString sql;        // as the selections carry it: "AND ..."
        QStringList tipos; // the kinds of the selections that use it
    };

    // Adds what `s` needs to the statement; anything new drops the rows read.
    void incluir(const SelecaoDespesa &s)
    {
        bool mudou = false;
        for (const QString &t : s.tipos)
            if (!m_tipos.contains(t)) {
                m_tipos.append(t);
                mudou = true;
            }
        for (const QString &f : s.subfuncoes)
            if (!m_subfuncoes.contains(f)) {
                m_subfuncoes.append(f);
                mudou = true;
            }
        for (const QString &sql : s.condicoes) {
            auto it = std::find_if(m_condicoes.begin(), m_condicoes.end(),
                                   [&](const Condicao &c) { return c.sql == sql; });
            if (it == m_condicoes.end()) {
                if (m_condicoes.size() == 64)
                    throw std::logic_error("too many expense sheet conditions");
                m_condicoes.append({sql, {}});
                it = m_condicoes.end() - 1;
            }
            for (const QString &t : s.tipos)
                if (!it->tipos.contains(t)) {
                    it->tipos.append(t);
                    mudou = true;
                }
        }
        if (mudou) {
            m_linhasAtual.reset();
            m_linhasSeguinte.reset();
        }
    }

    // The condition as a 0/1 column. It is asked only for the kinds whose
    // sheets use it, as their statements ask it only after the kind matched
    // (a cast of a fund code of another kind must not fail here).
    QString marca(int i) const
    {
        QString c = m_condicoes.at(i).sql.trimmed();
        if (!c.startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            throw std::logic_error("an expense sheet condition must begin with AND");
        c = c.mid(3);
        return QStringLiteral(", CASE WHEN (D.TIPO IN (") + listaEntreAspas(m_condicoes.at(i).tipos)
               + QStringLiteral(")) AND (") + c + QStringLiteral(") THEN 1 ELSE 0 END AS CONDICAO_")
               + QString::number(i + 1);
    }

    QString sql(Valores v) const
    {
        QString marcas, grupos;
        for (int i = 0; i < m_condicoes.size(); ++i) {
            marcas += marca(i);
            grupos += QStringLiteral(", ") + QString::number(9 + i);
        }
        QString s = CAMPOS_FICHA + marcas + colunasDe(v) + JUNCOES
                    + QStringLiteral("AND (D.TIPO IN (") + listaEntreAspas(m_tipos)
                    + QStringLiteral(")) AND (D.FUNCAO = '12') AND (D.SUBFUNCAO IN (")
                    + listaEntreAspas(m_subfuncoes) + QStringLiteral(")) ");
        if (!m_ctx.empresa.isEmpty())
            s += QStringLiteral("AND (D.EMPRESA = :EMPRESA) ");
        return s + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8") + grupos + u' '
               + ORDEM_POR_POSICAO;
    }

    QList<LinhaMarcada> carregar(Preparados &p, Valores v)
    {
        const fb::ResultSet r = p.abrir(sql(v), m_ctx, nullptr);
        const Colunas c(r);
        const int primeiraMarca = 8;
        QList<LinhaMarcada> linhas;
        linhas.reserve(r.size());
        for (const QList<QVariant> &valores : r.rows) {
            LinhaMarcada l{c.linha(valores), texto(valores.at(c.ficha)), texto(valores.at(c.catec)), 0, {}, {}};
            l.tipo = semBrancosFinais(l.linha.tipo);
            l.subfuncao = semBrancosFinais(l.linha.subfuncao);
            for (int i = 0; i < m_condicoes.size(); ++i)
                if (valores.at(primeiraMarca + i).toInt() == 1)
                    l.marcas |= quint64(1) << i;
            linhas.append(std::move(l));
        }
        return linhas;
    }

    quint64 marcasDe(const SelecaoDespesa &s) const
    {
        quint64 m = 0;
        for (const QString &sql : s.condicoes)
            for (int i = 0; i < m_condicoes.size(); ++i)
                if (m_condicoes.at(i).sql == sql)
                    m |= quint64(1) << i;
        return m;
    }

    // The rows of `s` in statement order, rows of one group summed.
    QList<LinhaDespesa> selecionar(const QList<LinhaMarcada> &linhas, const SelecaoDespesa &s,
                                   const QList<int> *indices) const
    {
        const quint64 exigidas = marcasDe(s);
        QSet<QString> tipos, subfuncoes;
        for (const QString &t : s.tipos)
            tipos.insert(semBrancosFinais(t));
        for (const QString &f : s.subfuncoes)
            subfuncoes.insert(semBrancosFinais(f));

        QList<LinhaDespesa> resultado;
        const LinhaMarcada *ultima = nullptr;
        const int n = indices ? int(indices->size()) : int(linhas.size());
        for (int k = 0; k < n; ++k) {
            const LinhaMarcada &l = linhas.at(indices ? indices->at(k) : k);
            if ((l.marcas & exigidas) != exigidas || !tipos.contains(l.tipo) || !subfuncoes.contains(l.subfuncao))
                continue;
            // Rows that differ only in a condition this selection ignores
            // are one group of its statement.
            if (ultima && ultima->mesmoGrupo(l)) {
                LinhaDespesa &soma = resultado.last();
                soma.dotAtual = somaParcial(soma.dotAtual, l.linha.dotAtual);
                soma.empenhado = somaParcial(soma.empenhado, l.linha.empenhado);
                soma.liquidado = somaParcial(soma.liquidado, l.linha.liquidado);
                soma.pago = somaParcial(soma.pago, l.linha.pago);
            } else {
                resultado.append(l.linha);
            }
            ultima = &l;
        }
        return resultado;
    }

    ContextoGeracao &m_ctx;
    Preparados m_atual, m_seguinte;
    QStringList m_tipos, m_subfuncoes;
    QList<Condicao> m_condicoes;
    std::optional<QList<LinhaMarcada>> m_linhasAtual, m_linhasSeguinte;
    QHash<QString, QList<int>> m_porCodigo;
};

} // namespace

std::unique_ptr<FonteDespesa> fontePorChamada(ContextoGeracao &ctx)
{
    return std::make_unique<FontePorChamada>(ctx);
}

std::unique_ptr<FonteDespesa> fonteUmaPassagem(ContextoGeracao &ctx)
{
    return std::make_unique<FonteUmaPassagem>(ctx);
}

} // namespace geracao::despesa
