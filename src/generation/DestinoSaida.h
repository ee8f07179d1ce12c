#pragma once

#include <QString>
#include <QStringList>

namespace geracao {

// The files of the installation that a run must never replace: the
// databases, the settings files, the code lists, the run's own packets and
// the lock file, as paths this system can open.
QStringList arquivosDaInstalacao(const QString &pastaDados, const QString &pastaTabdef);

// Why the import text file may not be written at `saida`, or an empty text
// when it may. Refused: a path that is one of `protegidos` (symbolic links
// followed, letter case ignored, hard links recognised), and an existing
// file that is not an import text file (e.g. a database).
QString motivoDestinoRecusado(const QString &saida, const QStringList &protegidos);

// True for an empty file or CR LF lines of 8 or 10 fields separated by ";",
// with no control character: what this program writes.
bool pareceArquivoImportacao(const QString &caminho);

} // namespace geracao
