#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QString>
#include <map>
#include <utility>

class QPagedPaintDevice;
class QPainter;

namespace report {

// The second pass: draws the pages of the first. Money uses the separators
// of `locale` (the user's by default).
class Renderer
{
public:
    explicit Renderer(const Report &report, const QLocale &locale = QLocale());

    int pageCount() const { return int(m_pages.size()); }
    const QList<Page> &pages() const { return m_pages; }

    // Draws page `page` (from 0) with the painter's origin at the top left of
    // the printable area, for a device of `dpiX` by `dpiY` dots per inch.
    void paintPage(QPainter &painter, int page, double dpiX, double dpiY) const;

    // Every page on a printer, a PDF writer or any paged device: sets the
    // report's page layout on it and starts a new page between pages.
    // False when the device cannot be painted on.
    bool print(QPagedPaintDevice &device) const;

    // The whole page (margins included) as an image of `dpi` dots per inch.
    QImage image(int page, int dpi = 96) const;

    // The text of an element as it prints (for a Label, Field, Money, Sum or
    // PageNumber placed on `page`).
    QString text(const Element &element, const PlacedBand &placed, int page) const;

private:
    // A font and its metrics, made once per report.
    const std::pair<QFont, QFontMetricsF> &fontFor(const Font &font) const;

    const Report &m_report;
    QLocale m_locale;
    QList<Page> m_pages;
    mutable std::map<QString, std::pair<QFont, QFontMetricsF>> m_fonts;
};

// The report as the bytes of a PDF file; empty when it cannot be drawn.
QByteArray pdfBytes(const Report &report, const QLocale &locale = QLocale());

// Writes the report as a PDF file through the output door (os::writeOutput:
// never over a file of the installation, a folder or a file that is not a
// PDF; whole or not at all); false with `error` set to the Portuguese
// message naming the file and the reason.
bool savePdf(const Report &report, const QString &path, QString *error = nullptr,
             const QLocale &locale = QLocale());

} // namespace report
