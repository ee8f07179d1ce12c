/*
 * Decides which files an output path must not replace. arquivosDaInstalacao names the
 * installation's settings files, databases, lock files, import datasets and lists, and every file
 * of the table-definition folder. protegerInstalacao hands os::setProtectedFiles a callable that
 * builds that list. motivoDestinoRecusado returns a message when the chosen output is one of those
 * files, or an existing file that pareceArquivoImportacao rejects, and an empty text otherwise.
 * pareceArquivoImportacao reads the file in blocks. It accepts the file only when every line is
 * CRLF-terminated, has no control byte and has 8 or 10 semicolon-separated fields.
 */
#include "generation/DestinoSaida.h"

#include "config/Locais.h"
#include "config/TravaInstalacao.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/GeracaoBimestral.h"
#include "generation/HistoricoGeracoes.h"
#include "generation/ListaCodigos.h"
#include "platform/os/Output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace geracao {

namespace {

// Rejects any byte below 0x20 or equal to 0x7f. Bytes from 0x80 up pass, so encoded accented
// letters are allowed. For example, "a;b;c;d;e;f;g;h" has 7 semicolons, which makes 8 fields.
bool linhaDeImportacao(const QByteArray &linha)
{
    for (const char c : linha)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    const qsizetype campos = linha.count(';') + 1;
    return campos == 8 || campos == 10;
}

// Every file of `pasta` (not of its subfolders), whatever its name.
QStringList arquivosDaPasta(const QString &pasta)
{
    QStringList arquivos;
    const QDir dir(pasta);
    // Hidden and system files are listed too, so they are protected as well.
    for (const QString &nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        arquivos << dir.filePath(nome);
    return arquivos;
}

// The databases of every year beside the year's data folder: the
// "ARQ<ano>" folders of the installation, each with its "TAVU<ano>.FDB".
QStringList basesDeTodosOsAnos(const QString &pastaDados)
{
    QStringList bases;
    QDir raiz(QDir::cleanPath(pastaDados));
    // A data folder with no parent folder yields no databases.
    if (!raiz.cdUp())
        return bases;
    // Looks only one level down: folders matching "ARQ*" under the parent, and files matching
    // "*.FDB" inside each of them.
    for (const QString &pasta : raiz.entryList({QStringLiteral("ARQ*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &base : QDir(raiz.filePath(pasta)).entryList({QStringLiteral("*.FDB")}, QDir::Files))
            bases << raiz.filePath(pasta + QLatin1Char('/') + base);
    return bases;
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
             << dados.filePath(config::ARQ_TRAVA_GERACAO) << GeracaoBimestral::arquivoDiario(pastaDados)
             << dados.filePath(ARQ_IMPORTAR_RECEITA) << dados.filePath(ARQ_REC_NAO_CSV)
             << dados.filePath(ARQ_IMPORTAR_DESPESA) << dados.filePath(ARQ_DEP_NAO_CSV)
             << tabdef.filePath(QStringLiteral("TCE_PCASP.FDB")) << tabdef.filePath(ARQ_LISTA_RECEITA)
             << tabdef.filePath(ARQ_LISTA_DESPESA);
    arquivos << arquivosDoRegistro(pastaDados); // run identification and history
    arquivos << arquivosDaPasta(pastaTabdef) << basesDeTodosOsAnos(pastaDados);
    try {
        // anoSeguinte may throw. When it does, only this next-year database name is lost and the
        // rest of the list is kept.
        const QString seguinte = c.anoSeguinte();
        arquivos << QDir(config::caminhoArquivo(config::CaminhoBase(c, QStringLiteral("DS"))))
                        .filePath(QStringLiteral("TAVU") + seguinte + QStringLiteral(".FDB"));
    } catch (const std::exception &) {
        // A year that is not a number has no next year's database.
    }
    return arquivos;
}

QStringList arquivosDaInstalacao()
{
    // Only names are wanted: no folder of the installation is created here.
    const config::SemCriarPastas semCriar;
    QStringList arquivos;
    try {
        // These two names are added before the calls that can throw, so they remain in the list
        // when the folder paths cannot be read.
        arquivos << config::arquivoTavuIni()
                 << config::localizarArquivo(config::pastaPrograma(), QStringLiteral("TAVU.INI"));
        arquivos << arquivosDaInstalacao(config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D"))),
                                         config::caminhoArquivo(config::CaminhoBase(QStringLiteral("TD"))));
    } catch (const std::exception &) {
        // Settings that cannot be read name no database: the settings files
        // found are still protected.
    }
    return arquivos;
}

void protegerInstalacao()
{
    os::setProtectedFiles([] { return arquivosDaInstalacao(); });
}

os::FileKind arquivoImportacao()
{
    return {QStringLiteral("arquivo de importação do SIOPE gravado por este programa"), &pareceArquivoImportacao};
}

QString motivoDestinoRecusado(const QString &saida, const QStringList &protegidos)
{
    // When sameFileAs names a protected file, the output is refused whether or not it exists.
    if (const QString protegido = os::sameFileAs(saida, protegidos); !protegido.isEmpty()) {
        // The same cleaned path gives the shorter wording. A different path to the same file, such
        // as another spelling of the name, is shown together with the protected name.
        const bool mesmoNome = QDir::cleanPath(saida) == QDir::cleanPath(protegido);
        return QStringLiteral("O arquivo de saída \"") + QDir::toNativeSeparators(saida)
               + (mesmoNome ? QStringLiteral("\" é um arquivo")
                            : QStringLiteral("\" é o arquivo \"") + QDir::toNativeSeparators(protegido)
                                  + QStringLiteral("\""))
               + QStringLiteral(" da instalação e não pode ser substituído.\r"
                                "Escolha outro nome para o arquivo de importação.");
    }
    const QFileInfo info(saida);
    // A path that does not exist is accepted. An existing file must look like an import file
    // written by this program.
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
    // resto holds the unfinished last line of the blocks read so far, so a line split across two
    // blocks is judged whole.
    QByteArray resto;
    while (!arquivo.atEnd()) {
        const QByteArray bloco = arquivo.read(1 << 16);
        if (bloco.isEmpty())
            break;
        resto += bloco;
        qsizetype inicio = 0;
        // Traced example: resto "a;b;c;d;e;f;g;h\r\nx" checks the first line, moves inicio past
        // the CRLF, and keeps "x" for the next block.
        for (qsizetype fim = resto.indexOf("\r\n"); fim >= 0; fim = resto.indexOf("\r\n", inicio)) {
            if (!linhaDeImportacao(resto.mid(inicio, fim - inicio)))
                return false;
            inicio = fim + 2;
        }
        resto.remove(0, inicio);
        // More than 65536 pending bytes without a CRLF ends the reading with a refusal, so the
        // file is never held in memory whole.
        if (resto.size() > (1 << 16))
            return false; // no line of ours is that long
    }
    // Accepts the file only when it ends right after a CRLF. An empty file is accepted, and a
    // final line without CRLF rejects the file.
    return resto.isEmpty();
}

} // namespace geracao
