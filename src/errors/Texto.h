#pragma once

#include <QString>

// Text helpers of the error translators. Positions count characters from 1,
// as the translation rules are written; 0 means "not found".
namespace errors::texto {

// Only the ASCII letters a to z become upper case: accented letters stay as
// they are, so key words such as "OPERAçãO" still match.
QString maiusculasAscii(const QString &texto);

int posicao(const QString &trecho, const QString &texto);

// `quantos` characters from position `inicio`; nothing for a count below 1,
// a start below 1 counts as 1, and the result stops at the end of the text.
QString copia(const QString &texto, int inicio, int quantos);

// From position `inicio` up to (not including) the first line feed after it,
// or the end.
QString ateQuebraDeLinha(const QString &texto, int inicio);

// An engine's refusal as the user reads it: the engine's location lines
// ("At trigger 'X' line: 3, col: 81", "At procedure ...") and the number
// and name of a user exception dropped, the engine's usual English phrases
// in Portuguese; the text a trigger raises stays as it is.
QString textoDoMotor(const QString &mensagem);

} // namespace errors::texto
