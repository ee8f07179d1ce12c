/*
 * Draws paginated report pages onto any paint device. Renderer runs paginate() once when built;
 * paintPage() then draws the page header, the placed bands of one page and the page footer, with
 * text from text() and fonts from the fontFor() cache. print() sends every page to a paged device,
 * and image() draws one page onto a white raster at a given resolution. pdfBytes() prints into an
 * in-memory PDF writer, and savePdf() writes those bytes out. Report positions are in millimetres
 * and become 1/720-inch units once paintPage scales the painter from device dots.
 */
#include "platform/report/Render.h"

#include "platform/report/Fonts.h"
#include "platform/report/Money.h"

#include "platform/os/Output.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

// Painter units: 1/720 inch, so that a font of p points is 10 p pixels.
constexpr double UnitsPerMm = 720.0 / 25.4;
// A line width in points times 10 gives painter units, so 0.5 pt becomes 5 units.
constexpr double UnitsPerPoint = 10.0;

QRectF box(double x, double y, double width, double height)
{
    return {x * UnitsPerMm, y * UnitsPerMm, width * UnitsPerMm, height * UnitsPerMm};
}

Qt::Alignment alignment(Align a)
{
    switch (a) {
    case Align::Right:
        return Qt::AlignRight;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// A text longer than its box, cut at the box's edge.
QString fitted(const QString &text, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Binary search for the longest prefix that fits; mid rounds up so each step moves low or high
    // and the loop ends. With 10 characters of which 6 fit, low ends at 6.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

qint64 sumOf(const Section &section, const QString &field, int first, int last)
{
    qint64 total = 0;
    // Cents of each row in [first, last), so a band whose range is empty sums to 0.
    for (int i = first; i < last; ++i)
        total += cents(section.data->value(i, field));
    return total;
}

} // namespace

const std::pair<QFont, QFontMetricsF> &Renderer::fontFor(const Font &font) const
{
    // The key covers every Font field qtFont reads, so each distinct style is built and measured
    // once.
    const QString key = font.family + QLatin1Char('/') + QString::number(font.points) + QLatin1Char('/')
                        + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        const QFont f = qtFont(font);
        found = m_fonts.emplace(key, std::make_pair(f, QFontMetricsF(f))).first;
    }
    return found->second;
}

Renderer::Renderer(const Report &report, const QLocale &locale)
    : m_report(report), m_locale(locale), m_pages(paginate(report))
{
}

QString Renderer::text(const Element &e, const PlacedBand &placed, int page) const
{
    // Page header and footer bands get a default PlacedBand (section 0, row -1), so Field and
    // Money elements there print empty.
    const Section *section =
        placed.section < m_report.sections.size() ? &m_report.sections.at(placed.section) : nullptr;
    const bool hasRow = section && section->data && placed.row >= 0;
    switch (e.kind) {
    case ElementKind::Label:
        return e.onPrint ? e.onPrint() : e.text;
    case ElementKind::Field:
        return hasRow ? section->data->value(placed.row, e.text).toString() : QString();
    case ElementKind::Money:
        return hasRow ? formatMoney(cents(section->data->value(placed.row, e.text)), m_locale) : QString();
    case ElementKind::Sum:
        // Sums the band's own range, so a group footer totals its group and a summary totals its
        // section.
        return section && section->data ? formatMoney(sumOf(*section, e.text, placed.first, placed.last), m_locale)
                                        : QString();
    case ElementKind::PageNumber:
        // Pages are counted from zero inside, so the first page prints as 1.
        return QStringLiteral("Página %1 de %2").arg(page + 1).arg(pageCount());
    default:
        return {};
    }
}

void Renderer::paintPage(QPainter &painter, int page, double dpiX, double dpiY) const
{
    if (page < 0 || page >= m_pages.size())
        return;
    painter.save();
    // Dots per inch over 720 turns painter units into device dots; at 600 dpi one unit is about
    // 0.83 dots.
    painter.scale(dpiX / 720.0, dpiY / 720.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    auto draw = [&](const Band &band, double bandY, const PlacedBand &placed) {
        for (const Element &e : band.elements) {
            const double y = bandY + e.y;
            switch (e.kind) {
            case ElementKind::Rule: {
                QPen pen(Qt::black, e.lineWidth * UnitsPerPoint);
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.drawLine(QPointF(e.x * UnitsPerMm, y * UnitsPerMm),
                                 QPointF((e.x + e.width) * UnitsPerMm, y * UnitsPerMm));
                break;
            }
            case ElementKind::Rectangle:
                painter.setPen(e.border ? QPen(Qt::black, e.lineWidth * UnitsPerPoint) : QPen(Qt::NoPen));
                painter.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(box(e.x, y, e.width, e.height));
                painter.setBrush(Qt::NoBrush);
                break;
            case ElementKind::Image:
                if (!e.image.isNull()) {
                    const QRectF area = box(e.x, y, e.width, e.height);
                    QSizeF size = e.image.size();
                    size.scale(area.size(), Qt::KeepAspectRatio);
                    painter.drawImage(QRectF(area.topLeft(), size), e.image);
                }
                break;
            default: {
                const auto &[font, metrics] = fontFor(e.font);
                // The box is one line high, from the font's metrics rather than the element's
                // height.
                const QRectF area(e.x * UnitsPerMm, y * UnitsPerMm, e.width * UnitsPerMm, metrics.height());
                QString t = text(e, placed, page);
                // Only Field elements marked cut are trimmed and shortened; all other text may run
                // past the box, since drawing does not clip.
                if (e.kind == ElementKind::Field && e.cut)
                    t = fitted(t.trimmed(), metrics, area.width());
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(area, int(alignment(e.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                                 t);
                break;
            }
            }
        }
    };

    const Page &p = m_pages.at(page);
    draw(m_report.pageHeader, 0, PlacedBand());
    for (const PlacedBand &placed : p.bands)
        draw(*placed.band, placed.y, placed);
    const double footerTop = printableHeight(m_report) - m_report.pageFooter.height;
    // The footer sits at the bottom of the printable area, directly under m_bottom in the
    // pagination.
    draw(m_report.pageFooter, footerTop, PlacedBand());
    painter.restore();
}

bool Renderer::print(QPagedPaintDevice &device) const
{
    // The page layout is set before the painter begins, so the first page already has the report's
    // size and margins.
    device.setPageLayout(m_report.page);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        paintPage(painter, page, device.logicalDpiX(), device.logicalDpiY());
    }
    return painter.end();
}

QImage Renderer::image(int page, int dpi) const
{
    const QSizeF mm = m_report.page.fullRect(QPageLayout::Millimeter).size();
    // The image covers the whole sheet, and the translation by the margins places the
    // printable-area coordinates of paintPage inside it.
    QImage img(qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    const QMarginsF margins = m_report.page.margins(QPageLayout::Millimeter);
    painter.translate(margins.left() * dpi / 25.4, margins.top() * dpi / 25.4);
    paintPage(painter, page, dpi, dpi);
    return img;
}

QByteArray pdfBytes(const Report &report, const QLocale &locale)
{
    const Renderer renderer(report, locale);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("siope-gerador"));
        writer.setTitle(report.name);
        writer.setResolution(600);
        ok = renderer.print(writer);
    }
    // An empty result stands for a failed print; savePdf() turns it into a WriteError.
    return ok ? buffer.data() : QByteArray();
}

bool savePdf(const Report &report, const QString &path, QString *error, const QLocale &locale)
{
    try {
        const QByteArray pdf = pdfBytes(report, locale);
        if (pdf.isEmpty())
            throw os::WriteError(path, QStringLiteral("o relatório não pôde ser desenhado"));
        os::writeOutput(path, pdf, os::pdfFile());
        return true;
    } catch (const os::WriteError &e) {
        // error may be null; the failure is then reported only by the false return.
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace report
