#include "platform/os/FileWrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace os {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// An open descriptor, closed (and the close checked) by finish().
class Descriptor
{
public:
    Descriptor(const QString &path, int flags) : m_path(path)
    {
        const QByteArray local = QFile::encodeName(path);
        do
            m_fd = ::open(local.constData(), flags | O_CLOEXEC, 0666);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            throw WriteError(path, reason(errno));
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    void write(const QByteArray &bytes)
    {
        const char *p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw WriteError(m_path, reason(n < 0 ? errno : ENOSPC));
            p += n;
            left -= n;
        }
    }
    void sync()
    {
        if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
            throw WriteError(m_path, reason(errno));
    }
    void finish()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw WriteError(m_path, reason(errno));
    }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace

WriteError::WriteError(QString path, QString reason)
    : std::runtime_error(QString(path + QStringLiteral(": ") + reason).toStdString()), m_path(std::move(path)),
      m_reason(std::move(reason))
{
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    Descriptor d(path, O_WRONLY | O_CREAT | O_TRUNC);
    d.write(bytes);
    d.sync();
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
    Descriptor d(folder, O_RDONLY | O_DIRECTORY);
    d.sync();
    d.finish();
}

} // namespace os
