#include "platform/os/FolderLock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace os {

namespace {

struct Held
{
    int fd = -1;
    int count = 0;
    bool exclusive = false;
};

// flock(2) without blocking, retried when a signal interrupts it; 0 or errno.
int tryFlock(int fd, int operation)
{
    int r;
    do
        r = ::flock(fd, operation | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

bool noLocks(int error)
{
    // A file system without locks (a network share without a lock
    // service): the run goes on unprotected rather than never.
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

QMutex &mutex()
{
    static QMutex m;
    return m;
}

// The locks this process holds, by file: flock(2) would refuse a second
// descriptor of the same process.
QHash<QString, Held> &held()
{
    static QHash<QString, Held> h;
    return h;
}

QString key(const QString &lockFile)
{
    const QString canonical = QFileInfo(lockFile).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(lockFile).absoluteFilePath() : canonical;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// "host\npid\nISO time\n"
QByteArray describeSelf()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = 0;
    return QByteArray(host) + '\n' + QByteArray::number(qint64(::getpid())) + '\n'
           + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
}

// Says who holds the file; a failed write only costs the holder's name.
QByteArray writeSelf(int fd)
{
    const QByteArray self = describeSelf();
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, self.constData(), size_t(self.size()), 0);
    }
    return self;
}

FolderLock::Holder parse(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    FolderLock::Holder h;
    if (lines.size() >= 3) {
        h.host = QString::fromUtf8(lines.at(0));
        h.pid = lines.at(1).toLongLong();
        h.since = QDateTime::fromString(QString::fromUtf8(lines.at(2)), Qt::ISODate);
    }
    return h;
}

} // namespace

FolderLock::~FolderLock()
{
    unlock();
}

bool FolderLock::tryLock(const QString &lockFile, Mode mode)
{
    unlock();
    const QMutexLocker locker(&mutex());
    const bool exclusive = mode == Mode::Exclusive;
    const QString k = key(lockFile);
    if (auto it = held().find(k); it != held().end()) {
        if (exclusive && !it->exclusive) {
            // Made exclusive only when no other process shares it. flock(2)
            // may drop the shared lock on the way: it is taken again.
            const int error = tryFlock(it->fd, LOCK_EX);
            if (error != 0 && !noLocks(error)) {
                tryFlock(it->fd, LOCK_SH);
                m_holder = readHolder(lockFile);
                return false;
            }
            it->exclusive = true;
            writeSelf(it->fd);
        }
        ++it->count;
        m_file = k;
        return true;
    }
    const QByteArray local = QFile::encodeName(lockFile);
    const int fd = ::open(local.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error(QString(lockFile + QStringLiteral(": ") + systemError()).toStdString());
    if (const int error = tryFlock(fd, exclusive ? LOCK_EX : LOCK_SH); error != 0 && !noLocks(error)) {
        ::close(fd);
        errno = error;
        if (error != EWOULDBLOCK)
            throw std::runtime_error(QString(lockFile + QStringLiteral(": ") + systemError()).toStdString());
        m_holder = readHolder(lockFile);
        return false;
    }
    // An exclusive holder says who it is; shared holders leave the file
    // as it is (empty). A failed write only costs the holder's name.
    m_holder = exclusive ? parse(writeSelf(fd)) : Holder{};
    held().insert(k, {fd, 1, exclusive});
    m_file = k;
    return true;
}

void FolderLock::unlock() noexcept
{
    if (m_file.isEmpty())
        return;
    const QMutexLocker locker(&mutex());
    auto it = held().find(m_file);
    m_file.clear();
    if (it == held().end() || --it->count > 0)
        return;
    // Emptied before it is released: a lock file with a holder's name is
    // always a held one. The file stays: removing it could let two
    // processes lock two different files of the same name.
    if (it->exclusive) {
        [[maybe_unused]] const int t = ::ftruncate(it->fd, 0);
    }
    ::close(it->fd);
    held().erase(it);
}

FolderLock::Holder FolderLock::readHolder(const QString &lockFile)
{
    QFile f(lockFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.read(4096));
}

} // namespace os
