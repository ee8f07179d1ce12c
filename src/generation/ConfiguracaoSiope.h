#pragma once

#include <QString>

namespace geracao {

struct Escolhas;

// "SIOPETAVU.INI" in the year's data folder, section "SIOPE": the last
// run's choices; CAMINHO is read back when the window shows, NOME by the
// command line's reports (the entity line of the lists).
void gravarConfiguracaoSiope(const QString &pastaDados, const Escolhas &escolhas);
QString lerCaminhoSalvo(const QString &pastaDados);
QString lerNomeSalvo(const QString &pastaDados);

} // namespace geracao
