#pragma once

#include <QList>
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
    EngineError(int code, QString message, QList<int> codes = {});

    int code() const noexcept { return m_code; }
    // Every engine code of the status vector, the first one included (a
    // lock time-out goes on with "Acquire lock for relation").
    bool has(int code) const noexcept { return m_code == code || m_codes.contains(code); }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_code;
    QString m_message;
    QList<int> m_codes;
    std::string m_what;
};

// The statement was cancelled (a stop was asked; see cancelAll()).
bool isCancelled(const EngineError &e);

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
