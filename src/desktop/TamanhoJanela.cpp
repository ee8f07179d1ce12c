/*
 * Sizes a window from a base size and the working area of the screen its parent is on, or of the
 * primary screen.
 */
#include "desktop/TamanhoJanela.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace desktop {

QSize tamanhoNaTela(const QSize &base, const QSize &area)
{
    // Room for the frame and title bar.
    const QSize util = area - QSize(40, 80);
    // Grows `base` to nine tenths of the usable area, then caps it at that area: a 1920x1080 area
    // gives 1880x1000 usable and 1692x900, so 800x600 becomes 1692x900.
    return base.expandedTo(util * 9 / 10).boundedTo(util);
}

void ajustarATela(QWidget *janela, const QSize &base)
{
    const QWidget *dono = janela->parentWidget();
    const QScreen *tela = dono ? dono->screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024x768 area is assumed.
    janela->resize(tamanhoNaTela(base, tela ? tela->availableGeometry().size() : QSize(1024, 768)));
}

} // namespace desktop
