#pragma once

#include "platform/report/Report.h"

#include <QList>

namespace report {

// One band placed on a page by the first pass.
struct PlacedBand
{
    const Band *band = nullptr;
    double y = 0;     // millimetres from the top of the printable area
    int section = 0;
    int row = -1;     // the row its fields read; -1 for none
    int first = 0;    // rows [first, last) its sums cover
    int last = 0;
};

struct Page
{
    QList<PlacedBand> bands;
};

// The first pass: every band of every page, so that the page count and the
// sums printed ahead of their rows are known before anything is drawn.
// Bands never split; a group is moved to a new page when it fits on one but
// not in what is left of the current page; a group with `repeatHeader`
// prints its header again at the top of the pages it continues on.
// The pages refer to `report`, which must outlive them.
QList<Page> paginate(const Report &report);

// The height of the printable area, in millimetres.
double printableHeight(const Report &report);

} // namespace report
