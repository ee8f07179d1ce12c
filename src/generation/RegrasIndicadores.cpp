/*
 * Reads the indicator rule file as JSON into RegrasIndicadores and checks it while reading.
 * lerRegrasIndicadores parses the document, and Leitor builds each period with its terms and then
 * its indicators. At the first problem it throws ErroRegras naming the file and where the problem
 * is. The terms of a period are read before its indicators, so that each parcel can check that the
 * term ids it names exist. The lookups scan their lists in order and return the first match.
 */
#include "generation/RegrasIndicadores.h"

#include "config/Locais.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace geracao
{

namespace
{

// Qt resource path of the rule file built into the program. It is used when the installation has
// no file of its own.
const QString EMBUTIDO = QStringLiteral(":/indicadores/") + ARQ_REGRAS_INDICADORES;

class Leitor
{
  public:
    explicit Leitor(QString arquivo) : m_arquivo(std::move(arquivo)) {}

    // Throws and never returns. Every check below relies on this to stop the read, so no code
    // after a failed check runs with the bad value.
    [[noreturn]] void erro(const QString &onde, const QString &texto) const
    {
        throw ErroRegras(QStringLiteral("Regras dos indicadores (") + m_arquivo +
                         QStringLiteral("): ") + onde + QStringLiteral(": ") + texto);
    }

    // Anything but an array fails, including a missing key. An empty array is accepted and gives
    // an empty list.
    QStringList textos(const QJsonValue &v, const QString &onde) const
    {
        if (!v.isArray())
            erro(onde, QStringLiteral("falta a lista"));
        QStringList r;
        for (const QJsonValue &x : v.toArray()) {
            if (!x.isString())
                erro(onde, QStringLiteral("a lista só pode ter textos"));
            r << x.toString();
        }
        return r;
    }

    // An absent key gives nullopt. A present key must be a number from 0 to 100, and is kept in
    // hundredths of a percent: 25 becomes 2500, and 12.5 becomes 1250.
    std::optional<int> percentual(const QJsonObject &o, const QString &chave,
                                  const QString &onde) const
    {
        if (!o.contains(chave))
            return std::nullopt;
        const QJsonValue v = o.value(chave);
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 100)
            erro(onde, chave + QStringLiteral(" deve ser um percentual de 0 a 100"));
        return int(std::llround(v.toDouble() * 100));
    }

    TermoRegra termo(const QJsonObject &o) const
    {
        TermoRegra t;
        t.id = o.value(QStringLiteral("id")).toString();
        t.nome = o.value(QStringLiteral("nome")).toString();
        const QString onde = QStringLiteral("termo ") + t.id;
        if (t.id.isEmpty())
            erro(QStringLiteral("termo"), QStringLiteral("falta o id"));
        // When both keys are present, "receita" wins over "despesa". A revenue term needs a list
        // of code prefixes.
        if (o.contains(QStringLiteral("receita"))) {
            t.receita = true;
            t.prefixos = textos(o.value(QStringLiteral("receita")), onde);
        } else if (o.value(QStringLiteral("despesa")).isObject()) {
            const QJsonObject d = o.value(QStringLiteral("despesa")).toObject();
            t.receita = false;
            // An expense term needs both the "linhas" and the "tipos" lists. If either is missing,
            // the read fails.
            t.linhas = textos(d.value(QStringLiteral("linhas")), onde + QStringLiteral(" (linhas)"));
            t.tipos = textos(d.value(QStringLiteral("tipos")), onde + QStringLiteral(" (tipos)"));
        } else {
            erro(onde, QStringLiteral("diga \"receita\" (prefixos) ou \"despesa\" (linhas e tipos)"));
        }
        return t;
    }

    QList<ParcelaRegra> parcelas(const QJsonValue &v, const PeriodoRegras &p,
                                 const QString &onde) const
    {
        if (!v.isArray() || v.toArray().isEmpty())
            erro(onde, QStringLiteral("falta a lista de parcelas"));
        QList<ParcelaRegra> r;
        // Looks the id up in the period being built, so a parcel can name only terms of its own
        // period.
        auto existe = [&](const QString &id) {
            if (!p.termo(id))
                erro(onde, QStringLiteral("termo desconhecido: ") + id);
        };
        for (const QJsonValue &x : v.toArray()) {
            const QJsonObject o = x.toObject();
            ParcelaRegra pr;
            // Only the sign "-" makes a parcel negative. Any other sign, or none, counts as
            // positive.
            pr.negativa = o.value(QStringLiteral("sinal")).toString() == QLatin1String("-");
            pr.nome = o.value(QStringLiteral("nome")).toString();
            // When a parcel has both "termo" and "excedente", "termo" takes precedence.
            if (o.contains(QStringLiteral("termo"))) {
                pr.termo = o.value(QStringLiteral("termo")).toString();
                existe(pr.termo);
            } else if (o.value(QStringLiteral("excedente")).isObject()) {
                const QJsonObject e = o.value(QStringLiteral("excedente")).toObject();
                pr.de = textos(e.value(QStringLiteral("de")), onde);
                pr.menos = textos(e.value(QStringLiteral("menos")), onde);
                // A missing percentual counts as 0, so the excess is then just the sum of `de`
                // less the sum of `menos`.
                pr.percentualBp = percentual(e, QStringLiteral("percentual"), onde).value_or(0);
                for (const QString &id : pr.de + pr.menos)
                    existe(id);
                // An excess has no term to take its name from, so it must carry a name of its own.
                if (pr.nome.isEmpty())
                    erro(onde, QStringLiteral("o excedente precisa de um nome"));
            } else {
                erro(onde, QStringLiteral("cada parcela é um \"termo\" ou um \"excedente\""));
            }
            r << pr;
        }
        return r;
    }

    IndicadorRegra indicador(const QJsonObject &o, const PeriodoRegras &p) const
    {
        IndicadorRegra i;
        i.codigo = o.value(QStringLiteral("codigo")).toString();
        i.nome = o.value(QStringLiteral("nome")).toString();
        i.baseLegal = o.value(QStringLiteral("base_legal")).toString();
        const QString onde = QStringLiteral("indicador ") + i.codigo;
        if (i.codigo.isEmpty() || i.nome.isEmpty())
            erro(onde, QStringLiteral("falta o código ou o nome"));
        i.minimoBp = percentual(o, QStringLiteral("minimo"), onde);
        i.maximoBp = percentual(o, QStringLiteral("maximo"), onde);
        i.naoCalculado = o.value(QStringLiteral("nao_calculado")).toString();
        // An indicator marked nao_calculado skips its numerator and denominator, which may then be
        // absent. Otherwise both must be non-empty parcel lists.
        if (i.naoCalculado.isEmpty()) {
            i.numerador = parcelas(o.value(QStringLiteral("numerador")), p, onde);
            i.denominador = parcelas(o.value(QStringLiteral("denominador")), p, onde);
        }
        return i;
    }

    PeriodoRegras periodo(const QJsonObject &o) const
    {
        PeriodoRegras p;
        p.nome = o.value(QStringLiteral("nome")).toString();
        // A missing or non-numeric year reads as 0, which the check below rejects. "de" equal to
        // "ate" is allowed and covers a single year.
        p.de = o.value(QStringLiteral("de")).toInt();
        p.ate = o.value(QStringLiteral("ate")).toInt();
        const QString onde = QStringLiteral("período ") + p.nome;
        if (p.de <= 0 || p.ate < p.de)
            erro(onde, QStringLiteral("\"de\" e \"ate\" devem ser exercícios, \"de\" até \"ate\""));
        // Sources are kept per period only when the period lists them. Otherwise the list stays
        // empty.
        if (o.contains(QStringLiteral("fontes")))
            p.fontes = textos(o.value(QStringLiteral("fontes")), onde);
        // A missing "termos" array gives no terms. An entry that is not an object becomes an empty
        // object, which then fails for lack of an id.
        for (const QJsonValue &t : o.value(QStringLiteral("termos")).toArray())
            p.termos << termo(t.toObject());
        // Receives `p`, which already holds all the period's terms, so that every parcel can be
        // checked against them.
        for (const QJsonValue &i : o.value(QStringLiteral("indicadores")).toArray())
            p.indicadores << indicador(i.toObject(), p);
        if (p.indicadores.isEmpty())
            erro(onde, QStringLiteral("nenhum indicador"));
        return p;
    }

  private:
    QString m_arquivo;
};

} // namespace

// Revenue: the code must start with any of the prefixes, and an empty prefix matches every code.
// Expense: both the sheet line and the kind must match, with "*" standing for any value in each
// list.
bool TermoRegra::entra(const QString &planilha, const QString &codigo, const QString &tipo) const
{
    if (receita)
        return std::any_of(prefixos.cbegin(), prefixos.cend(),
                           [&](const QString &p) { return codigo.startsWith(p); });
    return (linhas.contains(QStringLiteral("*")) || linhas.contains(planilha)) &&
           (tipos.contains(QStringLiteral("*")) || tipos.contains(tipo));
}

// Returns the first term with this id. A later term with the same id is never found.
const TermoRegra *PeriodoRegras::termo(const QString &id) const
{
    for (const TermoRegra &t : termos)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Periods are searched in file order and the first one that covers `ano` wins. For example, a
// period from 2007 to 2020 covers 2017.
const PeriodoRegras *RegrasIndicadores::doAno(int ano) const
{
    for (const PeriodoRegras &p : periodos)
        if (ano >= p.de && ano <= p.ate)
            return &p;
    return nullptr;
}

ErroRegras::ErroRegras(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}

// An empty folder skips the lookup. The installation's file is used only if it exists as a regular
// file.
QString arquivoRegrasIndicadores(const QString &pastaTabdef)
{
    if (!pastaTabdef.isEmpty()) {
        const QString daInstalacao = config::localizarArquivo(pastaTabdef, ARQ_REGRAS_INDICADORES);
        if (QFileInfo(daInstalacao).isFile())
            return daInstalacao;
    }
    return EMBUTIDO;
}

RegrasIndicadores lerRegrasIndicadores(const QString &arquivo)
{
    const Leitor leitor(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        leitor.erro(QStringLiteral("leitura"), f.errorString());
    QJsonParseError falha;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &falha);
    // A parse failure is reported with the byte offset of the error in the file.
    if (doc.isNull())
        leitor.erro(QStringLiteral("posição ") + QString::number(falha.offset), falha.errorString());
    // A document that is not an object gives an empty object here. That object has no periods, so
    // it fails below.
    const QJsonObject raiz = doc.object();
    RegrasIndicadores r;
    r.arquivo = arquivo;
    if (raiz.contains(QStringLiteral("fontes")))
        r.fontes = leitor.textos(raiz.value(QStringLiteral("fontes")), QStringLiteral("fontes"));
    for (const QJsonValue &p : raiz.value(QStringLiteral("periodos")).toArray())
        r.periodos << leitor.periodo(p.toObject());
    if (r.periodos.isEmpty())
        leitor.erro(QStringLiteral("periodos"), QStringLiteral("nenhum período de regras"));
    return r;
}

} // namespace geracao
