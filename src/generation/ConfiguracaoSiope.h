#pragma once

#include <QString>

namespace geracao {

struct Escolhas;

// "SIOPETAVU.INI" in the year's data folder, section "SIOPE": the last
// run's choices; only CAMINHO is read back (when the window shows).
void gravarConfiguracaoSiope(const QString &pastaDados, const Escolhas &escolhas);
QString lerCaminhoSalvo(const QString &pastaDados);

} // namespace geracao
