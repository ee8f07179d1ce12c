#pragma once

#include <QDateTime>
#include <QString>

namespace os {

// A lock on a lock file, held with flock(2): exclusive (one holder) or
// shared (any number of shared holders, no exclusive one). The system drops
// it when the holding process ends however it ends, so the lock of a dead
// process is simply taken over. The file keeps the exclusive holder's host,
// process id and start time for whoever finds it taken. Within one process
// the lock is counted: a second FolderLock on the same file succeeds (a
// shared one held here is made exclusive when no other process shares it)
// and the file is released when the last one goes. On a file system that
// has no locks at all (ENOLCK) the lock is granted without protection.
class FolderLock
{
public:
    enum class Mode { Exclusive, Shared };

    struct Holder
    {
        QString host;
        qint64 pid = 0;
        QDateTime since;
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when this process now holds `lockFile` (created when missing).
    // False when another one does: holder() says who. Throws
    // std::runtime_error when the file cannot be created or locked at all.
    bool tryLock(const QString &lockFile, Mode mode = Mode::Exclusive);
    void unlock() noexcept;

    const Holder &holder() const { return m_holder; }

    // What the file says of its holder; empty when nobody holds it.
    static Holder readHolder(const QString &lockFile);

private:
    QString m_file;
    Holder m_holder;
};

} // namespace os
