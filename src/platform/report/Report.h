#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// A banded report, as the suite's report designer lays one out: page header
// and footer, detail, groups breaking on a field with header and footer,
// sums, page N of M. Positions and sizes are in millimetres: x from the left
// edge of the printable area, y from the top of the band.
namespace report {

enum class Align { Left, Right, Center };

struct Font
{
    QString family; // as named in the layout; Fonts.h says what stands in for a missing one
    double points = 8;
    bool bold = false;
    bool italic = false;
};

enum class ElementKind {
    Label,      // fixed text, or the text of `onPrint` each time it prints
    Field,      // a field of the current row (text)
    Money,      // a field of the current row as "#,0.00;-#,0.00"
    Sum,        // the sum of a field over the band's group (or the whole data)
    PageNumber, // "Página N de M"
    Rule,       // a horizontal line `width` long
    Rectangle,  // a filled box, with or without a black border
    Image,      // a picture scaled into the box, keeping its proportions
};

struct Element
{
    ElementKind kind = ElementKind::Label;
    double x = 0, y = 0, width = 0;
    double height = 0; // boxes and images; text takes the height of its font's line
    QString text;      // Label: the text; Field, Money, Sum: the field name
    Font font;
    Align align = Align::Left;
    std::function<QString()> onPrint; // Label: asked for its text every time it prints
    QColor fill;                      // Rectangle
    bool border = false;              // Rectangle
    double lineWidth = 0.75;          // Rule, Rectangle border: points
    QImage image;                     // Image
    bool cut = false;                 // Field: a text wider than the box is cut at its edge
};

struct Band
{
    double height = 0; // 0: the band does not print
    QList<Element> elements;
};

struct Group
{
    QString breakField;
    Band header;
    Band footer;
    // Printed again at the top of a page that continues the group.
    bool repeatHeader = false;
    // Starts on a new page when the whole group does not fit in what is left
    // of this one but fits on a page of its own.
    bool keepTogether = true;
};

// What a report reads its rows from, in print order.
class DataSource
{
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
};

// One data-driven part: a report has one, or several printed one after the
// other (sub-reports), sharing the page header and footer.
struct Section
{
    std::shared_ptr<const DataSource> data;
    Band title;       // once, before the first row (also without rows)
    QList<Group> groups; // outermost first
    Band detail;
    Band summary;     // once, after the last row; its sums cover every row
};

struct Report
{
    QString name;
    QPageLayout page{QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(6.35, 6.35, 6.35, 6.35),
                     QPageLayout::Millimeter};
    Band pageHeader;
    Band pageFooter;
    QList<Section> sections;
};

// Element builders, so that a layout reads as its table of bands.
Element label(double x, double width, double y, const QString &text, const Font &font,
              Align align = Align::Left);
Element field(double x, double width, double y, const QString &name, const Font &font,
              Align align = Align::Left);
Element money(double x, double width, double y, const QString &name, const Font &font);
Element sum(double x, double width, double y, const QString &name, const Font &font);
Element pageNumber(double x, double width, double y, const Font &font, Align align = Align::Right);
Element rule(double x, double width, double y);
Element rectangle(double x, double width, double y, double height, const QColor &fill, bool border);
Element image(double x, double width, double y, double height, const QImage &picture);

} // namespace report
