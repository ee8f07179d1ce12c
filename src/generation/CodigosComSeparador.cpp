#include "generation/CodigosComSeparador.h"

#include "data/BaseDados.h"
#include "generation/ContextoGeracao.h"
#include "platform/firebird/Connection.h"
#include "platform/ui/WaitScope.h"

#include <QStringList>

namespace geracao {

namespace {

QString comSeparador(const QString &coluna)
{
    return QStringLiteral("(") + coluna + QStringLiteral(" CONTAINING ';' OR POSITION(ASCII_CHAR(13) IN ")
           + coluna + QStringLiteral(") > 0 OR POSITION(ASCII_CHAR(10) IN ") + coluna + QStringLiteral(") > 0)");
}

// The code as it can be read in a message: CR and LF named.
QString visivel(QString codigo)
{
    return codigo.replace(QLatin1Char('\r'), QStringLiteral("<CR>")).replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
}

struct Origem
{
    const char *descricao; // "da receita"
    QString sql;           // FICHA, CODIGO
};

// One statement for the database: the first kind of code that holds one,
// in the order given, with one of its fichas.
void verificar(ContextoGeracao &ctx, fb::Connection &conexao, const QString &exercicio,
               const QList<Origem> &origens)
{
    if (origens.isEmpty())
        return;
    QStringList partes;
    for (qsizetype i = 0; i < origens.size(); ++i)
        partes << QStringLiteral("SELECT ") + QString::number(i) + QStringLiteral(" AS ORIGEM, F.* FROM (")
                      + origens.at(i).sql + QStringLiteral(") F");
    const QString sql = QStringLiteral("SELECT FIRST 1 ORIGEM, FICHA, CODIGO FROM (")
                        + partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") ORDER BY ORIGEM");
    // A pass over the fichas: the windows keep painting meanwhile.
    const fb::ResultSet r = ui::runApart([&] { return conexao.query(sql); });
    if (r.isEmpty())
        return;
    const Origem &o = origens.at(r.value(0, QStringLiteral("ORIGEM")).toInt());
    ctx.pararComAviso(QStringLiteral("A ficha ") + r.value(0, QStringLiteral("FICHA")).toString() + QLatin1Char(' ')
                      + QString::fromUtf8(o.descricao) + QStringLiteral(" (exercício ") + exercicio
                      + QStringLiteral(") está relacionada ao código do SIOPE \"")
                      + visivel(r.value(0, QStringLiteral("CODIGO")).toString())
                      + QStringLiteral("\", que contém \";\" ou uma quebra de linha.\r"
                                       "Corrija o relacionamento e gere o arquivo novamente."));
}

} // namespace

void verificarCodigosComSeparador(ContextoGeracao &ctx)
{
    QList<Origem> origens;
    if (ctx.escolhas.receitas) {
        origens.append({"da receita", QStringLiteral("SELECT FICHA, CONTA_SIOPE AS CODIGO FROM RECDIS WHERE ")
                                          + comSeparador(QStringLiteral("CONTA_SIOPE"))});
        origens.append({"de dedução da receita",
                        QStringLiteral("SELECT FICHA, CONTA_SIOPE AS CODIGO FROM RECORC_DEDUCOES WHERE ")
                            + comSeparador(QStringLiteral("CONTA_SIOPE"))});
    }
    if (ctx.escolhas.despesas)
        // The classification table is read first and only the codes that
        // hold a separator are looked for among the fichas: a pass over the
        // table, not a lookup for every ficha.
        origens.append({"da despesa",
                        QStringLiteral("SELECT (SELECT FIRST 1 D.FICHA FROM DESDIS D WHERE D.CATEC = C.CATEC) AS FICHA, "
                                       "C.CONTA_SIOPE AS CODIGO FROM TABCATEC C WHERE ")
                            + comSeparador(QStringLiteral("C.CONTA_SIOPE"))
                            + QStringLiteral(" AND EXISTS (SELECT 1 FROM DESDIS D WHERE D.CATEC = C.CATEC)")});
    verificar(ctx, ctx.dm.Conexao, ctx.ano(), origens);
    if (ctx.sextoBimestre())
        verificar(ctx, ctx.dm.ConexaoSeg, ctx.anoSeguinte(), origens);
}

} // namespace geracao
