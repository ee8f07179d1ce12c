#pragma once

#include "platform/report/Report.h"

#include <QFont>
#include <QStringList>

namespace report {

// The families tried, in order, for a font a layout names. A layout's font
// may be missing on a workstation: "Arial" is replaced by the metric-
// compatible "Liberation Sans" (package fonts-liberation2), then "DejaVu
// Sans"; the printer font "Roman 20cpi" by the narrow serif "Liberation
// Serif", then "DejaVu Serif Condensed"; any other name by itself, then the
// system's sans serif. Needs a QGuiApplication.
QStringList familiesFor(const QString &family);
QString resolvedFamily(const QString &family);

// The font to draw `font` with when one unit of the painter is 1/720 inch:
// its pixel size is ten times its points.
QFont qtFont(const Font &font);

} // namespace report
