/*
 * Keeps the entity's chosen linked-resource groups as one text in CADCLI.SIOPE_VINCULO, built from
 * a three-character piece per group. The candidates come from the groups that RECDIS rows use,
 * joined to VINGRUPO for their names. Reading goes lerSiopeVinculo, then codigosDoVinculo to cut
 * the value into codes, then gruposMarcados to tick the candidates. Writing goes the other way:
 * salvarVinculos joins the peca() of the ticked groups, or apagarVinculos sets the column to NULL.
 * Both writes run inside an fb::Transaction that is committed after the UPDATE.
 */
#include "parameters/Vinculos.h"

#include "parameters/Coluna.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Transaction.h"

namespace parametros {

namespace {

const QString SQL_GRUPOS = QStringLiteral(
    "SELECT DISTINCT RECDIS.VINGRUPO, VINGRUPO.VINGRUPONOME FROM RECDIS INNER JOIN VINGRUPO ON "
    "VINGRUPO.VINGRUPO = RECDIS.VINGRUPO ORDER BY RECDIS.VINGRUPO");
const QString SQL_VALOR =
    QStringLiteral("SELECT COALESCE(CADCLI.SIOPE_VINCULO,'') AS SIOPE_VINCULO FROM CADCLI");
// One value per database: every CADCLI row gets it.
const QString SQL_GRAVAR = QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = :SIOPE_VINCULO");
const QString SQL_APAGAR = QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = NULL");
// The width of one piece, shared by peca(), codigosDoVinculo and finalIgnorado; the three must
// agree or a stored value is read back cut at other places.
const int TAMANHO_PECA = 3;

const QString SQL_NOME =
    QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = :VINGRUPO");

} // namespace

QString GrupoVinculo::texto() const
{
    return codigo + QStringLiteral(" - ") + nome;
}

QString GrupoVinculo::peca() const
{
    // The true argument truncates as well as pads: "31" becomes "31 " and a four-character code
    // "2801" becomes "280", so every piece is exactly three characters.
    return codigo.leftJustified(TAMANHO_PECA, QLatin1Char(' '), true);
}

QList<GrupoVinculo> gruposDasReceitas(fb::Connection &conexao)
{
    const fb::ResultSet r = conexao.query(SQL_GRUPOS);
    QList<GrupoVinculo> grupos;
    for (const QList<QVariant> &linha : r.rows)
        grupos.append({textoDaColuna(linha.value(0)), textoDaColuna(linha.value(1))});
    return grupos;
}

QString lerSiopeVinculo(fb::Connection &conexao)
{
    const fb::ResultSet r = conexao.query(SQL_VALOR);
    // COALESCE turns a NULL column into '', and no row also gives "". Only the first row is read,
    // although SQL_GRAVAR writes the value into every row.
    return r.isEmpty() ? QString() : textoDaColuna(r.value(0, QStringLiteral("SIOPE_VINCULO")));
}

QStringList codigosDoVinculo(const QString &valor)
{
    QStringList codigos;
    // The condition i + 3 <= size stops before a partial piece. "28029031 " (9 characters) gives
    // "280", "290" and "31 " at i = 0, 3 and 6; "28031" (5 characters) gives only "280", and "31"
    // is left for finalIgnorado.
    for (int i = 0; i + TAMANHO_PECA <= valor.size(); i += TAMANHO_PECA)
        if (const QString codigo = semBrancosFinais(valor.mid(i, TAMANHO_PECA)); !codigo.isEmpty())
            codigos.append(codigo);
    return codigos;
}

QString finalIgnorado(const QString &valor)
{
    // size - size % 3 is where the last whole piece ends: for "28031", 5 - 2 = 3 and mid(3) is
    // "31". For a size that is a multiple of three it equals size, and mid gives "".
    return semBrancosFinais(valor.mid(valor.size() - valor.size() % TAMANHO_PECA));
}

QString avisoFinalIgnorado(const QString &valor)
{
    const QString final = finalIgnorado(valor);
    // Trailing blanks are already dropped by finalIgnorado, so a value padded only with blanks
    // gets no note.
    if (final.isEmpty())
        return {};
    return QStringLiteral("O valor guardado \"") + semBrancosFinais(valor)
           + QStringLiteral("\" é lido em grupos de três caracteres: o final \"") + final
           + QStringLiteral("\" não forma um grupo e é ignorado.");
}

QList<bool> gruposMarcados(const QList<GrupoVinculo> &grupos, const QString &valor)
{
    const QStringList codigos = codigosDoVinculo(valor);
    QList<bool> marcados;
    for (const GrupoVinculo &g : grupos)
        marcados.append(codigos.contains(semBrancosFinais(g.codigo)));
    return marcados;
}

QString salvarVinculos(fb::Connection &conexao, const QList<GrupoVinculo> &marcados)
{
    QString valor;
    for (const GrupoVinculo &g : marcados)
        valor += g.peca();
    // With nothing ticked, the UPDATE is skipped, so the previous value stays in CADCLI and "" is
    // returned.
    if (!valor.isEmpty()) {
        fb::Transaction transacao(conexao);
        conexao.execute(SQL_GRAVAR, {{QStringLiteral("SIOPE_VINCULO"), valor}});
        transacao.commit();
    }
    return valor;
}

void apagarVinculos(fb::Connection &conexao)
{
    // Unlike salvarVinculos, this writes even when the column already holds nothing.
    fb::Transaction transacao(conexao);
    conexao.execute(SQL_APAGAR);
    transacao.commit();
}

QList<GrupoVinculo> escolherGrupos(const QList<GrupoVinculo> &grupos, const QStringList &codigos,
                                   QStringList &desconhecidos)
{
    QList<GrupoVinculo> escolhidos;
    // The result follows the order of `grupos`, not of `codigos`, and a code asked for twice still
    // yields its group once. The codes are compared exactly, with no trimming of blanks.
    for (const GrupoVinculo &g : grupos)
        if (codigos.contains(g.codigo))
            escolhidos.append(g);
    for (const QString &c : codigos) {
        const bool existe = std::any_of(grupos.begin(), grupos.end(),
                                        [&](const GrupoVinculo &g) { return g.codigo == c; });
        // `desconhecidos` is not cleared here: codes are appended after what it already holds, and
        // each code at most once.
        if (!existe && !desconhecidos.contains(c))
            desconhecidos.append(c);
    }
    return escolhidos;
}

QString nomeDoGrupo(fb::Connection &conexao, const QString &codigo)
{
    // VINGRUPO is queried directly, not through RECDIS, so groups no revenue ficha uses also get
    // their name. An unknown code gives "".
    const fb::ResultSet r = conexao.query(SQL_NOME, {{QStringLiteral("VINGRUPO"), codigo}});
    return r.isEmpty() ? QString() : textoDaColuna(r.value(0, QStringLiteral("VINGRUPONOME")));
}

} // namespace parametros
