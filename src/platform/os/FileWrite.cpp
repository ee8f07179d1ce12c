/*
 * Writes files so that a reader finds either the old file or the whole new one. writeFile creates
 * a hidden temporary beside the target with mkostemp, and a Descriptor writes it, fsyncs it,
 * checks its size and closes it with the close checked. Only then is the temporary renamed over
 * the target and the folder synced. A duplicated descriptor holds an exclusive flock until the
 * rename, which is how removeDeadTemporaries tells a live writer's temporary from one left by a
 * writer that died. Each failing system call becomes a WriteError with a Portuguese reason from
 * systemReason, and a process-wide hook set through testing::setSyncFault can make any sync fail.
 */
#include "platform/os/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Between the name of a file being written and mkostemp's six characters.
const QByteArray TEMPORARY_MARK = QByteArrayLiteral(".gravando.");

std::function<int(const QString &)> &syncFault()
{
    static std::function<int(const QString &)> fault;
    return fault;
}

// An open descriptor, closed (and the close checked) by finish().
class Descriptor
{
public:
    // open is retried when a signal interrupts it; the 0666 mode counts only when O_CREAT creates
    // the file, and the umask still applies to it.
    Descriptor(const QString &path, int flags) : m_path(path)
    {
        const QByteArray local = QFile::encodeName(path);
        do
            m_fd = ::open(local.constData(), flags | O_CLOEXEC, 0666);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            throw WriteError(path, systemReason(errno));
    }
    // Takes over an open descriptor.
    struct Adopt
    {
        int fd;
    };
    // The adopted descriptor is then owned here: the destructor or finish() closes it.
    Descriptor(const QString &path, Adopt open) : m_path(path), m_fd(open.fd) {}
    ~Descriptor()
    {
        // Unchecked close for the unwinding path; finish() is the checked one.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int fd() const { return m_fd; }

    void write(const QByteArray &bytes)
    {
        const char *p = bytes.constData();
        qsizetype left = bytes.size();
        // Loops because write(2) may write less than asked; a return of 0 is reported as ENOSPC,
        // so the loop cannot spin forever.
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw WriteError(m_path, systemReason(n < 0 ? errno : ENOSPC));
            p += n;
            left -= n;
        }
    }
    void sync()
    {
        if (const auto &fault = syncFault())
            if (const int error = fault(m_path))
                throw WriteError(m_path, systemReason(error));
        // EINVAL and EROFS mean this descriptor cannot be synced at all, which is not treated as a
        // lost write.
        if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
            throw WriteError(m_path, systemReason(errno));
    }
    // What reached the file: a size other than the one written is a
    // write that was lost on the way.
    void checkSize(qint64 expected)
    {
        struct stat st = {};
        if (::fstat(m_fd, &st) != 0)
            throw WriteError(m_path, systemReason(errno));
        // Example: 1000 bytes written that leave st_size at 996 throw with both numbers in the
        // reason.
        if (st.st_size != expected)
            throw WriteError(m_path, QStringLiteral("o arquivo ficou com %1 bytes em vez de %2")
                                         .arg(qint64(st.st_size))
                                         .arg(expected));
    }
    void finish()
    {
        // Cleared before close so the destructor never closes it a second time, even when close
        // fails; EINTR is not retried because the descriptor may already be released, and a retry
        // could close one reused meanwhile.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw WriteError(m_path, systemReason(errno));
    }

private:
    QString m_path;
    int m_fd = -1;
};

// The mode a new file gets (0666 less the umask), or the replaced file's.
mode_t modeFor(const QByteArray &target)
{
    // The replaced file's permission bits are kept; otherwise the umask is read by setting and
    // restoring it, as umask(2) has no read-only form. Example: umask 022 gives 0644.
    struct stat st = {};
    if (::stat(target.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

WriteError::WriteError(QString path, QString reason)
    : std::runtime_error(QString(QStringLiteral("Não foi possível gravar o arquivo \"") + QDir::toNativeSeparators(path)
                                 + QStringLiteral("\": ") + reason + QLatin1Char('.'))
                             .toStdString()),
      m_path(std::move(path)), m_reason(std::move(reason))
{
}

QString WriteError::message() const
{
    return QString::fromStdString(what());
}

QString systemReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário acabou");
    // A size limit (the disk's, or the user's "ulimit -f") is a disk that
    // holds no more, for whoever must free room or raise the limit.
    case EFBIG: return QStringLiteral("não há espaço livre no disco para um arquivo deste tamanho "
                                      "(passou do tamanho máximo de arquivo permitido)");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de gravação");
    case ENOENT: return QStringLiteral("a pasta não existe");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR: return QStringLiteral("é uma pasta");
    case EROFS: return QStringLiteral("o disco só permite leitura");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    case ENAMETOOLONG: return QStringLiteral("o nome é longo demais");
    case EEXIST: return QStringLiteral("o arquivo já existe");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("o arquivo está em uso");
    case EMFILE:
    case ENFILE: return QStringLiteral("arquivos abertos demais");
    case ELOOP: return QStringLiteral("o caminho tem atalhos (links) em círculo");
    case EXDEV: return QStringLiteral("a origem e o destino estão em discos diferentes");
    default: return QStringLiteral("erro do sistema número %1").arg(error);
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    // Leftovers are cleared first, so temporaries of writers that died do not pile up in the
    // folder.
    removeDeadTemporaries(info.absolutePath());
    const QByteArray target = QFile::encodeName(path);
    // Example: /data/lista.txt gives /data/.lista.txt.gravando.XXXXXX, a hidden name in the same
    // folder, so the rename stays within one file system.
    QByteArray pattern = QFile::encodeName(info.dir().filePath(QLatin1Char('.') + info.fileName()))
                         + TEMPORARY_MARK + QByteArrayLiteral("XXXXXX");
    int fd;
    do
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw WriteError(path, systemReason(errno));
    // Held until the rename: the mark of a live writer (removeDeadTemporaries).
    const int held = ::dup(fd);
    if (held >= 0)
        ::flock(held, LOCK_EX);
    try {
        // From here d owns fd, so every throw below closes it.
        Descriptor d(path, Descriptor::Adopt{fd});
        // mkostemp creates the file with mode 0600, so the target's mode is set before any data
        // goes in.
        if (::fchmod(fd, modeFor(target)) != 0)
            throw WriteError(path, systemReason(errno));
        d.write(bytes);
        d.sync();
        d.checkSize(bytes.size());
        // Closed and checked before the rename, so an error that close reports leaves the target
        // untouched.
        d.finish();
        if (std::rename(pattern.constData(), target.constData()) != 0)
            throw WriteError(path, systemReason(errno));
    } catch (...) {
        ::unlink(pattern.constData());
        // Every failure removes the temporary, releases the mark and rethrows the exception it
        // caught.
        if (held >= 0)
            ::close(held);
        throw;
    }
    if (held >= 0)
        ::close(held);
    // The rename itself survives a crash only once the folder is synced; a failure here throws
    // although the target has already been replaced.
    syncFolder(info.absolutePath());
}

void removeDeadTemporaries(const QString &folder)
{
    const QByteArray mark = TEMPORARY_MARK;
    // The pattern only narrows the list; the exact check of the suffix follows.
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*") + QString::fromLatin1(mark) + u'*'},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QByteArray local = QFile::encodeName(QDir(folder).filePath(name));
        const QByteArray suffix = local.right(6);
        // Example: ".a.txt.gravando.Xy3k9Q" passes, while ".a.txt.gravando.old" is skipped because
        // its last six characters, "do.old", contain a dot.
        if (!local.endsWith(QByteArray(mark + suffix)) || suffix.contains('.'))
            continue; // not mkostemp's six characters at the end
        // Not through a link: only the folder's own entries go.
        const int fd = ::open(local.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        // O_NONBLOCK keeps open from hanging on a special file; an entry that cannot be opened is
        // left alone.
        if (fd < 0)
            continue;
        struct stat st = {};
        // Only a regular file whose lock is free, so that no live writer holds it, is unlinked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(local.constData());
        ::close(fd);
    }
}

void appendFile(const QString &path, const QByteArray &bytes)
{
    // O_APPEND puts each write at the current end of the file; a new file gets 0666 less the
    // umask.
    Descriptor d(path, O_WRONLY | O_CREAT | O_APPEND);
    d.write(bytes);
    d.finish();
}

void syncFile(const QString &path)
{
    Descriptor d(path, O_RDONLY);
    d.sync();
    d.finish();
}

void syncFolder(const QString &folder)
{
    // O_DIRECTORY makes the open fail for anything that is not a folder.
    Descriptor d(folder, O_RDONLY | O_DIRECTORY);
    d.sync();
    d.finish();
}

namespace testing {
void setSyncFault(std::function<int(const QString &path)> fault)
{
    syncFault() = std::move(fault);
}
} // namespace testing

} // namespace os
