#pragma once

#include <QString>
#include <exception>
#include <string>

namespace fb {

// An error reported by the Firebird engine or client: the first code of the
// status vector (e.g. 335544665 for a duplicate key) and the whole message
// as the client formats it (lines joined by "\n").
class EngineError : public std::exception
{
public:
    EngineError(int code, QString message);

    int code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_code;
    QString m_message;
    std::string m_what;
};

// A misuse of the access layer that the engine never saw (a transaction
// already open, an unknown parameter name, a closed connection...).
class UsageError : public std::exception
{
public:
    explicit UsageError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace fb
