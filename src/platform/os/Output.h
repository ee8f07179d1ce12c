#pragma once

#include "platform/os/FileWrite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The one door of every file the program writes for the user: the import
// file, packets, lists, reports, exchange files, the statement trace.
namespace os {

// What a write makes. An existing file is replaced (or appended to) only
// when `recognizes` says it is of this kind; an empty file always may be.
struct FileKind
{
    QString name; // for messages: "relatório em PDF", "rastro de comandos"...
    std::function<bool(const QString &path)> recognizes;
};

// A PDF document (the file starts with "%PDF-").
FileKind pdfFile();

// The installation's files, which no write may touch: the caller that knows
// the installation (the settings layer) installs the provider at start; it
// is asked again at each check, as the settings may change meanwhile.
void setProtectedFiles(std::function<QStringList()> provider);
QStringList protectedFiles();

// Which of `files` `path` is, or an empty text: symbolic links of either
// followed, letter case ignored, hard links recognised.
QString sameFileAs(const QString &path, const QStringList &files);

// Why `path` may not be replaced or removed by a writer given `folder`:
// through a link it reaches a file outside that folder (links of the folder
// itself resolved too); empty when it stays inside.
QString outsideFolder(const QString &path, const QString &folder);

// Why `path` may not be written as `kind` (a reason to follow "Não foi
// possível gravar o arquivo ...: "), or an empty text when it may: a file of
// the installation, a folder, an existing file of another kind.
QString refusal(const QString &path, const FileKind &kind);
// refusal() as a WriteError.
void checkOutput(const QString &path, const FileKind &kind);

// checkOutput, then writeFile: the previous file stays until the new one is
// on disk whole.
void writeOutput(const QString &path, const QByteArray &bytes, const FileKind &kind);

} // namespace os
