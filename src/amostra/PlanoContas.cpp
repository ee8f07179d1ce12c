/*
 * Generates synthetic expense and revenue charts of accounts deterministically. It inserts them
 * into a fiscal-year database and extends code lists with entries derived from the same charts.
 * planoDespesa and planoReceita walk fixed tables and ask espalhar, a string hash, how many
 * children each node gets, so the output depends only on the text of the codes. inserirPlanos adds
 * to TABCATEC and RECTAB only the codes the database lacks. completarListaDespesa and
 * completarListaReceita turn chart entries into keyed list entries and hand them to completar,
 * which filters them against the seed list through Primeiras and sorts every row by code.
 */
#include "amostra/PlanoContas.h"

#include "platform/firebird/Connection.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <map>

namespace amostra {

namespace {

// A small deterministic spread: the same plan on every run and machine.
int espalhar(const QString &semente, int modulo)
{
    // Each UTF-16 unit is XORed into h and h is then multiplied, wrapping modulo 2^32, so the same
    // string always gives the same h.
    quint32 h = 2166136261u;
    for (QChar c : semente) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    // The result lies in 0 to modulo-1, so modulo must be above zero; modulo 12 yields 0 to 11
    // sub-elements.
    return int(h % quint32(modulo));
}

QString doisDigitos(int n)
{
    // The width is a minimum: 5 gives "05" and 90 stays "90".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

struct GrupoDespesa
{
    const char *categoria, *grupo, *nome;
    std::initializer_list<int> elementos;
};

// Indexed by the category digit; only entries 3 and 4 are read, and the empty ones keep the index
// equal to the digit.
const char *const NOMES_CATEGORIA[] = {"", "", "", "DESPESAS CORRENTES", "DESPESAS DE CAPITAL"};

// Every element of a group is generated under each of the 30 modalities below, so group 3.1, with
// 17 elements, yields 510 element rows before any sub-elements.
const GrupoDespesa GRUPOS_DESPESA[] = {
    {"3", "1", "PESSOAL E ENCARGOS SOCIAIS", {1, 3, 4, 5, 7, 8, 9, 11, 13, 16, 17, 34, 67, 91, 92, 94, 96}},
    {"3", "2", "JUROS E ENCARGOS DA DÍVIDA", {21, 22, 23, 24, 91, 92}},
    {"3", "3", "OUTRAS DESPESAS CORRENTES",
     {4,  5,  6,  8,  10, 14, 18, 19, 20, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
      39, 40, 41, 43, 45, 46, 47, 48, 49, 53, 59, 67, 81, 83, 84, 85, 86, 91, 92, 93, 95, 96}},
    {"4", "4", "INVESTIMENTOS", {14, 20, 30, 39, 41, 42, 51, 52, 61, 67, 91, 92, 93, 96}},
    {"4", "5", "INVERSÕES FINANCEIRAS", {61, 62, 63, 64, 65, 66, 67, 91, 92}},
    {"4", "6", "AMORTIZAÇÃO DA DÍVIDA", {71, 72, 73, 74, 75, 76, 77, 91, 92}},
};

const int MODALIDADES[] = {20, 22, 30, 31, 32, 35, 36, 40, 41, 42, 45, 46, 50, 60, 67,
                           70, 71, 72, 73, 74, 75, 76, 80, 90, 91, 93, 94, 95, 96, 99};

// Modalities whose elements an installation relates (the ones its own
// budget uses); the others stay without a SIOPE code.
bool modalidadeRelacionada(int modalidade)
{
    // Only element rows under these four modalities, and sub-elements under 90 and 71, receive
    // contaSiope.
    return modalidade == 90 || modalidade == 91 || modalidade == 50 || modalidade == 71;
}

Classificacao classificacao(const QString &c, const QString &g, int modalidade, int elemento, int desdobro,
                            QString nome, bool titulo)
{
    Classificacao x;
    x.categoria = c;
    x.grupo = g;
    x.modalidade = doisDigitos(modalidade);
    x.elemento = doisDigitos(elemento);
    x.desdobro = doisDigitos(desdobro);
    // For instance, c "3", g "1", modality 90, element 11 and desdobro 0 give "3.1.90.11.00".
    x.catec = c + u'.' + g + u'.' + x.modalidade + u'.' + x.elemento + u'.' + x.desdobro;
    x.nome = std::move(nome);
    x.titulo = titulo;
    return x;
}

QString digitos(QString codigo)
{
    // The parameter is a copy, so the caller's string keeps its dots: "3.1.90.11.00" becomes
    // "31901100".
    return codigo.remove(QLatin1Char('.'));
}

// The revenue chart: category, origin, kind, heading (the four digits),
// then sub-heading and detail.
struct Categoria
{
    int categoria;
    int origens;
    const char *nome;
};

// Origins per category: codes 11 to 19 under category 1 and 21 to 25 under category 2.
const Categoria CATEGORIAS_RECEITA[] = {
    {1, 9, "RECEITAS CORRENTES"},
    {2, 5, "RECEITAS DE CAPITAL"},
};

CodigoReceita receita(const QString &codigo, const QString &nome, bool titulo)
{
    // Names are cut to 60 characters, so every revenue name fits the limit used for expense names
    // in inserirPlanos.
    return {codigo, nome.left(60), titulo};
}

// Lists: the first entry that is not a title, for each prefix of the seed's
// codes, which an added entry must not precede.
struct Primeiras
{
    std::map<QString, QString> porPrefixo;
    QSet<QString> codigos;

    // codigos holds every seed code, titles included. For each non-title row (CHAVE is not "N"),
    // every prefix from empty to the full code maps to the smallest code carrying it. Seed codes
    // "331901100" and "331901101" both map prefix "3319011" to "331901100", and the empty prefix
    // maps to the smallest non-title code overall.
    explicit Primeiras(const ds::Table &lista)
    {
        for (int i = 0; i < lista.rowCount(); ++i) {
            const QString codigo = lista.text(i, QStringLiteral("CODIGO"));
            codigos.insert(codigo);
            if (lista.text(i, QStringLiteral("CHAVE")) == u"N")
                continue;
            for (qsizetype n = 0; n <= codigo.size(); ++n) {
                auto [it, novo] = porPrefixo.emplace(codigo.left(n), codigo);
                if (!novo && codigo < it->second)
                    it->second = codigo;
            }
        }
    }

    // A code already in the seed is refused. A new title is always accepted. A non-title is
    // refused when, for any of its prefixes, it sorts before the first seed entry with that
    // prefix. Because the empty prefix is included, any non-title below the seed's smallest
    // non-title code is refused. Comparison is QString ordering, character by character.
    bool aceita(const QString &codigo, bool titulo) const
    {
        if (codigos.contains(codigo))
            return false;
        if (titulo)
            return true;
        for (qsizetype n = 0; n <= codigo.size(); ++n)
            if (auto it = porPrefixo.find(codigo.left(n)); it != porPrefixo.end() && codigo < it->second)
                return false;
        return true;
    }
};

struct Entrada
{
    QString tipo, codigo, descricao, chave;
};

void completar(ds::Table &lista, const QString &tag, const QList<Entrada> &extras,
               const QStringList &ausentes)
{
    const Primeiras primeiras(lista);
    QList<QList<QVariant>> linhas;
    // Seed rows are copied in storage order, and the sort below mixes the accepted extras in among
    // them.
    for (int i = 0; i < lista.rowCount(); ++i)
        linhas.append(lista.storageValues(lista.rowId(i)));
    // An entry of ausentes excludes every code that starts with it, not only the equal code.
    auto ausente = [&](const QString &codigo) {
        return std::any_of(ausentes.cbegin(), ausentes.cend(),
                           [&](const QString &a) { return codigo.startsWith(a); });
    };
    // This starts from the seed codes and grows with each accepted extra, so a code repeated in
    // extras is added at most once.
    QSet<QString> vistos = primeiras.codigos;
    for (const Entrada &e : extras) {
        const bool titulo = e.chave == u"N";
        if (vistos.contains(e.codigo) || ausente(e.codigo) || !primeiras.aceita(e.codigo, titulo))
            continue;
        vistos.insert(e.codigo);
        // The fifth column receives the tag. An empty key becomes null, the same as an empty field
        // parsed by listaDeCodigos.
        linhas.append({e.tipo, e.codigo, e.descricao, e.chave.isEmpty() ? QVariant() : QVariant(e.chave), tag});
    }
    // Rows are ordered by the CODIGO text. Codes are unique after the vistos check, so the
    // unstable std::sort still yields one order.
    std::sort(linhas.begin(), linhas.end(),
              [](const QList<QVariant> &a, const QList<QVariant> &b) { return a[1].toString() < b[1].toString(); });
    // The table is reloaded with its own field definitions, so the column layout is unchanged.
    lista.loadRows(lista.fields(), std::move(linhas));
}

} // namespace

QString codigoSiopeDespesa(const QString &catec)
{
    // "3.1.90.11.00" becomes "331901100".
    return QLatin1Char('3') + digitos(catec);
}

QString codigoSiopeReceita(const QString &codre)
{
    // "1112.01.00" becomes "411120100", padded to "41112010000". A longer result is not cut,
    // because leftJustified truncates only on request.
    return QString(QLatin1Char('4') + digitos(codre)).leftJustified(11, QLatin1Char('0'));
}

QList<Classificacao> planoDespesa()
{
    QList<Classificacao> plano;
    QSet<QString> categorias;
    for (const GrupoDespesa &g : GRUPOS_DESPESA) {
        const QString c = QString::fromLatin1(g.categoria);
        const QString gr = QString::fromLatin1(g.grupo);
        // Each category gets one title row, with group "0" and zero levels, e.g. "3.0.00.00.00",
        // emitted before its first group.
        if (!categorias.contains(c)) {
            categorias.insert(c);
            plano.append(classificacao(c, QStringLiteral("0"), 0, 0, 0,
                                       QString::fromUtf8(NOMES_CATEGORIA[c.toInt()]), true));
        }
        plano.append(classificacao(c, gr, 0, 0, 0, QString::fromUtf8(g.nome), true));
        for (int m : MODALIDADES) {
            // Each group × modality pair is a title; the element rows below it are not.
            plano.append(classificacao(c, gr, m, 0, 0,
                                       QStringLiteral("%1 - MODALIDADE %2").arg(QString::fromUtf8(g.nome)).arg(m),
                                       true));
            for (int e : g.elementos) {
                Classificacao x = classificacao(
                    c, gr, m, e, 0, QStringLiteral("Elemento %1 - Grupo %2.%3, Modalidade %4").arg(e).arg(c, gr).arg(m),
                    false);
                const bool relacionada = modalidadeRelacionada(m);
                if (relacionada)
                    x.contaSiope = codigoSiopeDespesa(x.catec);
                plano.append(x);
                // Sub-elements: the direct applications and the transfers
                // to other spheres are detailed, by up to eleven items.
                if (m != 90 && m != 71)
                    continue;
                // Only modalities 90 and 71 reach this point; each of their elements gets 0 to 11
                // sub-elements, chosen by the hash of its catec.
                const int desdobros = espalhar(x.catec, 12);
                for (int d = 1; d <= desdobros; ++d) {
                    Classificacao s = classificacao(c, gr, m, e, d,
                                                    QStringLiteral("Desdobramento %1 do elemento %2.%3.%4.%5")
                                                        .arg(doisDigitos(d), c, gr, doisDigitos(m), doisDigitos(e)),
                                                    false);
                    // A sub-element gets a SIOPE code only when its hash modulo 3 is 1 or 2, which
                    // leaves about a third of them without one.
                    if (relacionada && espalhar(s.catec, 3) != 0)
                        s.contaSiope = codigoSiopeDespesa(s.catec);
                    plano.append(s);
                }
            }
        }
    }
    return plano;
}

QList<CodigoReceita> planoReceita()
{
    QList<CodigoReceita> plano;
    for (const Categoria &cat : CATEGORIAS_RECEITA) {
        const int c = cat.categoria;
        // Category 1 starts with "1000.00.00".
        plano.append(receita(QString::number(c) + QStringLiteral("000.00.00"), QString::fromUtf8(cat.nome), true));
        for (int o = 1; o <= cat.origens; ++o) {
            const QString origem = QStringLiteral("%1%2").arg(c).arg(o);
            plano.append(receita(origem + QStringLiteral("00.00.00"), QStringLiteral("Origem %1").arg(origem), true));
            // Codes nest by appending one digit per level: origin "11" gives kind "111" to "113"
            // or more (3 to 7 kinds), each kind gives 2 to 7 headings such as "1111", and each
            // heading gives 1 to 8 sub-headings such as "1111.01".
            const int especies = 3 + espalhar(origem, 5);
            for (int e = 1; e <= especies; ++e) {
                const QString especie = origem + QString::number(e);
                plano.append(receita(especie + QStringLiteral("0.00.00"), QStringLiteral("Espécie %1").arg(especie), true));
                const int rubricas = 2 + espalhar(especie, 6);
                for (int r = 1; r <= rubricas; ++r) {
                    const QString rubrica = especie + QString::number(r);
                    plano.append(receita(rubrica + QStringLiteral(".00.00"), QStringLiteral("Rubrica %1").arg(rubrica), true));
                    const int alineas = 1 + espalhar(rubrica, 8);
                    for (int a = 1; a <= alineas; ++a) {
                        const QString alinea = rubrica + u'.' + doisDigitos(a);
                        // A sub-heading has no detail items when its first hash modulo 5 is 0 or
                        // 1. Otherwise a second hash, of the text with "x" appended, gives 0 to 5.
                        // The sub-heading is a title only when it has items.
                        const int subalineas = espalhar(alinea, 5) < 2 ? 0 : espalhar(alinea + u'x', 6);
                        plano.append(receita(alinea + QStringLiteral(".00"),
                                             QStringLiteral("Alínea %1 da rubrica %2").arg(doisDigitos(a), rubrica),
                                             subalineas > 0));
                        for (int s = 1; s <= subalineas; ++s)
                            plano.append(receita(alinea + u'.' + doisDigitos(s),
                                                 QStringLiteral("Subalínea %1 da alínea %2").arg(doisDigitos(s), alinea),
                                                 false));
                    }
                }
            }
        }
    }
    // The FUNDEB deductions of every transfer that forms the fund.
    plano.append(receita(QStringLiteral("9000.00.00"), QStringLiteral("DEDUÇÕES DA RECEITA"), true));
    // 48 deduction codes, from "9510.21.01.00" (e=1, r=1, a=1) to "9510.34.06.00".
    for (int e = 1; e <= 2; ++e)
        for (int r = 1; r <= 4; ++r)
            for (int a = 1; a <= 6; ++a)
                plano.append(receita(QStringLiteral("9510.%1%2.%3.00").arg(e + 1).arg(r).arg(doisDigitos(a)),
                                     QStringLiteral("Dedução para o FUNDEB - transferência %1.%2.%3").arg(e + 1).arg(r).arg(a),
                                     false));
    return plano;
}

void inserirPlanos(fb::Connection &conexao)
{
    // The existing codes are read first, so rows already in the seed are neither inserted again
    // nor overwritten.
    QSet<QString> catecs, codres;
    for (const QList<QVariant> &l : conexao.query(QStringLiteral("SELECT CATEC FROM TABCATEC")).rows)
        catecs.insert(l.value(0).toString());
    for (const QList<QVariant> &l : conexao.query(QStringLiteral("SELECT CODRE FROM RECTAB")).rows)
        codres.insert(l.value(0).toString());

    const std::unique_ptr<fb::Statement> despesa = conexao.prepare(QStringLiteral(
        "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CONTA_SIOPE) "
        "VALUES (:CATEC, :NOME, :CATEGORIA, :GRUPO, :MODALIDADE, :ELEMENTO, :DESDOBRO, :CONTA_SIOPE)"));
    for (const Classificacao &x : planoDespesa()) {
        if (catecs.contains(x.catec))
            continue;
        despesa->setParams({{QStringLiteral("CATEC"), x.catec},
                            {QStringLiteral("NOME"), x.nome.left(60)},
                            {QStringLiteral("CATEGORIA"), x.categoria},
                            {QStringLiteral("GRUPO"), x.grupo},
                            {QStringLiteral("MODALIDADE"), x.modalidade},
                            {QStringLiteral("ELEMENTO"), x.elemento},
                            {QStringLiteral("DESDOBRO"), x.desdobro},
                            {QStringLiteral("CONTA_SIOPE"), x.contaSiope.isEmpty() ? QVariant() : QVariant(x.contaSiope)}});
        despesa->execute();
    }
    const std::unique_ptr<fb::Statement> rectab =
        conexao.prepare(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (:CODRE, :NOMRE)"));
    QList<CodigoReceita> codigos = planoReceita();
    // The seed's own codes get their levels too (heading, kind, origin,
    // category), as every code of a chart has.
    for (const QString &codre : std::as_const(codres)) {
        // Deductions (leading 9) and codes shorter than four characters get no level rows.
        if (codre.startsWith(QLatin1Char('9')) || codre.size() < 4)
            continue;
        for (int n = 1; n <= 4; ++n) {
            // For "1112.01.00": n=1 gives "1000.00.00", n=2 "1100.00.00", n=3 "1110.00.00" and n=4
            // "1112.00.00".
            const QString nivel = (codre.left(n) + QStringLiteral("000").left(4 - n)) + QStringLiteral(".00.00");
            codigos.append(receita(nivel, QStringLiteral("Nível %1").arg(codre.left(n)), true));
        }
    }
    for (const CodigoReceita &r : std::as_const(codigos)) {
        if (codres.contains(r.codre))
            continue;
        rectab->setParams({{QStringLiteral("CODRE"), r.codre}, {QStringLiteral("NOMRE"), r.nome}});
        rectab->execute();
        // Recording each inserted code keeps a level shared by many seed codes, such as
        // "1000.00.00", from being inserted twice.
        codres.insert(r.codre);
    }
}

void completarListaDespesa(ds::Table &lista, const QStringList &ausentes)
{
    QList<Entrada> extras;
    int n = 0;
    for (const Classificacao &x : planoDespesa()) {
        // The list goes down to the sub-elements of the direct applications.
        if (!x.titulo && x.desdobro != u"00" && x.modalidade != u"90")
            continue;
        // The entries kept are every title, every element row (desdobro "00") and the sub-elements
        // of modality 90 only; those of 71 are skipped.
        const QString codigo = codigoSiopeDespesa(x.catec);
        QString chave;
        // Category and group titles (modality "00") get key "N", modality titles get an empty key,
        // and non-titles get "#E0001", "#E0002", and so on. The count runs before completar
        // filters, so gaps may remain.
        if (x.titulo)
            chave = x.modalidade == u"00" ? QStringLiteral("N") : QString();
        else
            chave = QStringLiteral("#E%1").arg(++n, 4, 10, QLatin1Char('0'));
        extras.append({QStringLiteral("DESPESA"), codigo, x.nome, chave});
    }
    // Every added expense row carries tag "2017".
    completar(lista, QStringLiteral("2017"), extras, ausentes);
}

void completarListaReceita(ds::Table &lista, const QStringList &ausentes)
{
    QList<Entrada> extras;
    int n = 0;
    for (const CodigoReceita &r : planoReceita()) {
        const QString codigo = codigoSiopeReceita(r.codre);
        const bool deducao = r.codre.startsWith(QLatin1Char('9'));
        // Levels down to the kind are titles; a detailed sub-heading is a
        // grouping entry without a key.
        const bool nivelAlto = r.codre.mid(4) == u".00.00" && r.codre.at(3) == u'0';
        // nivelAlto holds for four digits ending in 0 followed by ".00.00": "1110.00.00" and
        // "9000.00.00" qualify, "1111.00.00" does not. Those titles get "N", other titles get an
        // empty key, and non-titles get "#X0001" onward.
        const QString chave = !r.titulo ? QStringLiteral("#X%1").arg(++n, 4, 10, QLatin1Char('0'))
                              : nivelAlto ? QStringLiteral("N")
                                          : QString();
        extras.append({deducao ? QStringLiteral("DEDUCAO") : QStringLiteral("RECEITA"), codigo, r.nome, chave});
    }
    // Every added revenue row carries tag "2016".
    completar(lista, QStringLiteral("2016"), extras, ausentes);
}

} // namespace amostra
