/*
 * Builds a separate sample installation for each test by creating one template per state and scale
 * in a shared temporary folder on first request, then copying it into the test's folder. TAVU.INI
 * is left out of the copy and written afresh for each test's options.
 */
#include "support/Amostra.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// Copies every file under origem to the same relative path in destino, creating folders as needed.
// The top-level TAVU.INI is skipped because each caller writes its own.
void copiarPasta(const QString &origem, const QString &destino)
{
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString relativo = QDir(origem).relativeFilePath(arquivo);
        if (relativo == QLatin1String("TAVU.INI"))
            continue;
        const QString alvo = destino + u'/' + relativo;
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        // QFile::copy fails when the target already exists, so any old file is removed first.
        QFile::remove(alvo);
        if (!QFile::copy(arquivo, alvo))
            throw amostra::Erro(QStringLiteral("Não foi possível copiar ") + arquivo);
    }
}

} // namespace

QString criarAmostra(const TempFolder &pasta, const amostra::Opcoes &opcoes)
{
    // These are static, so templates are built once per test program and the template folder goes
    // away when the program ends.
    static QTemporaryDir modelos;
    static QHash<QString, QString> prontas;
    // opcoes.servidor is not part of the key, so templates are always built without it and server
    // mode reaches only the TAVU.INI written below.
    const QString chave = opcoes.estado + u'-' + QString::number(opcoes.escala);
    if (!prontas.contains(chave)) {
        amostra::Opcoes local = opcoes;
        local.servidor = false;
        const QString modelo = modelos.path() + u'/' + chave + QStringLiteral("/TAVU_8");
        amostra::criarInstalacao(modelo, local);
        prontas.insert(chave, modelo);
    }
    const QString destino = pasta.path() + QStringLiteral("/TAVU_8");
    copiarPasta(prontas.value(chave), destino);
    amostra::escreverTavuIni(destino, opcoes);
    return destino;
}

fb::ConnectionParams parametrosSuite(const QString &arquivo)
{
    fb::ConnectionParams p;
    p.database = arquivo;
    p.user = QStringLiteral("PKXLEXW5");
    p.password = QStringLiteral("mobr");
    return p;
}

} // namespace testsupport
