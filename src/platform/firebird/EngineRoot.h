#pragma once

#include <QString>

namespace fb::api {

// The embedded engine of this process runs with the system's Firebird
// files and a configuration of its own: each connection keeps its own page
// cache (ServerMode SuperClassic), so that statements on connections of
// the same database read side by side instead of waiting on each other in
// one shared cache (the system's default, Super). The configuration lives
// in the user's cache folder, rebuilt when the system's files change, and
// is announced to the client through FIREBIRD before the client starts.
// Nothing changes when FIREBIRD already names another folder (a
// configuration someone chose) or when the folder cannot be prepared: the
// engine then runs with that configuration or the system's. A process
// started by this program inherits FIREBIRD naming the program's own.
void useOwnEngineConfiguration();

// The folder used as the engine's root; empty when none was set up.
QString ownEngineRoot();

// The system's Firebird folder (firebird.conf, plugins, intl); empty when
// not found.
QString systemEngineRoot();

} // namespace fb::api
