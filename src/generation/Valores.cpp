/*
 * Keeps amounts as whole cents and turns them into the import file's text, the printed lists' text
 * and dataset floats. separadorDecimal chooses the import file's decimal separator from the
 * program's default locale or from LC_ALL, LC_NUMERIC and LANG. When
 * usarFormatoBrasileiroSemRegiao changes the default locale, it also sets g_padraoBrasileiro. That
 * flag keeps separadorDecimal from mistaking this fallback for a locale the program chose.
 */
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
    // The sum is made in cents and converted once: an empty field plus 0.1 gives 0.1, and 0.1 plus
    // 0.2 gives 30 cents, stored as 0.3.
    if (!atual.isValid() || atual.isNull())
        return paraCampo(centavos(parcela));
    return paraCampo(centavos(atual) + centavos(parcela));
}

namespace {

// The regional setting for numbers that the environment names (LC_ALL, else
// LC_NUMERIC, else LANG), and whether it is one: C, POSIX, nothing or an
// unknown name are none.
struct RegiaoDoAmbiente
{
    QString definicao; // "LANG=C.UTF-8"; empty when no variable is set
    QString regiao;    // "C", "pt_BR"
    QLocale local;
    bool conhecida = false;
};

RegiaoDoAmbiente regiaoDoAmbiente()
{
    RegiaoDoAmbiente r;
    // The first variable that is set decides, even when its value is not a known region. Later
    // variables are not read.
    for (const char *nome : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString valor = qEnvironmentVariable(nome);
        if (valor.isEmpty())
            continue;
        r.definicao = QString::fromLatin1(nome) + u'=' + valor;
        // Drops the encoding and the modifier: "pt_BR.UTF-8" becomes "pt_BR", and "de_DE@euro"
        // becomes "de_DE".
        r.regiao = valor.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        r.local = QLocale(r.regiao);
        // The language check catches names that QLocale does not know and reads as the C locale.
        r.conhecida = r.regiao != QLatin1String("C") && r.regiao != QLatin1String("POSIX")
                      && r.local.language() != QLocale::C;
        break;
    }
    return r;
}

// Set by usarFormatoBrasileiroSemRegiao(): the default locale then comes
// from the environment's lack of one, not from the program's own choice.
bool g_padraoBrasileiro = false;

} // namespace

SeparadorDecimal separadorDecimal()
{
    const QLocale programa;
    // A default locale that differs from the system's was set by the program. When that locale is
    // the Brazilian fallback, the environment is consulted instead.
    if (programa != QLocale::system() && !g_padraoBrasileiro)
        return {programa.decimalPoint(), QStringLiteral("configuração regional definida pelo programa (")
                                             + programa.name() + u')'};
    const RegiaoDoAmbiente r = regiaoDoAmbiente();
    const QString virgula = QStringLiteral(",");
    if (r.definicao.isEmpty())
        return {virgula, QStringLiteral("nenhuma configuração regional definida (LC_ALL, LC_NUMERIC, LANG): "
                                        "vírgula, como o SIOPE lê")};
    if (r.regiao == QLatin1String("C") || r.regiao == QLatin1String("POSIX"))
        return {virgula, r.definicao + QStringLiteral(" não indica uma configuração regional: vírgula, como o "
                                                      "SIOPE lê")};
    if (!r.conhecida)
        return {virgula, r.definicao + QStringLiteral(" não é uma configuração regional conhecida: vírgula, como "
                                                      "o SIOPE lê")};
    // For example, LANG=en_US.UTF-8 gives ".".
    return {r.local.decimalPoint(), QStringLiteral("configuração regional ") + r.definicao};
}

void usarFormatoBrasileiroSemRegiao()
{
    // A known regional setting is left alone. Only a missing, C, POSIX or unknown setting switches
    // the default to pt_BR.
    if (regiaoDoAmbiente().conhecida)
        return;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    g_padraoBrasileiro = true;
}

QString formatarValor(const QVariant &valor, const QString &separador)
{
    // The sign is dropped and the cents are split: 123456 gives "1234" + separator + "56", and 5
    // gives "0" + separator + "05".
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

QStringList titulosValoresDespesa(const QString &ano)
{
    return {QStringLiteral("Dotação Atualizada ") + ano, QStringLiteral("Empenhado ") + ano,
            QStringLiteral("Liquidado ") + ano, QStringLiteral("Pago ") + ano};
}

QString descreverValores(const QStringList &titulos, const QList<qint64> &centavos)
{
    QStringList partes;
    const QLocale locale;
    // Pairs titles with amounts only as far as both lists go. Extra titles or amounts are ignored.
    for (int i = 0; i < titulos.size() && i < centavos.size(); ++i)
        partes.append(titulos.at(i) + QStringLiteral(": ") + formatarValorImpresso(centavos.at(i), locale));
    return partes.join(QStringLiteral("; "));
}

QString codigoPontuado(const QString &codigo)
{
    // For example, "12345678901" becomes "1.23.45.67.89.01".
    if (codigo.size() != 11)
        return codigo;
    const QChar dot(QLatin1Char('.'));
    return codigo.mid(0, 1) + dot + codigo.mid(1, 2) + dot + codigo.mid(3, 2) + dot + codigo.mid(5, 2)
           + dot + codigo.mid(7, 2) + dot + codigo.mid(9, 2);
}

} // namespace geracao
