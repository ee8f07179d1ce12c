#include "generation/ConfiguracaoSiope.h"

#include "data/RegrasValores.h"
#include "generation/ContextoGeracao.h"
#include "platform/firebird/Windows1252.h"
#include "platform/os/FileWrite.h"

#include <QDir>
#include <QFile>
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace geracao {

namespace {

const char *const SECAO = "SIOPE";

QString arquivo(const QString &pastaDados)
{
    return QDir(pastaDados).filePath(QStringLiteral("SIOPETAVU.INI"));
}

// One value on its KEY=value line: a line break or other control character
// from a company's name (the suite's data) would start lines, keys or
// sections of its own.
std::string ansi(const QString &texto)
{
    return fb::toWindows1252(regras::nomeEmArquivo(texto)).toStdString();
}

QString lerChave(const QString &pastaDados, const char *chave)
{
    const QByteArray local = QFile::encodeName(arquivo(pastaDados));
    CSimpleIniA ini(false, false, false);
    if (ini.LoadFile(local.constData()) < 0)
        return {};
    return fb::fromWindows1252(QByteArray(ini.GetValue(SECAO, chave, "")));
}

} // namespace

void gravarConfiguracaoSiope(const QString &pastaDados, const Escolhas &escolhas)
{
    const QString caminho = arquivo(pastaDados);
    const QByteArray local = QFile::encodeName(caminho);
    CSimpleIniA ini(false, false, false);
    if (QFile::exists(caminho) && ini.LoadFile(local.constData()) < 0)
        throw os::WriteError(caminho, QStringLiteral("o arquivo existente não pôde ser lido"));
    ini.SetValue(SECAO, "EMPRESA", ansi(escolhas.empresa).c_str());
    ini.SetValue(SECAO, "NOME", ansi(escolhas.nomeEmpresa).c_str());
    ini.SetValue(SECAO, "REFERENCIA", ansi(escolhas.mesReferencia).c_str());
    ini.SetValue(SECAO, "CAMINHO", ansi(escolhas.caminho).c_str());
    // As the suite's own INI files: KEY=value, CR LF.
    ini.SetSpaces(false);
    std::string texto;
    if (ini.Save(texto, false) < 0)
        throw os::WriteError(caminho, QStringLiteral("o conteúdo não pôde ser montado"));
    QByteArray bytes = QByteArray::fromStdString(texto);
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    os::writeFile(caminho, bytes); // every write checked, synced
}

QString lerCaminhoSalvo(const QString &pastaDados)
{
    return lerChave(pastaDados, "CAMINHO");
}

QString lerNomeSalvo(const QString &pastaDados)
{
    return lerChave(pastaDados, "NOME");
}

} // namespace geracao
