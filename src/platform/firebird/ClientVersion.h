#pragma once

#include <QString>

namespace fb {

// The Firebird client library this process loaded: its major and minor
// version, then its own full name, e.g. "3.0 (LI-V6.3.11.33637 Firebird 3.0)"
// (the name counts in the old InterBase numbering, 6.3.11 for 3.0.11). What
// support asks for, since the client decides which engines and plugins a
// connection can use.
QString clientVersion();

} // namespace fb
