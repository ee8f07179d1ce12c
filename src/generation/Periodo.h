#pragma once

#include <QDate>
#include <QString>

namespace geracao {

// The bimester chosen in the selector: the first character of its text,
// 1 to 6; 0 when the text does not start with one (nothing chosen).
int bimestreDaReferencia(const QString &referencia);

// The period is cumulative from 1 January: "01/01/" + year up to the last
// day of the bimester's second month, both as dd/mm/yyyy.
QString dataInicial(const QString &ano);
QString dataFinal(int bimestre, const QString &ano); // empty when `ano` is not a year

// A date of the period as statements bind it (invalid when `ddmmyyyy` is
// not one).
QDate paraData(const QString &ddmmyyyy);

// "dd/mm/yyyy" -> "dd.mm.yyyy", as the expense procedure takes its dates.
QString comPontos(const QString &data);

} // namespace geracao
