#include "platform/dataset/DataError.h"

namespace ds {

DataError::DataError(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString())
{
}

} // namespace ds
