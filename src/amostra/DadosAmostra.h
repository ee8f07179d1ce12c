#pragma once

#include <QString>

// Where the program finds the sample's scripts, seed data, code lists and
// logo (the files of sample/ in the sources).
namespace amostra {

// An installed program finds them beside itself, in PREFIX/share/siope-gerador
// for a program in PREFIX/bin, wherever PREFIX is (/usr, or a folder where
// the package was extracted). A program that runs inside its build folder
// `pastaCompilacao` reads them from the sources, `pastaFontes`. There is no
// fallback from one to the other: an installed program that lost its files
// says so instead of reading a source tree that happens to be there.
QString pastaDados(const QString &pastaPrograma, const QString &pastaCompilacao, const QString &pastaFontes);

// The folder for this program (the running executable and the build that
// produced it).
QString pastaDados();

} // namespace amostra
