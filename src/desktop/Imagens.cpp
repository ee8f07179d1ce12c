/*
 * Draws every picture the windows use with QPainter, so none come from image files. Each function
 * builds a new pixmap on every call; the small ones start from tela's transparent square.
 * Coordinates are fixed for each size: 16 px for the status and small button icons, 32 for exit,
 * 48 for generate. The banner alone has a variable height and scales its text to it.
 */
#include "desktop/Imagens.h"

#include <QPainter>
#include <QPainterPath>

namespace desktop::imagens {

namespace {

QPixmap tela(int lado)
{
    // The transparent fill matters because QPixmap contents start undefined, and the corners
    // around round shapes must stay see-through.
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    return p;
}

} // namespace

QIcon estado(int indice)
{
    // The colours are indexed in the same order as the switch cases below: red, green, amber,
    // grey.
    static const QColor cores[] = {QColor(200, 40, 40), QColor(40, 150, 60), QColor(230, 160, 20),
                                   QColor(130, 130, 130)};
    QPixmap p = tela(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Only the colour is clamped. For example, 7 gives grey with a dash, and -1 gives the red
    // circle but still a dash, because the switch falls to default.
    const QColor cor = cores[qBound(0, indice, 3)];
    g.setPen(cor.darker(140));
    g.setBrush(cor);
    g.drawEllipse(QRectF(1, 1, 14, 14));
    // Every glyph is drawn with a 2 px white round-capped pen over the filled disc.
    g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(Qt::NoBrush);
    switch (indice) {
    case 0: // wrong data: a cross
        g.drawLine(QPointF(5, 5), QPointF(11, 11));
        g.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case 1: // done: a tick
        g.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
        break;
    case 2: // being filled: three dots
        // The dots are filled white with no outline, so they stay 2.2 px round.
        g.setBrush(Qt::white);
        g.setPen(Qt::NoPen);
        for (qreal x : {4.0, 7.0, 10.0})
            g.drawEllipse(QRectF(x, 7, 2.2, 2.2));
        break;
    default: // nothing found: a dash
        g.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        break;
    }
    return QIcon(p);
}

QPixmap banner(int altura)
{
    // The width is fixed and only the height varies.
    const int largura = 420;
    QPixmap p(largura, altura);
    p.fill(Qt::black);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient faixa(0, 0, largura, 0);
    faixa.setColorAt(0, QColor(20, 90, 40));
    faixa.setColorAt(1, Qt::black);
    g.fillRect(QRect(0, 0, largura, altura), faixa);
    QFont titulo(QStringLiteral("Tahoma"));
    // Text sizes follow the height. For altura 60, the title is 27 px in the top 36 px, and the
    // subtitle is 9 px in a band starting at y 38, 18 px high.
    titulo.setPixelSize(altura * 45 / 100);
    titulo.setBold(true);
    g.setFont(titulo);
    g.setPen(Qt::white);
    g.drawText(QRect(16, 4, largura - 20, altura * 60 / 100), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("SIOPE"));
    QFont sub(QStringLiteral("Tahoma"));
    // The subtitle never goes below 9 px, even in short banners.
    sub.setPixelSize(qMax(9, altura * 15 / 100));
    g.setFont(sub);
    g.setPen(QColor(200, 230, 200));
    g.drawText(QRect(18, altura * 64 / 100, largura - 20, altura * 30 / 100), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Gerador de Arquivos"));
    return p;
}

QIcon sair()
{
    QPixmap p = tela(32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(5, 4, 14, 24)); // the door
    g.setPen(QPen(QColor(240, 80, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawLine(QPointF(13, 16), QPointF(28, 16)); // the arrow out
    g.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
    return QIcon(p);
}

QIcon gerar()
{
    QPixmap p = tela(48);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A sheet with lines and a green arrow.
    g.setPen(QPen(QColor(90, 90, 90), 1.5));
    g.setBrush(Qt::white);
    // The sheet's top-right corner is cut from (30,4) to (38,12) as a folded corner.
    QPainterPath folha;
    folha.moveTo(10, 4);
    folha.lineTo(30, 4);
    folha.lineTo(38, 12);
    folha.lineTo(38, 44);
    folha.lineTo(10, 44);
    folha.closeSubpath();
    g.drawPath(folha);
    g.setPen(QPen(QColor(150, 150, 150), 1.5));
    // Five text lines are drawn, at y 16, 21, 26, 31 and 36.
    for (int y = 16; y <= 36; y += 5)
        g.drawLine(QPointF(15, y), QPointF(33, y));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 150, 60));
    // The arrow's shaft runs from x 24 to 46, and its head ends at x 48, the icon's right edge.
    g.drawPolygon(QPolygonF({QPointF(24, 28), QPointF(46, 28), QPointF(46, 22), QPointF(24, 22)}));
    g.drawPolygon(QPolygonF({QPointF(40, 16), QPointF(48, 25), QPointF(40, 34)}));
    return QIcon(p);
}

QIcon pasta()
{
    QPixmap p = tela(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(160, 120, 20));
    g.setBrush(QColor(240, 200, 80));
    g.drawRect(QRectF(1.5, 4.5, 13, 9));
    // The small rectangle above the body is the folder's tab.
    g.drawRect(QRectF(1.5, 2.5, 6, 2));
    return QIcon(p);
}

QIcon lupa()
{
    QPixmap p = tela(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 60), 2));
    g.setBrush(QColor(200, 230, 255));
    g.drawEllipse(QRectF(2, 2, 8, 8));
    // The handle starts at the lens's edge and runs down to the right.
    g.drawLine(QPointF(9, 9), QPointF(14, 14));
    return QIcon(p);
}

} // namespace desktop::imagens
