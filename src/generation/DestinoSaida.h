#pragma once

#include <QString>
#include <QStringList>

namespace os {
struct FileKind;
}

namespace geracao {

// The files of the installation that no write may replace: the settings
// files, the databases of every year (the "ARQ<ano>" folders beside the
// year's data folder), every file of TABDEF, the run's own packets and the
// lock file, as paths this system can open.
QStringList arquivosDaInstalacao(const QString &pastaDados, const QString &pastaTabdef);
// The same for the installation TAVU.INI names now; the settings files
// alone when it names nothing readable.
QStringList arquivosDaInstalacao();

// Gives the output door (os::setProtectedFiles) the installation's files:
// called once at start by the program's entry.
void protegerInstalacao();

// The import text file as a kind of output: what pareceArquivoImportacao
// recognises.
os::FileKind arquivoImportacao();

// Why the import text file may not be written at `saida`, or an empty text
// when it may. Refused: a path that is one of `protegidos` (symbolic links
// followed, letter case ignored, hard links recognised), and an existing
// file that is not an import text file (e.g. a database).
QString motivoDestinoRecusado(const QString &saida, const QStringList &protegidos);

// True for an empty file or CR LF lines of 8 or 10 fields separated by ";",
// with no control character: what this program writes.
bool pareceArquivoImportacao(const QString &caminho);

} // namespace geracao
