#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace os {

// The files one run writes, put in place together only when the run
// succeeds. Until commit() no target changes: each is written under a
// temporary name in its own folder (so that the final rename stays on one
// file system). A set destroyed without commit() removes what it wrote, so a
// failed run leaves the previous files and no partial one.
class PendingFiles
{
public:
    PendingFiles() = default;
    ~PendingFiles();
    PendingFiles(const PendingFiles &) = delete;
    PendingFiles &operator=(const PendingFiles &) = delete;

    // The path to write instead of `target` until commit(): "." + its name
    // + ".pending", beside it. The same path at every call.
    QString file(const QString &target);

    // A folder ("/" at the end) to write instead of `folder`: at commit()
    // every file found in it replaces the file of the same name in `folder`.
    // What an earlier, killed run left there is removed first; the files
    // named in `copyIn` that exist in `folder` are copied in, for a file the
    // run changes rather than writes anew.
    QString folder(const QString &folder, const QStringList &copyIn = {});

    // Syncs every pending file, renames each over its target, syncs the
    // targets' folders. Throws WriteError; what was not renamed is removed.
    void commit();
    // Removes every pending file now (also done by the destructor).
    void discard() noexcept;

private:
    struct Staged
    {
        QString pending;
        QString target;
    };
    QList<Staged> m_files;
    QList<Staged> m_folders;
};

} // namespace os
