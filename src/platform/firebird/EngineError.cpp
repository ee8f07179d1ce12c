#include "platform/firebird/EngineError.h"

namespace fb {

EngineError::EngineError(int code, QString message)
    : m_code(code)
    , m_message(std::move(message))
    , m_what(m_message.toStdString())
{
}

UsageError::UsageError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toStdString())
{
}

} // namespace fb
