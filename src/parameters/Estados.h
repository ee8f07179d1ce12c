#pragma once

#include <QString>

namespace parametros {

// Whether the entity's state chooses its fund sources and own resources by
// hand (linked-resource groups and own-resource marks used by generation).
// The states left out are those whose own-resource condition the
// chart-of-accounts service carries built in. Exact, case-sensitive
// comparison; an empty code chooses by hand.
bool escolheFontesManualmente(const QString &est);

} // namespace parametros
