#pragma once

#include <QString>

// Conditions that separate revenue records from deduction records. Which
// leading digits of a revenue code mark a deduction depends on the state.
// Callers append the text after "AND " inside a WHERE clause.

// True for revenue records (column RECDIS.CODRE) that are not deductions.
QString RETORNA_FILTROCONTAS_RE(const QString &ESTADO);

// True for deductions (column D.CODRE_REF of RECORC_DEDUCOES aliased D)
// whose reference code carries one of the state's deduction prefixes.
QString RETORNA_FILTROCONTAS_REF(const QString &ESTADO);
