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

} // namespace ds
