#pragma once

namespace geracao {

struct ContextoGeracao;

// Stops the run (message naming the ficha and the code) when a SIOPE code
// related to a ficha of a part being exported holds ";", CR or LF: written
// into the import file it would break its line or forge another one.
void verificarCodigosComSeparador(ContextoGeracao &ctx);

} // namespace geracao
