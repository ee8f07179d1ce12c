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

QString formatarValor(const QVariant &valor)
{
    const qint64 cents = std::llabs(centavos(valor));
    const QString centsText = QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    return QString::number(cents / 100) + QLocale().decimalPoint() + centsText;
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
