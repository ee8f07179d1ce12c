#include "generation/Valores.h"

#include "platform/firebird/Decimal.h"

#include <QLocale>
#include <cmath>
#include <cstdlib>

namespace geracao {

namespace {

// The cents of a float, rounded half away from zero on its shortest decimal
// text ("2.675" -> 268), not on its binary value (2.67499999...).
qint64 centavosDe(double v)
{
    if (!std::isfinite(v))
        return 0;
    const QString texto = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    const QString inteiros = ponto < 0 ? texto : texto.left(ponto);
    const QString decimais = (ponto < 0 ? QString() : texto.mid(ponto + 1)) + QStringLiteral("000");
    qint64 cents = inteiros.toLongLong() * 100 + decimais.left(2).toLongLong();
    if (decimais.at(2).digitValue() >= 5)
        ++cents;
    return v < 0 ? -cents : cents;
}

} // namespace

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
    return centavosDe(valor.toDouble());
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
    const qint64 absoluto = cents < 0 ? -cents : cents;
    const QString texto = locale.toString(absoluto / 100) + locale.decimalPoint()
                          + QString::number(absoluto % 100).rightJustified(2, QLatin1Char('0'));
    return cents < 0 ? QStringLiteral("-") + texto : texto;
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
