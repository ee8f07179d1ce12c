#include "parameters/RecursosEmDobro.h"

#include "parameters/Coluna.h"
#include "parameters/RecursosProprios.h"
#include "parameters/Vinculos.h"
#include "platform/firebird/Connection.h"

#include <algorithm>

namespace parametros {

namespace {

const QString SQL_FONTES_E_GRUPOS = QStringLiteral(
    "SELECT DISTINCT D.FONCODIGO, F.FONCODIGODESC, D.VINGRUPO FROM DESDIS D "
    "INNER JOIN FONCODIGO F ON F.FONCODIGO = D.FONCODIGO "
    "WHERE D.FUNCAO = '12' AND D.EXTRA = 'N' ORDER BY D.FONCODIGO, D.VINGRUPO");

bool contem(const QStringList &codigos, const QString &codigo)
{
    const QString procurado = semBrancosFinais(codigo);
    return std::any_of(codigos.begin(), codigos.end(),
                       [&](const QString &c) { return semBrancosFinais(c) == procurado; });
}

} // namespace

QString RecursoEmDobro::texto() const
{
    return codigo + QStringLiteral(" - ") + descricao + QStringLiteral(" (grupo ") + grupo + QLatin1Char(')');
}

QList<RecursoEmDobro> recursosEmDobro(fb::Connection &conexao, const QStringList &proprios,
                                      const QStringList &grupos)
{
    QList<RecursoEmDobro> emDobro;
    if (proprios.isEmpty() || grupos.isEmpty())
        return emDobro;
    const fb::ResultSet r = conexao.query(SQL_FONTES_E_GRUPOS);
    for (const QList<QVariant> &linha : r.rows) {
        const QString codigo = textoDaColuna(linha.value(0));
        const QString grupo = textoDaColuna(linha.value(2));
        if (contem(proprios, codigo) && contem(grupos, grupo))
            emDobro.append({semBrancosFinais(codigo), textoDaColuna(linha.value(1)), semBrancosFinais(grupo)});
    }
    return emDobro;
}

QList<RecursoEmDobro> recursosEmDobro(fb::Connection &conexao)
{
    return recursosEmDobro(conexao, codigosProprios(fontesDaEducacao(conexao)),
                           codigosDoVinculo(lerSiopeVinculo(conexao)));
}

QString avisoRecursosEmDobro(const QList<RecursoEmDobro> &emDobro)
{
    if (emDobro.isEmpty())
        return {};
    QString texto = QStringLiteral(
        "Há fontes marcadas como recurso próprio cujas fichas da educação estão num grupo de vínculo "
        "escolhido: os valores delas serão somados duas vezes, nas despesas próprias e nas custeadas "
        "com recurso vinculado.");
    for (const RecursoEmDobro &e : emDobro)
        texto += QLatin1Char('\n') + e.texto();
    return texto;
}

} // namespace parametros
