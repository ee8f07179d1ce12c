#pragma once

#include <QTextStream>

// Checks the installation found from the program's folder and tells what it
// found: the settings file, the mode, every location, whether each database
// opens, and then the entity that the main data module reads. Never shows
// the database password. Returns 0 when every database opens, else 1.
int comandoVerificar(QTextStream &out);
