/*
 * Formats the warning about education fichas counted both as own resources and as linked
 * resources.
 */
#include "parameters/RecursosEmDobro.h"

namespace parametros {

QString RecursoEmDobro::texto() const
{
    // "ficha" is used for a single ficha and "fichas" for several, followed by the list separated
    // by commas.
    return codigo + QStringLiteral(" - ") + descricao + QStringLiteral(" (grupo ") + grupo
           + (fichas.size() == 1 ? QStringLiteral("): ficha ") : QStringLiteral("): fichas "))
           + fichas.join(QStringLiteral(", "));
}

QString avisoRecursosEmDobro(const QList<RecursoEmDobro> &emDobro)
{
    if (emDobro.isEmpty())
        return {};
    QString texto = QStringLiteral(
        "Há fichas da educação que as despesas próprias e as custeadas com recurso vinculado "
        "selecionam com as escolhas atuais (fonte marcada como recurso próprio, grupo de vínculo "
        "escolhido): os valores delas serão somados duas vezes.");
    // The fixed paragraph comes first, then one line per item in the given order.
    for (const RecursoEmDobro &e : emDobro)
        texto += QLatin1Char('\n') + e.texto();
    return texto;
}

} // namespace parametros
