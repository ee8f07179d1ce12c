#pragma once

#include <QString>

// The data packets a generation run leaves in the year's data folder, and
// the revenue report's own data file.
namespace geracao {

inline const QString ARQ_IMPORTAR_RECEITA = QStringLiteral("IMPORTAR_RECEITA_SIOPE.XML");
inline const QString ARQ_REC_NAO_CSV = QStringLiteral("REC_NAO_CSV_SIOPE.XML");
inline const QString ARQ_IMPORTAR_DESPESA = QStringLiteral("IMPORTAR_DESPESA_SIOPE.XML");
inline const QString ARQ_DEP_NAO_CSV = QStringLiteral("DEP_NAO_CSV_SIOPE.XML");
inline const QString ARQ_RELATORIO_RECEITA = QStringLiteral("IMPORTAR_RECEITA_SIOPE_RELATORIO.XML");

} // namespace geracao
