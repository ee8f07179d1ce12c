#pragma once

#include <QString>
#include <exception>
#include <string>

namespace ds {

// An error of the dataset layer. Texts are the platform's English ones
// where a caller's translation matches them ("Field 'X' not found",
// "Key violation", "Cannot perform this operation on a closed dataset").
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

} // namespace ds
