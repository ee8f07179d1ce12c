#include "platform/firebird/ClientVersion.h"

#include "platform/firebird/FbApi.h"

#include <ibase.h>

namespace fb {

QString clientVersion()
{
    // The client copies a short constant text; the buffer is far larger.
    char texto[256] = {};
    isc_get_client_version(texto);
    const unsigned versao = api::util()->getClientVersion();
    return QStringLiteral("%1.%2 (%3)").arg(versao >> 8).arg(versao & 0xFF).arg(QString::fromLatin1(texto).trimmed());
}

} // namespace fb
