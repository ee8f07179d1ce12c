#include "generation/DestinoSaida.h"

#include "config/Locais.h"
#include "config/TravaInstalacao.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/HistoricoGeracoes.h"
#include "generation/ListaCodigos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace geracao {

namespace {

// The path with every symbolic link of it (or of its folder, for a file
// that does not exist yet) resolved.
QString resolvido(const QString &caminho)
{
    const QFileInfo info(caminho);
    const QString proprio = info.canonicalFilePath();
    if (!proprio.isEmpty())
        return proprio;
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    return pasta.isEmpty() ? info.absoluteFilePath() : QDir(pasta).filePath(info.fileName());
}

bool mesmoArquivoNoDisco(const QString &a, const QString &b)
{
    struct stat sa = {}, sb = {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool linhaDeImportacao(const QByteArray &linha)
{
    for (const char c : linha)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    const qsizetype campos = linha.count(';') + 1;
    return campos == 8 || campos == 10;
}

} // namespace

QStringList arquivosDaInstalacao(const QString &pastaDados, const QString &pastaTabdef)
{
    const config::Configuracao c = config::lerConfiguracao();
    // The settings file read, and the program folder's one it may be a
    // per-user copy of.
    QStringList arquivos{config::arquivoTavuIni(),
                         config::localizarArquivo(config::pastaPrograma(), QStringLiteral("TAVU.INI"))};
    const QDir dados(pastaDados), tabdef(pastaTabdef);
    arquivos << dados.filePath(QStringLiteral("TAVU") + c.ano + QStringLiteral(".FDB"))
             << dados.filePath(QStringLiteral("SIOPETAVU.INI")) << dados.filePath(config::ARQ_TRAVA)
             << dados.filePath(ARQ_IMPORTAR_RECEITA) << dados.filePath(ARQ_REC_NAO_CSV)
             << dados.filePath(ARQ_IMPORTAR_DESPESA) << dados.filePath(ARQ_DEP_NAO_CSV)
             << tabdef.filePath(QStringLiteral("TCE_PCASP.FDB")) << tabdef.filePath(ARQ_LISTA_RECEITA)
             << tabdef.filePath(ARQ_LISTA_DESPESA);
    arquivos << arquivosDoRegistro(pastaDados); // run identification and history
    try {
        const QString seguinte = c.anoSeguinte();
        arquivos << QDir(config::caminhoArquivo(config::CaminhoBase(c, QStringLiteral("DS"))))
                        .filePath(QStringLiteral("TAVU") + seguinte + QStringLiteral(".FDB"));
    } catch (const std::exception &) {
        // A year that is not a number has no next year's database.
    }
    return arquivos;
}

QString motivoDestinoRecusado(const QString &saida, const QStringList &protegidos)
{
    const QString alvo = resolvido(saida);
    for (const QString &protegido : protegidos) {
        if (resolvido(protegido).compare(alvo, Qt::CaseInsensitive) == 0 || mesmoArquivoNoDisco(saida, protegido))
        {
            const bool mesmoNome = QDir::cleanPath(saida) == QDir::cleanPath(protegido);
            return QStringLiteral("O arquivo de saída \"") + QDir::toNativeSeparators(saida)
                   + (mesmoNome ? QStringLiteral("\" é um arquivo")
                                : QStringLiteral("\" é o arquivo \"") + QDir::toNativeSeparators(protegido)
                                      + QStringLiteral("\""))
                   + QStringLiteral(" da instalação e não pode ser substituído.\r"
                                    "Escolha outro nome para o arquivo de importação.");
        }
    }
    const QFileInfo info(saida);
    if (info.exists() && !pareceArquivoImportacao(saida))
        return QStringLiteral("O arquivo de saída \"") + QDir::toNativeSeparators(saida)
               + QStringLiteral("\" já existe e não é um arquivo de importação do SIOPE gravado por "
                                "este programa: não será substituído.\r"
                                "Escolha outro nome para o arquivo de importação.");
    return {};
}

bool pareceArquivoImportacao(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (!info.isFile())
        return false;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return true; // cannot be read, cannot be judged: the write will say
    QByteArray resto;
    while (!arquivo.atEnd()) {
        const QByteArray bloco = arquivo.read(1 << 16);
        if (bloco.isEmpty())
            break;
        resto += bloco;
        qsizetype inicio = 0;
        for (qsizetype fim = resto.indexOf("\r\n"); fim >= 0; fim = resto.indexOf("\r\n", inicio)) {
            if (!linhaDeImportacao(resto.mid(inicio, fim - inicio)))
                return false;
            inicio = fim + 2;
        }
        resto.remove(0, inicio);
        if (resto.size() > (1 << 16))
            return false; // no line of ours is that long
    }
    return resto.isEmpty();
}

} // namespace geracao
