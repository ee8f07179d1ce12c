#pragma once

#include "config/ArquivoIni.h"
#include "config/ErrosConfig.h"
#include "platform/firebird/Connection.h"

#include <QString>
#include <functional>

// Where the suite's settings file, folders and databases are.
// Nothing is cached: every call reads "TAVU.INI" again.
namespace config {

// The program's folder, where "TAVU.INI" is looked for: the executable's
// folder, unless the command-line option --pasta or the environment
// variable SIOPE_PASTA point elsewhere (set once at start by the entry).
QString pastaPrograma();      // ends with "/"
void definirPastaPrograma(const QString &pasta); // empty: back to SIOPE_PASTA / the executable's folder
// True when the folder is the executable's own (no --pasta, no SIOPE_PASTA).
bool pastaDoExecutavel();

// Run first by every CaminhoIni: the application's error handler installs
// itself through it, so it is in place from the first connection on.
void aoLocalizarConfiguracao(std::function<void()> gancho);

// While one exists, nothing is created on disk: CaminhoBase("TD") only
// names the folder, the data module takes no lock file. A diagnostic must
// leave the disk as it found it.
class SemCriarPastas
{
public:
    SemCriarPastas();
    ~SemCriarPastas();
    SemCriarPastas(const SemCriarPastas &) = delete;
    SemCriarPastas &operator=(const SemCriarPastas &) = delete;
};
bool emDiagnostico();

QString CaminhoIni(const QString &arquivo);
QString CaminhoBase(const QString &codigo); // throws ErroLocal (TD), ErroConversao (DS, BS)
bool TestaConexao(const QString &arquivo, const QString &codigo);
// The same probe, for diagnostics: empty when the database opens, else why
// not, in Portuguese with the engine's own words (never the password).
QString motivoSemConexao(const QString &arquivo, const QString &codigo);

// A workstation folder text (codes D, DS, TD, or CaminhoIni) as a path that
// this system can use: every "\" becomes "/".
QString caminhoArquivo(const QString &local);

// The file `nome` in `pasta` (a caminhoArquivo path), found whatever the case
// of its name; when no such file exists, pasta + nome.
QString localizarArquivo(const QString &pasta, const QString &nome);

// The settings file to read: "TAVU.INI" in the folder given by CaminhoIni.
QString arquivoTavuIni();

// Section "TAVU" of "TAVU.INI", read now, with the defaults applied.
struct Configuracao
{
    QString terminalServices;          // "N" when missing
    QString ano;
    QString dll;                       // empty: each connection has its default
    QString servidor;                  // empty: local mode
    QString servidorTabdef;
    QString soServidor;                // "WINDOWS" when missing
    QString caminhoBaseDados;
    QString caminhoBaseDadosTabdef;
    QString diretorioServidor;
    QString diretorioServidorTabdef;

    bool modoLocal() const { return servidor.isEmpty(); }
    QString separador() const;         // "/" only for SO_Servidor exactly "LINUX"
    QString anoSeguinte() const;       // Ano + 1; throws ErroConversao
};
Configuracao lerConfiguracao();
QString CaminhoBase(const Configuracao &c, const QString &codigo); // with settings already read

// The path up to and including its first "TAVU_8" (in any case, written in
// upper case); a path without it, whole.
QString baseInstalacao(const QString &caminho);

// The suite's database user and password (SIOPE_DB_USER, SIOPE_DB_PASSWORD
// when set). Never print or log them.
QString usuarioBanco();
QString senhaBanco();

// The parameters of the throw-away probe connection of TestaConexao to the
// file `arquivo` in the database location `codigoB` ("B", "BS", "TB"); also
// used by whoever needs a separate connection of their own.
fb::ConnectionParams parametrosTeste(const QString &arquivo, const QString &codigoB);

// Set up a connection just before it connects (fb::Connection::setBeforeConnect).
// They show the fatal messages through ui::ports() and end the program
// (ui::endProgram), or refuse silently (ui::Abort) for the next year.
void ConexaoBeforeConnect(fb::ConnectionParams &params);
void ConexaoSegBeforeConnect(fb::ConnectionParams &params);
void ConexaoPCASPBeforeConnect(fb::ConnectionParams &params);

} // namespace config
