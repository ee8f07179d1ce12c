/*
 * Builds the Element values that a layout lists in its bands. One local helper fills the text
 * members (kind, position, width, text, font, alignment), the other the box members (kind,
 * position, width, height), and each public builder calls one of them and sets what its kind adds;
 * every other member keeps its Element default.
 */
#include "platform/report/Report.h"

namespace report {

namespace {

Element text(ElementKind kind, double x, double width, double y, const QString &t, const Font &font,
             Align align)
{
    Element e;
    e.kind = kind;
    e.x = x;
    e.width = width;
    e.y = y;
    e.text = t;
    e.font = font;
    e.align = align;
    return e;
}

Element box(ElementKind kind, double x, double width, double y, double height)
{
    Element e;
    e.kind = kind;
    e.x = x;
    e.width = width;
    e.y = y;
    e.height = height;
    return e;
}

} // namespace

Element label(double x, double width, double y, const QString &t, const Font &font, Align align)
{
    return text(ElementKind::Label, x, width, y, t, font, align);
}

Element field(double x, double width, double y, const QString &name, const Font &font, Align align)
{
    // For a Field the text member carries the field name, not the text that prints.
    return text(ElementKind::Field, x, width, y, name, font, align);
}

Element money(double x, double width, double y, const QString &name, const Font &font)
{
    // Money and Sum take no alignment from the caller: they are always right-aligned.
    return text(ElementKind::Money, x, width, y, name, font, Align::Right);
}

Element sum(double x, double width, double y, const QString &name, const Font &font)
{
    return text(ElementKind::Sum, x, width, y, name, font, Align::Right);
}

Element pageNumber(double x, double width, double y, const Font &font, Align align)
{
    // The text stays empty; what prints is the page number of its kind.
    return text(ElementKind::PageNumber, x, width, y, QString(), font, align);
}

Element rule(double x, double width, double y)
{
    // A rule has height 0 and draws with the default line width of 0.75 points.
    return box(ElementKind::Rule, x, width, y, 0);
}

Element rectangle(double x, double width, double y, double height, const QColor &fill, bool border)
{
    Element e = box(ElementKind::Rectangle, x, width, y, height);
    e.fill = fill;
    e.border = border;
    return e;
}

Element image(double x, double width, double y, double height, const QImage &picture)
{
    Element e = box(ElementKind::Image, x, width, y, height);
    e.image = picture;
    return e;
}

} // namespace report
