#pragma once

#include <QString>

namespace desktop {

// Whether the entity's state chooses its fund sources and own resources by
// hand (the two first items of "Parâmetros" shown). The states left out are
// those whose own-resource condition the chart-of-accounts service carries
// built in. Exact, case-sensitive comparison; an empty code chooses by hand.
bool escolheVinculosManualmente(const QString &est);

} // namespace desktop
