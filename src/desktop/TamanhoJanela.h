#pragma once

#include <QSize>

class QWidget;

namespace desktop {

// Sizes a window to `base` on a small screen and grows it with a larger one
// (up to nine tenths of the working area), never beyond the working area.
void ajustarATela(QWidget *janela, const QSize &base);
// The size that gives, for a working area of `area`.
QSize tamanhoNaTela(const QSize &base, const QSize &area);

} // namespace desktop
