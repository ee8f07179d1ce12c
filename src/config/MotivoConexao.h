#pragma once

#include <QString>

namespace fb {
class EngineError;
}

namespace config {

// Why a database did not open, for the one who must fix it: the common
// causes (lock folder, permission, missing file, user or password, not a
// database, opened by another engine) said in Portuguese, followed by the
// engine's own message on one line.
QString explicarFalhaDoMotor(const fb::EngineError &erro);

// The folder named by the engine's "Can not access lock files directory"
// message; empty for any other message.
QString pastaDeBloqueio(const QString &mensagemDoMotor);

} // namespace config
