#include "reports/Relatorios.h"

#include "reports/DadosRelatorios.h"

namespace relatorios {

namespace {

QString seguinte(const QString &ano)
{
    // The next year is found by numeric value; a year that is not a number reads as 0 and gives
    // "1".
    return QString::number(ano.toInt() + 1);
}

} // namespace

QStringList titulosRelLog(const QString &ano)
{
    // Returns the same three titles as titulosRelRec; only the third names the following year.
    return {QStringLiteral("Previsão Atualizada ") + ano, QStringLiteral("Receitas Realizadas ") + ano,
            QStringLiteral("Receitas Orçadas ") + seguinte(ano)};
}

QStringList titulosRelRec(const QString &ano)
{
    return {QStringLiteral("Previsão Atualizada ") + ano, QStringLiteral("Receitas Realizadas ") + ano,
            QStringLiteral("Receitas Orçadas ") + seguinte(ano)};
}

QStringList anosDespesa(const QString &ano)
{
    // Four columns get the year itself and the fifth gets the following year, matching the five
    // value columns of the expense lists.
    return {ano, ano, ano, ano, seguinte(ano)};
}

report::Report montar(Relatorio relatorio, const QString &pastaDados, const QString &ano,
                      const QString &nome)
{
    // The lambda captures nome by value, so the entity label returns that name whenever it prints.
    const auto entidade = [nome] { return nome; };
    switch (relatorio) {
    case Relatorio::RelLog:
        return RelLog(carregarLog(pastaDados), titulosRelLog(ano), entidade);
    case Relatorio::RelLogDesp:
        return RelLogDesp(carregarDespLog(pastaDados), anosDespesa(ano), entidade);
    case Relatorio::RelRec:
        return RelRec(IMPRIME_RECEITA(pastaDados), titulosRelRec(ano));
    case Relatorio::RelDesp:
        // RelDesp breaks out to the final return, so any value not matched above also builds the
        // expense report. arquivoPdf and nomeComando follow the same pattern.
        break;
    }
    return RelDesp(IMPRIME_DESPESA(pastaDados), anosDespesa(ano));
}

QString arquivoPdf(Relatorio relatorio)
{
    switch (relatorio) {
    case Relatorio::RelLog:
        return QStringLiteral("receitas-nao-importadas.pdf");
    case Relatorio::RelLogDesp:
        return QStringLiteral("despesas-nao-importadas.pdf");
    case Relatorio::RelRec:
        return QStringLiteral("relatorio-receita.pdf");
    case Relatorio::RelDesp:
        break;
    }
    return QStringLiteral("relatorio-despesa.pdf");
}

QString nomeComando(Relatorio relatorio)
{
    switch (relatorio) {
    case Relatorio::RelLog:
        return QStringLiteral("nao-importadas-receita");
    case Relatorio::RelLogDesp:
        return QStringLiteral("nao-importadas-despesa");
    case Relatorio::RelRec:
        return QStringLiteral("receita");
    case Relatorio::RelDesp:
        break;
    }
    return QStringLiteral("despesa");
}

QList<Relatorio> todos()
{
    // The four reports, in the order listed here.
    return {Relatorio::RelLog, Relatorio::RelLogDesp, Relatorio::RelRec, Relatorio::RelDesp};
}

} // namespace relatorios
