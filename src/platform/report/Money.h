#pragma once

#include <QString>
#include <QVariant>

class QLocale;

// Money in a report: exact cents, summed without loss and printed with the
// pattern "#,0.00;-#,0.00".
namespace report {

// Cents of a field value: fb::Decimal, integer, or float rounded half away
// from zero on its shortest decimal text ("2.675" -> 268, not 267); an empty
// value is 0.
qint64 cents(const QVariant &value);

// "#,0.00;-#,0.00": thousands grouping, two decimals, a leading minus for a
// negative amount, the separators of `locale`.
QString formatMoney(qint64 cents, const QLocale &locale);

} // namespace report
