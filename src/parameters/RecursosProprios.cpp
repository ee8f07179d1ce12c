/*
 * Reads the fund codes used by function 12 expenses together with their VINCULADO flag. It turns a
 * list of chosen codes into per-source own-resource flags, reporting codes not listed, and writes
 * the flags back to FONCODIGO. The flag lists are parallel to the fontes list by position.
 */
#include "parameters/RecursosProprios.h"

#include "platform/firebird/Transaction.h"
#include "parameters/Coluna.h"
#include "platform/firebird/Connection.h"

namespace parametros {

namespace {

// Each code appears once, sorted by code; tamanhoDoCodigo reads the last one.
const QString SQL_FONTES = QStringLiteral(
    "SELECT DISTINCT DESDIS.FONCODIGO, FONCODIGO.FONCODIGODESC, FONCODIGO.VINCULADO FROM DESDIS "
    "INNER JOIN FONCODIGO on DESDIS.FONCODIGO = FONCODIGO.FONCODIGO WHERE DESDIS.FUNCAO = '12' "
    "ORDER BY DESDIS.FONCODIGO ");
const QString SQL_MARCAR =
    QStringLiteral("UPDATE FONCODIGO SET VINCULADO = :VINCULADO WHERE FONCODIGO = :FONCODIGO");

} // namespace

QString FonteRecurso::texto() const
{
    return codigo + QStringLiteral(" - ") + descricao;
}

QList<FonteRecurso> fontesDaEducacao(fb::Connection &conexao)
{
    const fb::ResultSet r = conexao.query(SQL_FONTES);
    QList<FonteRecurso> fontes;
    for (const QList<QVariant> &linha : r.rows)
        fontes.append({textoDaColuna(linha.value(0)), textoDaColuna(linha.value(1)), textoDaColuna(linha.value(2))});
    return fontes;
}

int tamanhoDoCodigo(const QList<FonteRecurso> &fontes)
{
    // Takes the length of the last code in list order; an empty list gives 0.
    return fontes.isEmpty() ? 0 : int(fontes.constLast().codigo.size());
}

QStringList codigosProprios(const QList<FonteRecurso> &fontes)
{
    QStringList codigos;
    for (const FonteRecurso &f : fontes)
        if (f.proprio())
            codigos.append(f.codigo);
    return codigos;
}

void salvarRecursos(fb::Connection &conexao, const QList<FonteRecurso> &fontes, const QList<bool> &proprios)
{
    fb::Transaction transacao(conexao);
    const std::unique_ptr<fb::Statement> marcar = conexao.prepare(SQL_MARCAR);
    for (int i = 0; i < fontes.size(); ++i) {
        // Each item by its own code, whatever its length.
        marcar->setParam(QStringLiteral("VINCULADO"),
                         proprios.value(i) ? QStringLiteral("N") : QStringLiteral("S"));
        marcar->setParam(QStringLiteral("FONCODIGO"), fontes.at(i).codigo);
        marcar->execute();
    }
    // The commit comes only after every source has been updated, so the flags change together.
    transacao.commit();
}

QList<bool> escolherFontes(const QList<FonteRecurso> &fontes, const QStringList &codigos,
                           QStringList &desconhecidos)
{
    QList<bool> escolhidas;
    QStringList listados;
    for (const FonteRecurso &f : fontes) {
        // The codes must match exactly; a chosen code with different blanks is not matched and
        // ends up in desconhecidos.
        escolhidas.append(codigos.contains(f.codigo));
        listados.append(f.codigo);
    }
    // A code that is not listed is added once to desconhecidos, and earlier contents of that list
    // are kept.
    for (const QString &c : codigos)
        if (!listados.contains(c) && !desconhecidos.contains(c))
            desconhecidos.append(c);
    return escolhidas;
}

} // namespace parametros
