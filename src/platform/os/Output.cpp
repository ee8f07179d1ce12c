/*
 * Guards and performs the program's writes for the user. refusal decides whether a path may be
 * written: it turns away folders, files of the installation named by the provider installed with
 * setProtectedFiles, files that are not regular, and existing files that the FileKind does not
 * recognise. writeOutput runs that check and then hands the path to writeFile. Paths are compared
 * after resolved() follows symbolic links, and sameOnDisk catches hard links by device and inode.
 * outsideFolder is a separate check that a path reached through links stays inside a given folder.
 */
#include "platform/os/Output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace os {

namespace {

std::function<QStringList()> &provider()
{
    static std::function<QStringList()> p;
    return p;
}

// The path with every symbolic link of it (or of its folder, for a file
// that does not exist yet) resolved; a link to a file that does not exist
// (yet) is followed too, as a write through it would create that file.
QString resolved(const QString &path, int links = 0)
{
    const QFileInfo info(path);
    const QString own = info.canonicalFilePath();
    if (!own.isEmpty())
        return own;
    // A link whose target does not exist is followed one hop at a time, at most 40 hops, so a
    // cycle of links still ends.
    if (info.isSymLink() && links < 40)
        return resolved(info.symLinkTarget(), links + 1);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Example: for /tmp/x/new.pdf, with /tmp/x existing and /tmp a link to /private/tmp, the
    // result is /private/tmp/x/new.pdf.
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool sameOnDisk(const QString &a, const QString &b)
{
    struct stat sa = {}, sb = {};
    // Both paths must exist, so a file not yet created never matches here.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

} // namespace

FileKind pdfFile()
{
    return {QStringLiteral("relatório em PDF"), [](const QString &path) {
                QFile file(path);
                return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
            }};
}

void setProtectedFiles(std::function<QStringList()> p)
{
    provider() = std::move(p);
}

QStringList protectedFiles()
{
    return provider() ? provider()() : QStringList();
}

QString sameFileAs(const QString &path, const QStringList &files)
{
    const QString target = resolved(path);
    for (const QString &file : files)
        if (resolved(file).compare(target, Qt::CaseInsensitive) == 0 || sameOnDisk(path, file))
            return file;
    return {};
}

QString outsideFolder(const QString &path, const QString &folder)
{
    const QString root = resolved(folder);
    const QString target = resolved(path);
    // The added slash keeps /data/output2 from counting as inside /data/out; the root needs its
    // own case because it already ends in a slash.
    if (target.startsWith(root + QLatin1Char('/')) || (root == QLatin1String("/") && target.startsWith(root)))
        return {};
    return QStringLiteral("leva, por uma ligação simbólica, a ") + quoted(target) + QStringLiteral(", fora da pasta ")
           + quoted(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
           + QStringLiteral("; nada fora dela é substituído ou apagado");
}

QString refusal(const QString &path, const FileKind &kind)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("é uma pasta; informe o nome de um arquivo");
    if (const QString installed = sameFileAs(path, protectedFiles()); !installed.isEmpty()) {
        // Separates naming the installation file directly from reaching it through a link, a hard
        // link or another spelling.
        if (QDir::cleanPath(installed) == QDir::cleanPath(info.absoluteFilePath()))
            return QStringLiteral("é um arquivo da instalação e não pode ser substituído");
        return QStringLiteral("é o arquivo ") + quoted(installed)
               + QStringLiteral(" da instalação e não pode ser substituído");
    }
    if (info.exists() && !info.isFile())
        return QStringLiteral("não é um arquivo comum");
    // An empty or missing file may always be written, and a kind without recognizes accepts any
    // existing regular file.
    if (info.exists() && info.size() > 0 && kind.recognizes && !kind.recognizes(path))
        return QStringLiteral("já existe e não é um ") + kind.name + QStringLiteral("; não será substituído");
    return {};
}

void checkOutput(const QString &path, const FileKind &kind)
{
    const QString reason = refusal(path, kind);
    if (!reason.isEmpty())
        throw WriteError(path, reason);
}

void writeOutput(const QString &path, const QByteArray &bytes, const FileKind &kind)
{
    checkOutput(path, kind);
    // A link to a file of the user's is followed: the file it names is
    // replaced, the link stays.
    const QString real = QFileInfo(path).isSymLink() ? resolved(path) : path;
    try {
        writeFile(real, bytes);
    } catch (const WriteError &e) {
        // Rethrown with the path the user gave, so the message names it and not the link's target;
        // other exceptions pass through unchanged.
        throw WriteError(path, e.reason());
    }
}

} // namespace os
