#include "generation/Valores.h"

#include "platform/firebird/Decimal.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace geracao {

qint64 centavos(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return 0;
    if (valor.metaType() == QMetaType::fromType<fb::Decimal>())
        return valor.value<fb::Decimal>().toCents();
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
        return valor.toLongLong() * 100;
    case QMetaType::QString:
        if (valor.toString().trimmed().isEmpty())
            return 0;
        break;
    default:
        break;
    }
    return std::llround(valor.toDouble() * 100.0);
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

QString codigoPontuado(const QString &codigo)
{
    if (codigo.size() != 11)
        return codigo;
    const QChar dot(QLatin1Char('.'));
    return codigo.mid(0, 1) + dot + codigo.mid(1, 2) + dot + codigo.mid(3, 2) + dot + codigo.mid(5, 2)
           + dot + codigo.mid(7, 2) + dot + codigo.mid(9, 2);
}

} // namespace geracao
