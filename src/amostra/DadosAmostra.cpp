#include "amostra/DadosAmostra.h"

#include <QDir>
#include <QFileInfo>

namespace amostra {

QString pastaDados(const QString &pastaPrograma, const QString &pastaCompilacao, const QString &pastaFontes)
{
    const QString programa = QDir::cleanPath(pastaPrograma);
    const QString compilacao = QDir::cleanPath(pastaCompilacao);
    if (programa == compilacao || programa.startsWith(compilacao + u'/'))
        return QDir::cleanPath(pastaFontes);
    return QDir::cleanPath(programa + QStringLiteral("/../share/siope-gerador"));
}

QString pastaDados()
{
    // The executable's own folder, with links resolved (the build folder is
    // compared resolved too), also before a QCoreApplication exists.
    const QString programa = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    return pastaDados(programa, QStringLiteral(SIOPE_PASTA_COMPILACAO), QStringLiteral(SIOPE_PASTA_FONTES_AMOSTRA));
}

} // namespace amostra
