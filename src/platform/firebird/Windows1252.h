#pragma once

#include <QByteArray>
#include <QString>

namespace fb {

// The suite's texts are Windows-1252 (code page 1252).
QString fromWindows1252(const QByteArray &bytes);
QByteArray toWindows1252(const QString &text); // characters outside the page become '?'

} // namespace fb
