#include "platform/firebird/FbApi.h"

#include <QString>

namespace fb::api {

Firebird::IMaster *master()
{
    static Firebird::IMaster *const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

EngineError engineError(Firebird::IStatus *status)
{
    const intptr_t *errors = status->getErrors();
    const int code = errors[0] == isc_arg_gds ? int(errors[1]) : 0;
    char text[4096];
    const unsigned n = util()->formatStatus(text, sizeof text, status);
    return EngineError(code, QString::fromUtf8(text, qMin<qsizetype>(n, sizeof text - 1)).trimmed());
}

} // namespace fb::api
