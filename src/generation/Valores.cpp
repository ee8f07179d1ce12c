#include "generation/Valores.h"

#include "platform/report/Money.h"

#include <QLocale>
#include <cstdlib>

namespace geracao {

qint64 centavos(const QVariant &valor)
{
    return report::cents(valor);
}

double paraCampo(qint64 cents)
{
    return double(cents) / 100.0;
}

QVariant somar(const QVariant &atual, const QVariant &parcela)
{
    if (!atual.isValid() || atual.isNull())
        return paraCampo(centavos(parcela));
    return paraCampo(centavos(atual) + centavos(parcela));
}

SeparadorDecimal separadorDecimal()
{
    const QLocale programa;
    if (programa != QLocale::system())
        return {programa.decimalPoint(), QStringLiteral("configuração regional definida pelo programa (")
                                             + programa.name() + u')'};
    QString variavel, valor;
    for (const char *nome : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        valor = qEnvironmentVariable(nome);
        if (!valor.isEmpty()) {
            variavel = QString::fromLatin1(nome);
            break;
        }
    }
    const QString regiao = valor.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QLocale local(regiao);
    const QString virgula = QStringLiteral(",");
    if (variavel.isEmpty())
        return {virgula, QStringLiteral("nenhuma configuração regional definida (LC_ALL, LC_NUMERIC, LANG): "
                                        "vírgula, como o SIOPE lê")};
    const QString definicao = variavel + u'=' + valor;
    if (regiao == QLatin1String("C") || regiao == QLatin1String("POSIX"))
        return {virgula, definicao + QStringLiteral(" não indica uma configuração regional: vírgula, como o "
                                                    "SIOPE lê")};
    if (local.language() == QLocale::C)
        return {virgula, definicao + QStringLiteral(" não é uma configuração regional conhecida: vírgula, como "
                                                    "o SIOPE lê")};
    return {local.decimalPoint(), QStringLiteral("configuração regional ") + definicao};
}

QString formatarValor(const QVariant &valor, const QString &separador)
{
    const qint64 cents = std::llabs(centavos(valor));
    const QString centsText = QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    return QString::number(cents / 100) + separador + centsText;
}

QString formatarValor(const QVariant &valor)
{
    return formatarValor(valor, separadorDecimal().caractere);
}

QString formatarValorImpresso(qint64 cents, const QLocale &locale)
{
    return report::formatMoney(cents, locale);
}

QString codigoPontuado(const QString &codigo)
{
    if (codigo.size() != 11)
        return codigo;
    const QChar dot(QLatin1Char('.'));
    return codigo.mid(0, 1) + dot + codigo.mid(1, 2) + dot + codigo.mid(3, 2) + dot + codigo.mid(5, 2)
           + dot + codigo.mid(7, 2) + dot + codigo.mid(9, 2);
}

} // namespace geracao
