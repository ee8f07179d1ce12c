/*
 * Builds the texts of the dataset errors. DataError keeps the message both as a QString and as the
 * std::string that what() returns. ReadError words the message from its kind, file and reason, and
 * keeps all three for callers that word their own.
 */
#include "platform/dataset/DataError.h"

namespace ds {

// m_what is declared after m_message, so it is built from the message already moved into the
// member.
DataError::DataError(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString())
{
}

namespace {

QString readMessage(ReadError::Kind kind, const QString &path, const QString &reason)
{
    // An empty path means text that was parsed with no file (fromXml's default source), so one
    // wording serves every kind.
    if (path.isEmpty())
        return QStringLiteral("O texto não é um pacote de dados XML válido: ") + reason + QLatin1Char('.');
    const QString file = QStringLiteral("\"") + path + QStringLiteral("\"");
    switch (kind) {
    case ReadError::Kind::Unreadable:
        return QStringLiteral("Não foi possível ler o arquivo ") + file + QStringLiteral(": ") + reason + QLatin1Char('.');
    case ReadError::Kind::NotAPacket:
        return QStringLiteral("O arquivo ") + file + QStringLiteral(" não é um pacote de dados XML válido: ") + reason
               + QLatin1Char('.');
    case ReadError::Kind::MissingField:
        // MissingField gets the general "cannot be used" wording after the switch.
        break;
    }
    return QStringLiteral("O arquivo ") + file + QStringLiteral(" não pode ser usado: ") + reason + QLatin1Char('.');
}

} // namespace

ReadError::ReadError(Kind kind, const QString &path, const QString &reason)
    : DataError(readMessage(kind, path, reason)), m_kind(kind), m_path(path), m_reason(reason)
{
}

} // namespace ds
