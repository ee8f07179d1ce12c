#pragma once

#include <QStringList>

// What support asks first: the program's version, the commit it was built
// from and the Firebird client it loaded, one line each, as "--version"
// and "verificar" show them.
QStringList linhasVersao();

// The commit of the sources, written at build time (CommitCompilacao.cmake).
const char *commitCompilacao();
