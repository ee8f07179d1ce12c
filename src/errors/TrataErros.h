#pragma once

#include <QString>

namespace fb {
class EngineError;
}

// Turns database failures into the program's Portuguese messages.
// Neither translator lets an error escape.
namespace errors {

// Shows the fixed message of the engine error code in an information box;
// a code outside the table (335544752 among them) shows nothing.
void TrataErroInterBase(const fb::EngineError &erro);

// Turns the server's message about a rejected change into one or more boxes,
// by the key words found in it; returns true when a message was shown.
// A save that met another one (deadlock, update conflict, lock time-out)
// says so and the program goes on: nothing was saved, the user tries again.
bool TrataErroBanco(const QString &mensagem);

// Saves that met another one (deadlock, update conflict, a lock that did not
// come in time) or a generation holding the tables it reads: the words the
// user reads instead of the engine's, or empty for any other error.
QString textoGravacaoConcorrente(const QString &mensagemDoMotor);

// Whether TrataErroInterBase knows the code (335544752 included, which it
// knows to show nothing for).
bool temTraducaoInterBase(int codigo);

// Who the user contacts about a corrupted database: SIOPE_SUPORTE_NOME and
// SIOPE_SUPORTE_EMAIL, or this project's own defaults.
struct ContatoSuporte
{
    QString nome;
    QString email;
};
ContatoSuporte contatoSuporte();

} // namespace errors
