#include "platform/os/PendingFiles.h"

#include "platform/os/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace os {

namespace {

const QString PENDING_FOLDER = QStringLiteral(".pending");

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void renameOver(const QString &from, const QString &to)
{
    // rename(2) replaces `to` in one step: readers see the old file or the new.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw WriteError(to, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PendingFiles::~PendingFiles()
{
    discard();
}

QString PendingFiles::file(const QString &target)
{
    for (const Staged &s : std::as_const(m_files))
        if (s.target == target)
            return s.pending;
    const QFileInfo info(target);
    const QString pending = info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".pending"));
    QFile::remove(pending);
    m_files.append({pending, target});
    return pending;
}

QString PendingFiles::folder(const QString &folder, const QStringList &copyIn)
{
    const QString target = withSlash(folder);
    for (const Staged &s : std::as_const(m_folders))
        if (s.target == target)
            return s.pending;
    const QString pending = target + PENDING_FOLDER + QLatin1Char('/');
    QDir(pending).removeRecursively();
    if (!QDir().mkpath(pending))
        throw WriteError(pending, QStringLiteral("cannot create the folder"));
    m_folders.append({pending, target});
    for (const QString &name : copyIn) {
        QFile original(target + name);
        if (!original.exists())
            continue;
        if (!original.open(QIODevice::ReadOnly))
            throw WriteError(original.fileName(), original.errorString());
        writeFile(pending + name, original.readAll());
    }
    return pending;
}

void PendingFiles::commit()
{
    QList<Staged> all;
    for (const Staged &s : std::as_const(m_files))
        if (QFileInfo::exists(s.pending))
            all.append(s);
    for (const Staged &f : std::as_const(m_folders)) {
        const QStringList names = QDir(f.pending).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : names)
            all.append({f.pending + name, f.target + name});
    }
    // Everything on disk before anything is replaced.
    for (const Staged &s : std::as_const(all))
        syncFile(s.pending);
    QSet<QString> folders;
    for (const Staged &s : std::as_const(all)) {
        renameOver(s.pending, s.target);
        folders.insert(QFileInfo(s.target).absolutePath());
    }
    for (const QString &f : std::as_const(folders))
        syncFolder(f);
    discard();
}

void PendingFiles::discard() noexcept
{
    for (const Staged &s : std::as_const(m_files))
        QFile::remove(s.pending);
    for (const Staged &f : std::as_const(m_folders))
        QDir(f.pending).removeRecursively();
    m_files.clear();
    m_folders.clear();
}

} // namespace os
