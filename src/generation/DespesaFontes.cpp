#include "generation/DespesaFontes.h"

#include "data/BaseDados.h"
#include "generation/ContextoGeracao.h"
#include "generation/DespesaVerificacoes.h"
#include "platform/firebird/BackgroundQuery.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Decimal.h"
#include "platform/ui/WaitScope.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace geracao::despesa {

namespace {

const QString CAMPOS_FICHA = QStringLiteral(
    "SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.SIOPE_ID, M.CAMPO_PLANILHA, D.TIPO, "
    "C.CONTA_SIOPE as CODIGO");
const QString VALORES_EXERCICIO = QStringLiteral(
    ", (SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, SUM(A.EMPATUAL) AS EMPENHADO, SUM(A.LIQATUAL) "
    "AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO");
const QString VALOR_ANO_SEGUINTE = QStringLiteral(", (SUM(A.DOTAC)) AS DOT_ATUAL");
// The one statement returns the procedure's rows as they are and sums in
// memory: appropriation and changes apart, since the statements add their
// two sums (NULL when either is).
const QString PARCELAS_EXERCICIO = QStringLiteral(
    ", A.DOTAC, A.ALTDO, A.EMPATUAL AS EMPENHADO, A.LIQATUAL AS LIQUIDADO, A.PAGOATUAL AS PAGO");
const QString PARCELA_ANO_SEGUINTE = QStringLiteral(", A.DOTAC");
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

QString parcelasDe(Valores v)
{
    switch (v) {
    case Valores::Exercicio: return PARCELAS_EXERCICIO;
    case Valores::AnoSeguinte: return PARCELA_ANO_SEGUINTE;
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
    int dotAtual, dotac, altdo, empenhado, liquidado, pago; // -1 when not selected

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
          dotac(r.columnIndex(QStringLiteral("DOTAC"))),
          altdo(r.columnIndex(QStringLiteral("ALTDO"))),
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
        l.ficha = nulo(v.at(ficha));
        l.siopeId = texto(v.at(siopeId));
        l.campoPlanilha = texto(v.at(campoPlanilha));
        l.tipo = texto(v.at(tipo));
        l.codigoNulo = !v.at(codigo).isValid() || v.at(codigo).isNull();
        l.codigo = texto(v.at(codigo));
        l.dotAtual = valor(v, dotAtual);
        l.empenhado = valor(v, empenhado);
        l.liquidado = valor(v, liquidado);
        l.pago = valor(v, pago);
        return l;
    }

    static QVariant valor(const QList<QVariant> &v, int coluna)
    {
        return coluna < 0 ? QVariant() : nulo(v.at(coluna));
    }
};

// The period and the company, and the sub-function and code of a selection,
// by name.
fb::Params parametros(const ContextoGeracao &ctx, const SelecaoDespesa *s)
{
    fb::Params todos = ctx.parametrosDoPeriodo();
    if (s) {
        todos.insert(QStringLiteral("SUBFUNCAO"), s->subfuncoes.value(0));
        if (s->codigo)
            todos.insert(QStringLiteral("CODIGO"), *s->codigo);
    }
    return todos;
}

// Binds the values a statement uses.
void vincular(fb::Statement &st, const fb::Params &todos)
{
    fb::Params p;
    for (const QString &nome : st.paramNames())
        p.insert(nome, todos.value(nome));
    st.setParams(p);
}

// Statements prepared once per text on one connection.
class Preparados
{
public:
    explicit Preparados(fb::Connection &c) : m_conexao(c) {}

    fb::ResultSet abrir(const QString &sql, const ContextoGeracao &ctx, const SelecaoDespesa *s)
    {
        fb::Statement &st = preparado(sql);
        vincular(st, parametros(ctx, s));
        return st.open();
    }

    // The statement of no selection, with the period and company bound.
    fb::Statement &vinculado(const QString &sql, const ContextoGeracao &ctx)
    {
        fb::Statement &st = preparado(sql);
        vincular(st, parametros(ctx, nullptr));
        return st;
    }

private:
    fb::Statement &preparado(const QString &sql)
    {
        std::unique_ptr<fb::Statement> &st = m_comandos[sql];
        if (!st)
            st = m_conexao.prepare(sql);
        return *st;
    }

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

// Texts equal as the engine compares them: trailing blanks ignored.
bool mesmoTexto(QStringView a, QStringView b);

bool mesmoTexto(const QString &a, const QString &b)
{
    return mesmoTexto(QStringView(a), QStringView(b));
}

bool mesmoTexto(QStringView a, QStringView b)
{
    while (a.endsWith(QLatin1Char(' ')))
        a.chop(1);
    while (b.endsWith(QLatin1Char(' ')))
        b.chop(1);
    return a == b;
}

bool mesmoTexto(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || mesmoTexto(QStringView(a.toString()), QStringView(b.toString()));
}

// A row of the one statement: the selection's row, the grouped column it
// does not carry (the classification), the appropriation and its changes
// apart, one bit per condition, and its kind and sub-function as positions
// in the statement's lists.
struct LinhaMarcada
{
    LinhaDespesa linha;
    QString catec;
    QVariant dotac, altdo;
    quint32 marcas = 0;
    quint32 tipo = 0;   // bit of the kind in the statement's kinds; 0: none
    int subfuncao = -1; // position in the statement's sub-functions

    // One group of the sheet statements (GROUP BY their eight columns).
    bool mesmoGrupo(const LinhaMarcada &o) const
    {
        const LinhaDespesa &a = linha, &b = o.linha;
        return a.ficha == b.ficha && mesmoTexto(catec, o.catec) && mesmoTexto(a.subfuncao, b.subfuncao)
               && mesmoTexto(a.nome, b.nome) && mesmoTexto(a.siopeId, b.siopeId)
               && mesmoTexto(a.campoPlanilha, b.campoPlanilha) && mesmoTexto(a.tipo, b.tipo)
               && a.codigoNulo == b.codigoNulo && mesmoTexto(a.codigo, b.codigo);
    }
};

} // namespace
} // namespace geracao::despesa

// Its members move by copying their bytes: the list of rows read grows in
// place, without holding two copies of the rows while it grows.
Q_DECLARE_TYPEINFO(geracao::despesa::LinhaMarcada, Q_RELOCATABLE_TYPE);

namespace geracao::despesa {
namespace {

// One copy of each text: the rows repeat a few names and codes many times.
class Textos
{
public:
    QString operator()(const QString &t)
    {
        auto it = m_textos.constFind(t);
        if (it == m_textos.cend())
            it = m_textos.insert(t);
        return *it;
    }

private:
    QSet<QString> m_textos;
};

// Two partial sums of one amount (SUM: NULL only when both are); with
// `ambas`, the sum of two sums (NULL when either is).
QVariant somaParcial(const QVariant &a, const QVariant &b, bool ambas = false)
{
    if (!a.isValid() || !b.isValid())
        return ambas ? QVariant() : a.isValid() ? a : b;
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

// The positions of the statement's kinds and sub-functions, by text.
struct Posicoes
{
    QHash<QString, int> tipo, subfuncao;
};

// Turns the one statement's rows into marked rows as they are fetched, so
// that the statement's result is never whole in memory; each text is kept
// once.
class Leitor
{
public:
    explicit Leitor(Posicoes posicoes) : m_pos(std::move(posicoes)) {}

    void operator()(const fb::ResultSet &colunas, QList<QVariant> &valores)
    {
        if (!m_colunas) {
            m_colunas.emplace(colunas);
            m_condicoes = colunas.columnIndex(QStringLiteral("CONDICOES"));
        }
        const Colunas &c = *m_colunas;
        LinhaMarcada l;
        l.linha = c.linha(valores);
        LinhaDespesa &d = l.linha;
        d.subfuncao = m_unico(d.subfuncao);
        d.siopeId = m_unico(d.siopeId);
        d.campoPlanilha = m_unico(d.campoPlanilha);
        d.tipo = m_unico(d.tipo);
        d.codigo = m_unico(d.codigo);
        if (d.nome.isValid())
            d.nome = m_unico(d.nome.toString());
        l.dotac = Colunas::valor(valores, c.dotac);
        l.altdo = Colunas::valor(valores, c.altdo);
        l.catec = m_unico(texto(valores.at(c.catec)));
        l.marcas = quint32(valores.at(m_condicoes).toLongLong());
        const int t = m_pos.tipo.value(semBrancosFinais(d.tipo), -1);
        l.tipo = t < 0 ? 0 : quint32(1) << t;
        l.subfuncao = m_pos.subfuncao.value(semBrancosFinais(d.subfuncao), -1);
        linhas.append(std::move(l));
    }

    QList<LinhaMarcada> linhas;

private:
    Posicoes m_pos;
    Textos m_unico;
    std::optional<Colunas> m_colunas;
    int m_condicoes = -1;
};

// The one statement being read on another thread, and its text.
struct Antecipada
{
    QString sql;
    std::shared_ptr<Leitor> leitor;
    std::unique_ptr<fb::BackgroundQuery> consulta;
};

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

    // What has not started yet, of a database whose connection is open (the
    // next year's opens with its first check).
    void antecipar(bool anoSeguinte) override
    {
        if (!m_linhasAtual && !m_antecipadaAtual && m_ctx.dm.Conexao.isOpen())
            m_antecipadaAtual = aoFundo(m_ctx.dm.Conexao, Valores::Exercicio);
        if (anoSeguinte && m_ctx.comAnoSeguinte() && !m_linhasSeguinte && !m_antecipadaSeguinte && m_ctx.dm.ConexaoSeg.isOpen())
            m_antecipadaSeguinte = aoFundo(m_ctx.dm.ConexaoSeg, Valores::AnoSeguinte);
    }

    QList<LinhaDespesa> exercicio(const SelecaoDespesa &s) override
    {
        incluir(s);
        if (!m_linhasAtual) {
            m_linhasAtual = receber(m_antecipadaAtual, Valores::Exercicio);
            if (!m_linhasAtual)
                m_linhasAtual = carregar(m_atual, Valores::Exercicio);
            m_atualPorSubfuncao = porSubfuncao(*m_linhasAtual, m_subfuncoes.size());
        }
        return selecionar(*m_linhasAtual, s, candidatas(m_atualPorSubfuncao, s), Valores::Exercicio);
    }
    QList<LinhaDespesa> fichas(const SelecaoDespesa &s) override { return exercicio(s); }

    QList<LinhaDespesa> anoSeguinte(const SelecaoDespesa &s) override
    {
        incluir(s);
        if (!m_linhasSeguinte) {
            m_linhasSeguinte = receber(m_antecipadaSeguinte, Valores::AnoSeguinte);
            if (!m_linhasSeguinte)
                m_linhasSeguinte = carregar(m_seguinte, Valores::AnoSeguinte);
            m_porCodigo.clear();
            for (int i = 0; i < m_linhasSeguinte->size(); ++i) {
                const LinhaDespesa &l = m_linhasSeguinte->at(i).linha;
                if (!l.codigoNulo)
                    m_porCodigo[semBrancosFinais(l.codigo)].append(i);
            }
        }
        // The next-year statement asks for one code.
        return selecionar(*m_linhasSeguinte, s,
                          s.codigo ? m_porCodigo.value(semBrancosFinais(*s.codigo)) : QList<int>(),
                          Valores::AnoSeguinte);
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
                if (m_tipos.size() == 32)
                    throw std::logic_error("too many expense kinds");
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
                if (m_condicoes.size() == 31)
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

    // The condition as a 0/1 term of the column CONDICOES (bit i for the
    // i-th condition). It is asked only for the kinds whose sheets use it,
    // as their statements ask it only after the kind matched (a cast of a
    // fund code of another kind must not fail here).
    QString marca(int i) const
    {
        QString c = m_condicoes.at(i).sql.trimmed();
        if (!c.startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            throw std::logic_error("an expense sheet condition must begin with AND");
        c = c.mid(3);
        return QStringLiteral("CASE WHEN (D.TIPO IN (") + listaEntreAspas(m_condicoes.at(i).tipos)
               + QStringLiteral(")) AND (") + c + QStringLiteral(") THEN ") + QString::number(qint64(1) << i)
               + QStringLiteral(" ELSE 0 END");
    }

    QString sql(Valores v) const
    {
        QStringList marcas;
        for (int i = 0; i < m_condicoes.size(); ++i)
            marcas.append(marca(i));
        QString s = CAMPOS_FICHA + QStringLiteral(", ")
                    + (marcas.isEmpty() ? QStringLiteral("0") : marcas.join(QStringLiteral(" + ")))
                    + QStringLiteral(" AS CONDICOES") + parcelasDe(v) + JUNCOES
                    + QStringLiteral("AND (D.TIPO IN (") + listaEntreAspas(m_tipos)
                    + QStringLiteral(")) AND (D.FUNCAO = '12') AND (D.SUBFUNCAO IN (")
                    + listaEntreAspas(m_subfuncoes) + QStringLiteral(")) ");
        if (!m_ctx.empresa.isEmpty())
            s += QStringLiteral("AND (D.EMPRESA = :EMPRESA) ");
        return s + ORDEM_POR_POSICAO;
    }

    // The positions the rows' kinds and sub-functions are marked with.
    Posicoes posicoes() const
    {
        Posicoes p;
        for (int i = 0; i < m_tipos.size(); ++i)
            p.tipo.insert(semBrancosFinais(m_tipos.at(i)), i);
        for (int i = 0; i < m_subfuncoes.size(); ++i)
            p.subfuncao.insert(semBrancosFinais(m_subfuncoes.at(i)), i);
        return p;
    }

    QList<LinhaMarcada> carregar(Preparados &p, Valores v)
    {
        Leitor leitor(posicoes());
        p.vinculado(sql(v), m_ctx).each(std::ref(leitor));
        return std::move(leitor.linhas);
    }

    // The statement of `v` started on a connection of its own to the
    // database of `conexao`, read on another thread.
    Antecipada aoFundo(const fb::Connection &conexao, Valores v) const
    {
        Antecipada a{sql(v), std::make_shared<Leitor>(posicoes()), nullptr};
        a.consulta = std::make_unique<fb::BackgroundQuery>(
            conexao.params(), a.sql, parametros(m_ctx, nullptr),
            [leitor = a.leitor](const fb::ResultSet &colunas, QList<QVariant> &valores) {
                (*leitor)(colunas, valores);
            });
        return a;
    }

    // The rows read in the background for `v`, unless they were not all read
    // or the statement has changed since (a selection not foreseen).
    std::optional<QList<LinhaMarcada>> receber(std::optional<Antecipada> &a, Valores v) const
    {
        if (!a)
            return std::nullopt;
        std::optional<QList<LinhaMarcada>> linhas;
        // The windows keep painting while the statement ends.
        if (ui::runApart([&] { return a->consulta->wait(); }) && a->sql == sql(v))
            linhas = std::move(a->leitor->linhas);
        a.reset();
        return linhas;
    }

    quint32 marcasDe(const SelecaoDespesa &s) const
    {
        quint32 m = 0;
        for (const QString &sql : s.condicoes)
            for (int i = 0; i < m_condicoes.size(); ++i)
                if (m_condicoes.at(i).sql == sql)
                    m |= quint32(1) << i;
        return m;
    }

    // Positions of the rows of each sub-function (the rows come ordered by
    // sub-function first, so each list is one stretch).
    static QList<QList<int>> porSubfuncao(const QList<LinhaMarcada> &linhas, qsizetype quantas)
    {
        QList<QList<int>> indice(quantas);
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas.at(i).subfuncao >= 0)
                indice[linhas.at(i).subfuncao].append(i);
        return indice;
    }

    // The rows of `s` among `candidatas` (positions in statement order), the
    // rows of one group summed as the statements of `v` sum them.
    QList<LinhaDespesa> selecionar(const QList<LinhaMarcada> &linhas, const SelecaoDespesa &s,
                                   const QList<int> &candidatas, Valores v) const
    {
        const quint32 exigidas = marcasDe(s);
        quint32 tipos = 0;
        for (const QString &t : s.tipos)
            if (const qsizetype i = m_tipos.indexOf(t); i >= 0)
                tipos |= quint32(1) << i;
        std::vector<char> subfuncoes(size_t(m_subfuncoes.size()), 0);
        for (const QString &f : s.subfuncoes)
            if (const qsizetype i = m_subfuncoes.indexOf(f); i >= 0)
                subfuncoes[size_t(i)] = 1;

        QList<LinhaDespesa> resultado;
        QVariant dotac, altdo; // of the group being summed
        auto fecharGrupo = [&] {
            if (!resultado.isEmpty())
                resultado.last().dotAtual = v == Valores::Exercicio ? somaParcial(dotac, altdo, true) : dotac;
        };
        const LinhaMarcada *ultima = nullptr;
        for (const int k : candidatas) {
            const LinhaMarcada &l = linhas.at(k);
            if ((l.marcas & exigidas) != exigidas || !(l.tipo & tipos) || l.subfuncao < 0
                || !subfuncoes[size_t(l.subfuncao)])
                continue;
            // The rows of one group come one after the other (the statement
            // orders by every grouped column).
            if (ultima && ultima->mesmoGrupo(l)) {
                LinhaDespesa &soma = resultado.last();
                dotac = somaParcial(dotac, l.dotac);
                altdo = somaParcial(altdo, l.altdo);
                soma.empenhado = somaParcial(soma.empenhado, l.linha.empenhado);
                soma.liquidado = somaParcial(soma.liquidado, l.linha.liquidado);
                soma.pago = somaParcial(soma.pago, l.linha.pago);
            } else {
                fecharGrupo();
                resultado.append(l.linha);
                dotac = l.dotac;
                altdo = l.altdo;
            }
            ultima = &l;
        }
        fecharGrupo();
        return resultado;
    }

    // The positions of the rows of the sub-functions of `s`, in statement order.
    QList<int> candidatas(const QList<QList<int>> &indice, const SelecaoDespesa &s) const
    {
        QList<int> r;
        for (const QString &f : s.subfuncoes)
            if (const qsizetype i = m_subfuncoes.indexOf(f); i >= 0)
                r += indice.at(i);
        std::sort(r.begin(), r.end());
        return r;
    }

    ContextoGeracao &m_ctx;
    Preparados m_atual, m_seguinte;
    QStringList m_tipos, m_subfuncoes;
    QList<Condicao> m_condicoes;
    std::optional<QList<LinhaMarcada>> m_linhasAtual, m_linhasSeguinte;
    // A run that ends before it needs what is being read ahead stops the
    // reading (and waits for its thread).
    std::optional<Antecipada> m_antecipadaAtual, m_antecipadaSeguinte;
    QList<QList<int>> m_atualPorSubfuncao;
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
