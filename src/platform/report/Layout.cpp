/*
 * Lays out a report's bands on pages without drawing them. Paginator walks each section's rows: it
 * opens group headers where a break level starts, places the detail band, and places footers where
 * the next row breaks at or outside their level. m_y runs from m_top, below the page header, to
 * m_bottom, above the page footer; a band that would pass m_bottom starts a new page, which
 * repeats the headers of open groups that ask for it. m_open is the stack of open groups with
 * their row ranges [first, last), used for repeated headers and for the ranges that placed bands
 * sum.
 */
#include "platform/report/Layout.h"

namespace report {

namespace {

struct OpenGroup
{
    const Group *group;
    int first, last;
};

class Paginator
{
public:
    explicit Paginator(const Report &report)
        : m_report(report), m_top(report.pageHeader.height),
          m_bottom(printableHeight(report) - report.pageFooter.height)
    {
    }

    QList<Page> run()
    {
        for (int s = 0; s < m_report.sections.size(); ++s)
            section(s);
        // A report with nothing placed still gives one empty page, so the page count is at least
        // one.
        if (m_pages.isEmpty())
            m_pages.append(Page());
        return m_pages;
    }

private:
    void section(int s)
    {
        const Section &sec = m_report.sections.at(s);
        m_section = s;
        // A section without data has no rows but still places its title and its summary.
        const int rows = sec.data ? sec.data->rowCount() : 0;
        const int levels = int(sec.groups.size());
        computeBreaks(sec, rows);

        place(sec.title, -1, 0, rows);
        for (int i = 0; i < rows; ++i) {
            // For example, with two levels and a break level of 1 at row i, only the inner group
            // opens there.
            for (int level = m_breakLevel.at(i); level < levels; ++level)
                startGroup(sec, level, i);
            place(sec.detail, i, i, i + 1);
            for (int level = levels - 1; level >= 0; --level) {
                // The group at `level` stays open when the next row breaks only at a deeper level.
                if (i + 1 < rows && m_breakLevel.at(i + 1) > level)
                    continue;
                // Still open while its footer is placed: a footer pushed to a
                // new page comes under the repeated header.
                const OpenGroup open = m_open.last();
                place(open.group->footer, open.last - 1, open.first, open.last);
                m_open.removeLast();
            }
        }
        // The summary reads the last row, or no row when the section is empty, and sums all rows.
        place(sec.summary, rows > 0 ? rows - 1 : -1, 0, rows);
    }

    // m_breakLevel[i]: the outermost level whose group starts at row i
    // (every level from it inwards starts a new group there).
    void computeBreaks(const Section &sec, int rows)
    {
        const int levels = int(sec.groups.size());
        // A value of `levels` means that no group starts at that row.
        m_breakLevel.assign(rows, levels);
        QList<QVariant> previous(levels);
        for (int i = 0; i < rows; ++i) {
            // Row 0 starts every group. A later row takes the first level whose break field
            // differs from the row before, so (A,1), (A,2), (B,2) with two groups give 0, 1, 0.
            int level = i == 0 ? 0 : levels;
            for (int l = 0; l < levels; ++l) {
                const QVariant v = sec.data->value(i, sec.groups.at(l).breakField);
                if (i > 0 && level == levels && v != previous.at(l))
                    level = l;
                // previous is updated at every level, even after a break is found, so the next row
                // compares against this one.
                previous[l] = v;
            }
            m_breakLevel[i] = level;
        }
    }

    int groupEnd(int level, int first) const
    {
        // Rows that break only at deeper levels belong to the group. With break levels 0, 1, 0 and
        // level 0 from row 0, the group ends at 2.
        int j = first + 1;
        while (j < int(m_breakLevel.size()) && m_breakLevel.at(j) > level)
            ++j;
        return j;
    }

    double groupHeight(const Section &sec, int level, int first, int last) const
    {
        // Adds the header and footer of every inner group opened within the range: at its first
        // row all deeper levels, at later rows each level from that row's break level inwards.
        double h = sec.groups.at(level).header.height + sec.groups.at(level).footer.height
                   + (last - first) * sec.detail.height;
        for (int i = first; i < last; ++i)
            for (int inner = std::max(level + 1, i == first ? 0 : m_breakLevel.at(i));
                 inner < sec.groups.size(); ++inner)
                h += sec.groups.at(inner).header.height + sec.groups.at(inner).footer.height;
        return h;
    }

    void startGroup(const Section &sec, int level, int first)
    {
        const Group &g = sec.groups.at(level);
        const int last = groupEnd(level, first);
        const double needed = groupHeight(sec, level, first, last);
        const double capacity = m_bottom - bodyStart();
        // On a page that holds no body yet, moving the group would gain no room, so it is placed
        // where it is.
        const bool pageHasBody = !m_pages.isEmpty() && m_y > bodyStart();
        if (pageHasBody) {
            // The 1e-9 margin keeps sums of millimetre heights that land exactly on the bottom
            // from counting as overflow.
            const bool fitsHere = m_y + needed <= m_bottom + 1e-9;
            // Together when it fits on a page; otherwise at least its header
            // with its first row.
            if (g.keepTogether && !fitsHere && needed <= capacity + 1e-9)
                newPage();
            else if (m_y + g.header.height + sec.detail.height > m_bottom + 1e-9)
                newPage();
        }
        place(g.header, first, first, last);
        // Pushed after its header is placed, so a page break made for that header does not repeat
        // the header on the new page.
        m_open.append({&g, first, last});
    }

    // Where the rows start on a page: below the page header and the headers
    // repeated there.
    double bodyStart() const
    {
        double y = m_top;
        for (const OpenGroup &open : m_open)
            if (open.group->repeatHeader)
                y += open.group->header.height;
        return y;
    }

    void newPage()
    {
        m_pages.append(Page());
        m_y = m_top;
        for (const OpenGroup &open : m_open)
            if (open.group->repeatHeader)
                put(open.group->header, open.first, open.first, open.last);
    }

    void place(const Band &band, int row, int first, int last)
    {
        if (band.height <= 0)
            return;
        // A band moves to a new page only when the page already has body bands; at bodyStart an
        // over-tall band is put anyway, because a new page gives no more room.
        if (m_pages.isEmpty() || (m_y + band.height > m_bottom + 1e-9 && m_y > bodyStart()))
            newPage();
        put(band, row, first, last);
    }

    void put(const Band &band, int row, int first, int last)
    {
        // Unlike place(), this never breaks the page; newPage() uses it for the repeated headers.
        if (band.height <= 0)
            return;
        m_pages.last().bands.append({&band, m_y, m_section, row, first, last});
        m_y += band.height;
    }

    const Report &m_report;
    const double m_top, m_bottom;
    QList<Page> m_pages;
    QList<OpenGroup> m_open;
    std::vector<int> m_breakLevel;
    double m_y = 0;
    int m_section = 0;
};

} // namespace

double printableHeight(const Report &report)
{
    // paintRect is the page inside its margins, so heights here exclude the margins.
    return report.page.paintRect(QPageLayout::Millimeter).height();
}

QList<Page> paginate(const Report &report)
{
    return Paginator(report).run();
}

} // namespace report
