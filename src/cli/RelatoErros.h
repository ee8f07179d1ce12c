#pragma once

#include <functional>

// Runs a command's work and reports what escapes it as the desktop would:
// through the application's error handler. "The program ends" becomes its
// exit status; any other error exits with 1.
int executarComRelato(const std::function<int()> &trabalho);
