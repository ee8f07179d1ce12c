#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace os {

// A write that did not reach the disk whole: the file, and the system's
// reason (e.g. "No space left on device").
class WriteError : public std::runtime_error
{
public:
    WriteError(QString path, QString reason);
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// Every call checks each write(2), the final fsync(2) and close(2), and
// throws WriteError on the first failure.

// Creates or truncates `path` with `bytes`, synced to disk.
void writeFile(const QString &path, const QByteArray &bytes);
// Flushes the data of an existing file to disk.
void syncFile(const QString &path);
// Flushes a folder's entries (after a rename into it).
void syncFolder(const QString &folder);

} // namespace os
