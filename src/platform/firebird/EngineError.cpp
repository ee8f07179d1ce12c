/*
 * Builds the access layer's two exception types, each keeping a byte copy of its message for
 * what(), and recognises a cancelled statement.
 */
#include "platform/firebird/EngineError.h"

#include <ibase.h>

namespace fb {

// m_what is declared after m_message, so it converts the already-moved message rather than the
// emptied parameter.
EngineError::EngineError(int code, QString message, QList<int> codes)
    : m_code(code)
    , m_message(std::move(message))
    , m_codes(std::move(codes))
    , m_what(m_message.toStdString())
{
}

bool isCancelled(const EngineError &e)
{
    return e.has(isc_cancelled);
}

UsageError::UsageError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toStdString())
{
}

} // namespace fb
