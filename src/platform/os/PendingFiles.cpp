/*
 * Stages a run's output files under temporary names beside their targets and puts them all in
 * place at commit() by renaming each over its target. file() and folder() record pending/target
 * pairs in m_files and m_folders. commit() turns these into one rename list, with each file found
 * in a staging folder becoming one entry; it syncs them, writes the optional journal, renames,
 * syncs the target folders, then removes the journal and calls discard(). m_journalWritten links
 * discard() to commit(): once the journal is on disk the pending files are kept, so that recover()
 * can finish the renames.
 */
#include "platform/os/PendingFiles.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

namespace os {

namespace {

const QString PENDING_FOLDER = QStringLiteral(".pending");

// A function-local static shared by every PendingFiles; it stays empty, and commit() skips it,
// until testing::setCommitStep sets it.
std::function<void(int)> &commitStep()
{
    static std::function<void(int)> step;
    return step;
}

// Adds '/' only when it is missing: "out" and "out/" both give "out/", so folder() finds the same
// Staged entry under either spelling.
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A failure throws WriteError naming the target, with the reason taken from errno; renames done
// before it stay done.
void renameOver(const QString &from, const QString &to)
{
    // rename(2) replaces `to` in one step: readers see the old file or the new.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw WriteError(to, systemReason(errno));
}

// One rename a line: pending path, TAB, target path (UTF-8; neither holds a
// TAB or a line break that this program made).
QByteArray journalText(const QList<QPair<QString, QString>> &renames)
{
    // Example: the single pair ("d/.x.pending", "d/x") gives "d/.x.pending\td/x\n", and recover()
    // splits each line at its first TAB.
    QByteArray text;
    for (const auto &[from, to] : renames)
        text += from.toUtf8() + '\t' + to.toUtf8() + '\n';
    return text;
}

// A folder and what it holds; a link in its place goes alone, never what
// it leads to (the files of someone else's folder).
void removeFolder(const QString &folder)
{
    // cleanPath drops the trailing '/' that stagingFolder() adds, so the symlink check is made on
    // the entry itself.
    const QString path = QDir::cleanPath(folder);
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    else
        QDir(path).removeRecursively();
}

void removeJournal(const QString &journal)
{
    // A journal that is already gone counts as removed; only one still present after a failed
    // remove throws. Syncing its folder puts the removal itself on disk.
    if (!QFile::remove(journal) && QFile::exists(journal))
        throw WriteError(journal, QStringLiteral("o registro da gravação não pôde ser apagado"));
    syncFolder(QFileInfo(journal).absolutePath());
}

} // namespace

PendingFiles::PendingFiles(QString journal) : m_journal(std::move(journal)) {}

PendingFiles::~PendingFiles()
{
    // discard() returns early while a journal lists the pending files, so a commit that failed
    // after its journal leaves them for recover().
    discard();
}

// A target already staged gets its recorded pending path back without removing anything, so what
// was written there stays. A new target first loses any leftover pending file; for example,
// "/d/out.txt" gives "/d/.out.txt.pending".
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

QString PendingFiles::file(const QString &target, const FileKind &kind)
{
    // checkOutput runs before anything is staged, so a refused target records nothing.
    checkOutput(target, kind);
    return file(target);
}

QString PendingFiles::folder(const QString &folder, const QStringList &copyIn)
{
    const QString target = withSlash(folder);
    for (const Staged &s : std::as_const(m_folders))
        if (s.target == target)
            return s.pending;
    const QString pending = stagingFolder(target);
    // Whatever a killed run left in the staging folder is removed before use, so none of it can
    // reach the target at commit().
    removeFolder(pending);
    if (!QDir().mkpath(pending))
        throw WriteError(pending, QStringLiteral("a pasta não pôde ser criada"));
    // Recorded before the copies, so if a copy throws, discard() still removes the folder.
    m_folders.append({pending, target});
    // Names missing from the target folder are skipped; the run then edits copies while the
    // originals stay unchanged until commit().
    for (const QString &name : copyIn) {
        QFile original(target + name);
        if (!original.exists())
            continue;
        if (!original.open(QIODevice::ReadOnly))
            throw WriteError(original.fileName(), QStringLiteral("o arquivo não pôde ser lido"));
        writeFile(pending + name, original.readAll());
    }
    return pending;
}

void PendingFiles::commit()
{
    QList<QPair<QString, QString>> all;
    // A staged file the run never wrote is skipped, which leaves its target as it was.
    for (const Staged &s : std::as_const(m_files))
        if (QFileInfo::exists(s.pending))
            all.append({s.pending, s.target});
    for (const Staged &f : std::as_const(m_folders)) {
        // Only files, hidden ones included, are listed, sorted by name and without subfolders;
        // each replaces the file of the same name in the target folder.
        const QStringList names = QDir(f.pending).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString &name : names)
            all.append({f.pending + name, f.target + name});
    }
    // Everything on disk before anything is replaced.
    for (const auto &[from, to] : std::as_const(all))
        syncFile(from);
    if (!m_journal.isEmpty()) {
        writeFile(m_journal, journalText(all));
        // From here on the pending files belong to the journal: a failed
        // rename leaves them for recover() to finish.
        m_journalWritten = true;
    }
    const auto &step = commitStep();
    if (step)
        step(0);
    QSet<QString> folders;
    int renamed = 0;
    // A rename that throws leaves the later entries unrenamed; with a journal, m_journalWritten
    // stays true so the pending files are kept.
    for (const auto &[from, to] : std::as_const(all)) {
        renameOver(from, to);
        folders.insert(QFileInfo(to).absolutePath());
        if (step)
            step(++renamed);
    }
    // Each target folder is synced once, after all renames, so the new directory entries are on
    // disk before the journal goes.
    for (const QString &f : std::as_const(folders))
        syncFolder(f);
    if (!m_journal.isEmpty())
        removeJournal(m_journal);
    // The renames and the journal are done, so discard() may now remove the leftover staging
    // folders and clear both lists.
    m_journalWritten = false;
    discard();
}

void PendingFiles::discard() noexcept
{
    // Files are removed by path with no check that they exist, so a target never written, or one
    // already renamed, is passed over.
    if (m_journalWritten)
        return;
    for (const Staged &s : std::as_const(m_files))
        QFile::remove(s.pending);
    for (const Staged &f : std::as_const(m_folders))
        removeFolder(f.pending);
    m_files.clear();
    m_folders.clear();
}

// Static and driven only by the journal file, so it can run at start before any PendingFiles
// exists.
bool PendingFiles::recover(const QString &journal)
{
    QFile file(journal);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw WriteError(journal, QStringLiteral("o registro da gravação interrompida não pôde ser lido"));
    QSet<QString> folders;
    // The empty piece after the last '\n' has no TAB and is skipped below.
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    for (const QByteArray &line : lines) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const QString from = QString::fromUtf8(line.left(tab)), to = QString::fromUtf8(line.mid(tab + 1));
        // Renamed before the program stopped: nothing left to do for it.
        if (!QFileInfo::exists(from))
            continue;
        // A failed rename throws with the journal still in place, so a later recover() can try
        // again.
        renameOver(from, to);
        folders.insert(QFileInfo(to).absolutePath());
    }
    for (const QString &f : std::as_const(folders))
        syncFolder(f);
    removeJournal(journal);
    return true;
}

void PendingFiles::clearFolder(const QString &folder)
{
    removeFolder(stagingFolder(folder));
}

QString PendingFiles::stagingFolder(const QString &folder)
{
    // For example, "out" gives "out/.pending/".
    return withSlash(folder) + PENDING_FOLDER + QLatin1Char('/');
}

namespace testing {
void setCommitStep(std::function<void(int renamed)> step)
{
    commitStep() = std::move(step);
}
} // namespace testing

} // namespace os
