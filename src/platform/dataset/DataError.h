#pragma once

#include <QString>
#include <exception>
#include <string>

namespace ds {

// An error of the dataset layer. Texts of a table's misuse are the
// platform's English ones a caller's translation matches ("Field 'X' not
// found", "Key violation", "Cannot perform this operation on a closed
// dataset"); a packet file that cannot be read raises ReadError, in
// Portuguese, for it reaches the user as it is.
class DataError : public std::exception
{
public:
    explicit DataError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// A packet that could not be written whole (a full disk): its file and the
// system's reason, for a caller that words its own message.
class SaveError : public DataError
{
public:
    SaveError(const QString &path, const QString &reason)
        : DataError(QStringLiteral("Não foi possível gravar o arquivo \"") + path + QStringLiteral("\": ") + reason
                    + QLatin1Char('.')),
          m_path(path), m_reason(reason)
    {
    }
    const QString &path() const noexcept { return m_path; }
    const QString &reason() const noexcept { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

// A packet file that could not be read: its file, what went wrong and the
// reason in Portuguese, for a caller that words its own message by kind.
class ReadError : public DataError
{
public:
    enum class Kind : quint8 {
        Unreadable,   // the file could not be opened or read
        NotAPacket,   // not XML, or XML that is not a data packet
        MissingField, // a field the caller needs is not in the packet
    };
    ReadError(Kind kind, const QString &path, const QString &reason);
    Kind kind() const noexcept { return m_kind; }
    const QString &path() const noexcept { return m_path; }
    const QString &reason() const noexcept { return m_reason; }

private:
    Kind m_kind;
    QString m_path;
    QString m_reason;
};

} // namespace ds
