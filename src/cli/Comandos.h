#pragma once

#include <QStringList>

// The headless commands. Each takes its own arguments (without the command
// name) and returns the program's exit status.
int comandoGerar(const QStringList &argumentos);
int comandoAmostra(const QStringList &argumentos);
int comandoVerificarInstalacao(const QStringList &argumentos);
int comandoParametros(const QStringList &argumentos);
int comandoRelacionar(const QStringList &argumentos);
int comandoCampos(const QStringList &argumentos);
int comandoRelacionamentos(const QStringList &argumentos);
int comandoRelatorio(const QStringList &argumentos);
int comandoPendencias(const QStringList &argumentos);
int comandoHistorico(const QStringList &argumentos);
int comandoComparar(const QStringList &argumentos);
int comandoIndicadores(const QStringList &argumentos);
