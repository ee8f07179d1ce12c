#include "platform/firebird/FbApi.h"

#include "platform/firebird/EngineRoot.h"
#include "platform/firebird/Windows1252.h"

#include <QString>
#include <QStringDecoder>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace fb::api {

// File names on this system are UTF-8 (Qt writes them so). The engine turns
// the UTF-8 location it is given into the locale's character set before it
// opens the file: under LANG=C that fails on the first accent, under a
// Latin-1 locale it names another file. So the character type is UTF-8
// before the client converts a name (again before each connection: the
// application object sets the environment's locale when it is created,
// possibly after the client was loaded).
void utf8FileNames()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

Firebird::IMaster *master()
{
    static Firebird::IMaster *const m = [] {
        useOwnEngineConfiguration();
        utf8FileNames();
        return Firebird::fb_get_master_interface();
    }();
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
    const QByteArray bytes(text, qMin<qsizetype>(n, sizeof text - 1));
    // Texts from the database (an exception message, a trigger's text) come
    // in the attachment's character set: Windows-1252 when it is not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString message = utf8.decode(bytes);
    if (utf8.hasError())
        message = fromWindows1252(bytes);
    QList<int> codes;
    for (const intptr_t *e = errors; *e != isc_arg_end;) {
        if (e[0] == isc_arg_gds)
            codes << int(e[1]);
        // Every argument but a counted string takes two slots.
        e += e[0] == isc_arg_cstring ? 3 : 2;
    }
    return EngineError(code, message.trimmed(), codes);
}

} // namespace fb::api
