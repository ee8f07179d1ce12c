#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace os {

struct FileKind;

// The files one run writes, put in place together only when the run
// succeeds. Until commit() no target changes: each is written under a
// temporary name in its own folder (so that the final rename stays on one
// file system). A set destroyed without commit() removes what it wrote, so a
// failed run leaves the previous files and no partial one.
//
// With a journal, commit() is all or nothing even when the program is
// killed in the middle of it: the list of renames is on disk before the
// first one, and recover() at the next start finishes them.
class PendingFiles
{
public:
    explicit PendingFiles(QString journal = {});
    ~PendingFiles();
    PendingFiles(const PendingFiles &) = delete;
    PendingFiles &operator=(const PendingFiles &) = delete;

    // The path to write instead of `target` until commit(): "." + its name
    // + ".pending", beside it. The same path at every call.
    QString file(const QString &target);
    // The same, for a target the user chose: refused (WriteError) as
    // checkOutput refuses it.
    QString file(const QString &target, const FileKind &kind);

    // A folder ("/" at the end) to write instead of `folder`: at commit()
    // every file found in it replaces the file of the same name in `folder`.
    // What an earlier, killed run left there is removed first; the files
    // named in `copyIn` that exist in `folder` are copied in, for a file the
    // run changes rather than writes anew.
    QString folder(const QString &folder, const QStringList &copyIn = {});

    // Syncs every pending file, writes the journal, renames each over its
    // target, syncs the targets' folders, removes the journal. Throws
    // WriteError; before the journal nothing changed, after it the next
    // recover() completes what a failure left.
    void commit();
    // Removes every pending file now (also done by the destructor).
    void discard() noexcept;

    // Completes the commit a killed program left in `journal`: renames the
    // pending files still there over their targets, then removes the
    // journal. True when there was one. Throws WriteError.
    static bool recover(const QString &journal);
    // Removes what a run that died before its journal staged for `folder`
    // (the folder of folder()); call it only where no live run may be
    // staging there.
    static void clearFolder(const QString &folder);
    // Where folder() stages the files of `folder` (a folder ".pending" in it).
    static QString stagingFolder(const QString &folder);

private:
    struct Staged
    {
        QString pending;
        QString target;
    };
    QString m_journal;
    bool m_journalWritten = false;
    QList<Staged> m_files;
    QList<Staged> m_folders;
};

namespace testing {
// Test seam: called by commit() after the journal is on disk and after each
// rename, with the number of renames done.
void setCommitStep(std::function<void(int renamed)> step);
} // namespace testing

} // namespace os
