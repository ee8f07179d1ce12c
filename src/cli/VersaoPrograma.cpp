/*
 * Builds three version lines from the build-time version macro, the build commit and the loaded
 * Firebird client.
 */
#include "cli/VersaoPrograma.h"

#include "platform/firebird/ClientVersion.h"

QStringList linhasVersao()
{
    return {QStringLiteral("siope-gerador ") + QStringLiteral(SIOPE_VERSAO),
            QStringLiteral("Commit: ") + QString::fromUtf8(commitCompilacao()),
            QStringLiteral("Cliente Firebird: ") + fb::clientVersion()};
}
