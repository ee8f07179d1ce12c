#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLocale;

// Amounts travel as exact cents; the import datasets keep them as 8-byte
// floats, which hold every cent value of a municipal budget exactly enough
// to read back the same cents.
namespace geracao {

// Cents of a value read from the database (fb::Decimal, double, integer)
// or from a dataset field; an empty value is 0.
qint64 centavos(const QVariant &valor);
// The float a dataset field stores for `cents`.
double paraCampo(qint64 cents);
// `atual` (a dataset field, maybe empty) plus `parcela`: an empty field takes
// the value instead of a sum.
QVariant somar(const QVariant &atual, const QVariant &parcela);

// The decimal separator of the import file's amounts, and why: the
// workstation's regional setting for numbers (LC_ALL, else LC_NUMERIC, else
// LANG); where it names none (C, POSIX or nothing, the default of servers
// and containers) the Brazilian comma that the SIOPE application reads. A
// default locale set by the program itself (QLocale::setDefault) counts as
// the workstation's.
struct SeparadorDecimal
{
    QString caractere;
    QString motivo; // e.g. "LANG=C.UTF-8 não indica uma configuração regional: ..."
};
SeparadorDecimal separadorDecimal();

// Where the environment names no regional setting for numbers, makes the
// Brazilian format the program's default, so that amounts shown in windows,
// printed lists and the terminal read as in the import file. Called once at
// start by both front doors.
void usarFormatoBrasileiroSemRegiao();

// "#0.00" of the absolute value, rounded half away from zero, with
// `separador` (by default separadorDecimal()); empty is zero.
QString formatarValor(const QVariant &valor, const QString &separador);
QString formatarValor(const QVariant &valor);

// An amount as the printed lists show it, "#,0.00;-#,0.00": thousands and
// decimal separators of `locale`.
QString formatarValorImpresso(qint64 cents, const QLocale &locale);

// The four expense amounts of `ano` as pending problems name them:
// "Dotação Atualizada 2017", "Empenhado 2017", "Liquidado 2017", "Pago 2017".
QStringList titulosValoresDespesa(const QString &ano);
// "Título: 1.234,56; Título: ..." in the default locale.
QString descreverValores(const QStringList &titulos, const QList<qint64> &centavos);

// An 11-character code c1..c11 is written c1.c2c3.c4c5.c6c7.c8c9.c10c11;
// any other code as it is.
QString codigoPontuado(const QString &codigo);

} // namespace geracao
