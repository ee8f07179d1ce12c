#pragma once

#include <QString>
#include <exception>
#include <string>

namespace config {

// A place that could not be prepared (a folder that cannot be created).
class ErroLocal : public std::exception
{
public:
    explicit ErroLocal(QString message) : m_message(std::move(message)), m_what(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// A text that should be a number and is not ("'abc' is not a valid integer
// value"); the error handler reports it as a conversion error.
class ErroConversao : public std::exception
{
public:
    explicit ErroConversao(QString message) : m_message(std::move(message)), m_what(m_message.toStdString()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace config
