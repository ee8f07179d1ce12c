/*
 * Works out where the settings file "TAVU.INI", the fiscal-year database folders and the TABDEF
 * folder are, reading section TAVU afresh on each call. pastaPrograma picks the base folder: an
 * explicitly set one first, then SIOPE_PASTA, then the executable's folder. CaminhoIni may move
 * the settings to a per-user copy under APPDATA. lerConfiguracao fills a Configuracao from the
 * file, and CaminhoBase turns one and a location code into a path. Shared state is process-wide
 * (the set folder and the hook) plus a per-thread count of SemCriarPastas guards that stops
 * criarPasta from touching the disk.
 */
#include "config/Locais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace config {

namespace {

// Every key this file reads is in this one section.
const QString secao = QStringLiteral("TAVU");
const QString contraBarra = QStringLiteral("\\");

// A function-local static, built on first use, so it is ready before any static initialiser could
// call pastaPrograma; empty means no folder was set.
QString &pastaDefinida()
{
    static QString pasta;
    return pasta;
}

// An empty function object means no hook: CaminhoIni tests it before calling.
std::function<void()> &gancho()
{
    static std::function<void()> g;
    return g;
}

QString comBarra(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

// Needs no QCoreApplication: without one it follows the /proc/self/exe link, and falls back to the
// current directory when the link cannot be read.
QString pastaExecutavel()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).path();
}

// Matches the name case-insensitively, and counts only a regular file, not a folder of that name.
bool temArquivo(const QString &pasta, const QString &nome)
{
    return QFileInfo(localizarArquivo(pasta, nome)).isFile();
}

// base + separator (unless base already ends with it) + "TABDEF" + separator
QString pastaTabdef(const QString &base, const QString &sep)
{
    // For example, base "C:\TAVU_8" with sep "\" gives "C:\TAVU_8\TABDEF\", and base
    // "/srv/TAVU_8/" with sep "/" gives "/srv/TAVU_8/TABDEF/".
    return base + (base.endsWith(sep) ? QString() : sep) + QStringLiteral("TABDEF") + sep;
}

// The count is per thread, so a guard on one thread leaves folder creation on the others
// untouched; nested guards simply stack.
int &diagnosticosAbertos()
{
    static thread_local int abertos = 0;
    return abertos;
}

// The backslash-converted path is used only to test and create the folder. The caller gets back
// the original text, and while a guard is open it gets it back without any check.
QString criarPasta(const QString &pasta)
{
    const QString caminho = caminhoArquivo(pasta);
    if (diagnosticosAbertos() > 0)
        return pasta;
    if (!QFileInfo(caminho).isDir() && !QDir().mkpath(caminho))
        throw ErroLocal(QStringLiteral("Não é possível criar o diretório: ") + pasta);
    return pasta;
}

} // namespace

SemCriarPastas::SemCriarPastas()
{
    ++diagnosticosAbertos();
}

SemCriarPastas::~SemCriarPastas()
{
    --diagnosticosAbertos();
}

bool emDiagnostico()
{
    return diagnosticosAbertos() > 0;
}

// The result always ends with "/". A relative SIOPE_PASTA is made absolute against the current
// directory at each call.
QString pastaPrograma()
{
    if (!pastaDefinida().isEmpty())
        return comBarra(pastaDefinida());
    const QString ambiente = qEnvironmentVariable("SIOPE_PASTA");
    if (!ambiente.isEmpty())
        return comBarra(QDir(ambiente).absolutePath());
    return comBarra(pastaExecutavel());
}

bool pastaDoExecutavel()
{
    return pastaDefinida().isEmpty() && qEnvironmentVariable("SIOPE_PASTA").isEmpty();
}

void definirPastaPrograma(const QString &pasta)
{
    // Stored absolute, so a later change of the current directory does not move the program's
    // folder.
    pastaDefinida() = pasta.isEmpty() ? QString() : QDir(pasta).absolutePath();
}

void aoLocalizarConfiguracao(std::function<void()> g)
{
    gancho() = std::move(g);
}

QString caminhoArquivo(const QString &local)
{
    // Works on a copy because QString::replace changes the string in place.
    QString c = local;
    return c.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString localizarArquivo(const QString &pasta, const QString &nome)
{
    const QString exato = comBarra(pasta) + nome;
    if (QFileInfo::exists(exato))
        return exato;
    // File names here are case-sensitive; the suite's are not.
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &n : nomes) {
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return comBarra(pasta) + n;
    }
    // Returns the exact-case path even when it does not exist, so the caller can still create or
    // report that file.
    return exato;
}

// Returns a folder, not a file, and runs the hook before anything else. The per-user folder is
// APPDATA plus two fixed folder names, written with APPDATA's own separator.
QString CaminhoIni(const QString &arquivo)
{
    if (gancho())
        gancho()();

    const QString programa = pastaPrograma();

    QString pessoal;
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.trimmed().isEmpty()) {
        const QString s = appData.contains(QLatin1Char('/')) ? QStringLiteral("/") : contraBarra;
        pessoal = appData + s + QStringLiteral("Vantoker") + s + QStringLiteral("TAVU_8") + s;
    }

    const ArquivoIni ini(localizarArquivo(programa, arquivo));
    // Only "S" after trimming turns per-user copies on: "s" or a missing key keep the program's
    // folder.
    const bool porUsuario = ini.valor(secao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed()
                            == QLatin1String("S");
    // With no per-user folder to be had, every user reads the program's file.
    if (!porUsuario || pessoal.isEmpty())
        return programa;

    const QString pastaPessoal = caminhoArquivo(pessoal);
    // The program's file is copied only when the user has none, so an existing personal copy is
    // never overwritten. Failing to make the folder or to copy falls back to the program's folder.
    if (!temArquivo(pastaPessoal, arquivo)) {
        if (!QDir().mkpath(pastaPessoal))
            return programa;
        if (!QFile::copy(localizarArquivo(programa, arquivo), comBarra(pastaPessoal) + arquivo))
            return programa;
    }
    // The personal folder is returned in its APPDATA form, which may use backslashes;
    // arquivoTavuIni passes it through caminhoArquivo.
    return temArquivo(pastaPessoal, arquivo) ? pessoal : programa;
}

QString arquivoTavuIni()
{
    const QString nome = QStringLiteral("TAVU.INI");
    return localizarArquivo(caminhoArquivo(CaminhoIni(nome)), nome);
}

QString baseInstalacao(const QString &caminho)
{
    const QString marca = QStringLiteral("TAVU_8");
    // Compares an upper-cased slice, so "d:\dados\tavu_8\base\" gives "d:\dados\TAVU_8"; the first
    // occurrence wins.
    for (qsizetype i = 0; i + marca.size() <= caminho.size(); ++i) {
        if (caminho.mid(i, marca.size()).toUpper() == marca)
            return caminho.left(i) + marca;
    }
    return caminho;
}

QString Configuracao::separador() const
{
    // The comparison is case-sensitive: "Linux" gives a backslash.
    return soServidor == QLatin1String("LINUX") ? QStringLiteral("/") : contraBarra;
}

QString Configuracao::anoSeguinte() const
{
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    // The text must be only an optional sign and digits, and must fit toInt; otherwise it throws.
    // So "+41" gives "42", while " 41" and an empty Ano both throw. The qint64 sum keeps INT_MAX +
    // 1 from overflowing.
    const int n = inteiro.match(ano).hasMatch() ? ano.toInt(&ok) : 0;
    if (!ok)
        throw ErroConversao(QLatin1Char('\'') + ano + QStringLiteral("' is not a valid integer value"));
    return QString::number(qint64(n) + 1);
}

Configuracao lerConfiguracao()
{
    const ArquivoIni ini(arquivoTavuIni());
    // Blank or whitespace-only values count as missing. A value that is not blank is kept
    // untrimmed.
    const auto valor = [&](const char *chave, const QString &padrao = {}) {
        const QString v = ini.valor(secao, QLatin1String(chave));
        return v.trimmed().isEmpty() ? padrao : v;
    };

    Configuracao c;
    c.terminalServices = valor("TERMINAL_SERVICES", QStringLiteral("N"));
    c.ano = valor("Ano");
    c.dll = valor("DLL");
    c.servidor = valor("Servidor");
    c.soServidor = valor("SO_Servidor", QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = valor("Caminho_Base_Dados");
    c.diretorioServidor = valor("Diretorio_Servidor");
    // Defaults in this order: each may rest on the one before.
    c.diretorioServidorTabdef = valor("Diretorio_Servidor_TABDEF", c.diretorioServidor);
    // For example, Caminho_Base_Dados "E:\TAVU_8\DADOS\" with no TABDEF key gives "E:\TAVU_8".
    c.caminhoBaseDadosTabdef = valor("Caminho_Base_Dados_TABDEF", baseInstalacao(c.caminhoBaseDados));
    c.servidorTabdef = valor("ServidorTABDEF", c.servidor);
    return c;
}

// The code is compared upper-cased, so "d" works like "D". For example, in local mode with
// Caminho_Base_Dados "C:\TAVU_8\", Ano "25" and WINDOWS, "D" gives "C:\TAVU_8\ARQ25\". With
// Servidor "srv", "B" gives "srv:C:\TAVU_8\ARQ25\".
QString CaminhoBase(const Configuracao &c, const QString &codigo)
{
    const QString sep = c.separador();
    const QString arq = QStringLiteral("ARQ");
    const QString servidor = c.modoLocal() ? QString() : c.servidor + QLatin1Char(':');
    const QString cod = codigo.toUpper();

    if (cod == QLatin1String("D"))
        return c.modoLocal() ? c.caminhoBaseDados + arq + c.ano + sep : c.diretorioServidor + arq + c.ano + contraBarra;
    if (cod == QLatin1String("B"))
        return servidor + c.caminhoBaseDados + arq + c.ano + sep;
    if (cod == QLatin1String("DS")) {
        const QString seguinte = c.anoSeguinte();
        return c.modoLocal() ? c.caminhoBaseDados + arq + seguinte + sep
                             : c.diretorioServidor + arq + seguinte + contraBarra;
    }
    if (cod == QLatin1String("BS"))
        return servidor + c.caminhoBaseDados + arq + c.anoSeguinte() + sep;
    // TB in local mode names the same folder as TD. Only server-mode TD goes through criarPasta,
    // which may throw ErroLocal.
    if (cod == QLatin1String("TD") || (cod == QLatin1String("TB") && c.modoLocal())) {
        if (c.modoLocal())
            return pastaTabdef(baseInstalacao(c.caminhoBaseDados), sep);
        return criarPasta(pastaTabdef(baseInstalacao(c.diretorioServidorTabdef), contraBarra));
    }
    if (cod == QLatin1String("TB"))
        return c.servidorTabdef + QLatin1Char(':') + pastaTabdef(c.caminhoBaseDadosTabdef, sep);
    // An unknown code gives an empty string, not an error.
    return {};
}

QString CaminhoBase(const QString &codigo)
{
    // Reads "TAVU.INI" again on every call; pass an already read Configuracao to avoid that.
    return CaminhoBase(lerConfiguracao(), codigo);
}

} // namespace config
