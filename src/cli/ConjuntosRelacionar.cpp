/*
 * Reads the --tipo and --exercicio values and holds the steps the relationship commands share:
 * opening a set the way the window does, and the final save-or-report step.
 */
#include "cli/ConjuntosRelacionar.h"

#include <QTextStream>

using relacionamento::Exercicio;
using relacionamento::Tipo;

std::optional<Tipo> lerTipo(const QString &texto)
{
    if (texto == QLatin1String("receita"))
        return Tipo::Receita;
    // Both the ASCII and the accented spelling are accepted.
    if (texto == QLatin1String("deducao") || texto == QStringLiteral("dedução"))
        return Tipo::Deducao;
    if (texto == QLatin1String("despesa"))
        return Tipo::Despesa;
    return std::nullopt;
}

std::optional<Exercicio> lerExercicio(const QString &texto)
{
    if (texto.isEmpty() || texto == QLatin1String("atual"))
        return Exercicio::Atual;
    if (texto == QLatin1String("seguinte"))
        return Exercicio::Seguinte;
    return std::nullopt;
}

std::optional<QString> abrirConjunto(relacionamento::Relacionar &r, Exercicio exercicio,
                                     QTextStream &err)
{
    // FormShow runs for both years; for the current year its status text is what is returned.
    QString status = r.FormShow();
    if (exercicio == Exercicio::Atual)
        return status;
    if (!r.temExercicioSeguinte()) {
        err << QStringLiteral("A base de dados do exercício seguinte (") << r.anoSeguinte()
            << QStringLiteral(") não foi encontrada.") << Qt::endl;
        return std::nullopt;
    }
    // For the following year the sub-tab's set is opened here. The status returned is built from
    // that set's row count, in place of FormShow's.
    r.conjunto(exercicio).abrir();
    return relacionamento::registrosEncontrados(r.conjunto(exercicio).tabela().rowCount());
}

int gravarAlteracoes(QTextStream &out, qsizetype alteracoes, bool gravar, const std::function<bool()> &grava)
{
    // Without --gravar nothing is saved and the status is 0, even when there are changes; the
    // reminder is printed only if there is at least one.
    if (!gravar) {
        if (alteracoes > 0)
            out << QString::number(alteracoes)
                << QStringLiteral(" alteração(ões) não gravada(s): use --gravar para gravar.") << Qt::endl;
        return 0;
    }
    // With --gravar and no changes, grava is not called.
    if (alteracoes == 0) {
        out << QStringLiteral("Nada a gravar.") << Qt::endl;
        return 0;
    }
    // A failed save returns 1 with no message here; grava reports the reason itself.
    if (!grava())
        return 1;
    out << QString::number(alteracoes) << QStringLiteral(" alteração(ões) gravada(s).") << Qt::endl;
    return 0;
}
