#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

namespace os {

// A write that did not reach the disk whole, or that was refused: the file,
// and the reason in Portuguese (e.g. "não há espaço livre no disco").
class WriteError : public std::runtime_error
{
public:
    WriteError(QString path, QString reason);
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }
    // "Não foi possível gravar o arquivo "path": reason."
    QString message() const;

private:
    QString m_path;
    QString m_reason;
};

// The system's reason for an errno value, in Portuguese whatever the
// locale (strerror speaks the locale's language, or English).
QString systemReason(int error);

// Every call checks each write(2), fsync(2) and close(2), and throws
// WriteError on the first failure.

// Puts `bytes` at `path`: written to a temporary file beside it, its size
// checked, synced, and only then renamed over `path` (the folder synced
// after). A failure leaves the previous file as it was and no temporary
// file. No check of what `path` is: writers outside this module go through
// writeOutput (Output.h).
void writeFile(const QString &path, const QByteArray &bytes);
// Removes the temporary files that writers which died in the middle of
// writeFile left in `folder` (".NAME.gravando.XXXXXX"); a live writer holds
// a lock on its own, which stays. writeFile does it in the folder it writes.
void removeDeadTemporaries(const QString &folder);
// Appends `bytes` to `path` (created when missing), not synced.
void appendFile(const QString &path, const QByteArray &bytes);
// Flushes the data of an existing file to disk.
void syncFile(const QString &path);
// Flushes a folder's entries (after a rename into it).
void syncFolder(const QString &folder);

namespace testing {
// Test seam: every sync first asks `fault` with the path written (the
// target, for a temporary file of writeFile); an errno
// value other than 0 makes that sync fail with it. Empty: no fault.
void setSyncFault(std::function<int(const QString &path)> fault);
} // namespace testing

} // namespace os
