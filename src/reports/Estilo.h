/*
 * Small helpers the report builders call so that fonts, the group colour, data sources and value
 * field names come out the same in every report. Each helper returns a fresh value built from the
 * report library's primitives.
 */
#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"
#include "platform/report/TableSource.h"

#include <QColor>
#include <memory>

// What the four reports of a run share.
namespace relatorios::estilo {

// Group bands are framed in light green.
inline const QColor VERDE(192, 220, 192);

inline report::Font roman(double pontos, bool negrito = false, bool italico = false)
{
    return {QStringLiteral("Roman 20cpi"), pontos, negrito, italico};
}

inline report::Font arial(double pontos, bool negrito = false)
{
    return {QStringLiteral("Arial"), pontos, negrito, false};
}

inline std::shared_ptr<const report::DataSource> dados(ds::Table tabela)
{
    // The table is moved into a TableSource and handed out as a shared const source for a
    // section's data.
    return std::make_shared<report::TableSource>(std::move(tabela));
}

inline report::Element campoCortado(double x, double largura, double y, const QString &nome,
                                    const report::Font &fonte)
{
    report::Element e = report::field(x, largura, y, nome, fonte);
    // The same element as report::field, with its cut flag turned on.
    e.cut = true;
    return e;
}

inline QString valor(int n)
{
    // For example, valor(2) gives "VALOR2", the name the packets' value fields use.
    return QStringLiteral("VALOR") + QString::number(n);
}

} // namespace relatorios::estilo
