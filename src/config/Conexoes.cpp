// The suite's connections, on this system.
//
// The suite names its database access by Windows files; here all of them are
// the Firebird client:
// - driver libraries "dbexpida.dll" (main and next-year connections) and
//   "dbxfb.dll" (reference connection and probe), with the probe's entry point
//   "getSQLDriverINTERBASE": the Firebird client itself. "dbxfb.dll must be in
//   the program's folder" becomes "the Firebird client library can be loaded":
//   the file named by SIOPE_FBCLIENT when set, else libfbclient.so.2.
// - client libraries (key DLL, else "gds32.DLL", "FBCLIENT.DLL" or
//   "fbclient.dll"): passed on as named, fb::clientLibraryPath maps them.
// - a location "server:path" goes to that server as is, whatever separator
//   the path uses (the server reads it); a location of local mode is a file
//   on this computer and, like a workstation folder, has its "\" turned
//   into "/" before it is opened through the embedded engine.
// - connection names, driver names, login prompt, CommitRetain, BlobSize,
//   LocaleCode, ErrorResourceFile, Trim Char and UseUnicode have no
//   counterpart: the access layer always behaves as those values ask.

#include "config/Locais.h"

#include "config/MotivoConexao.h"
#include "platform/firebird/EngineError.h"
#include "platform/ui/Ports.h"

#include <QLibrary>

namespace config {

namespace {

const QString erroBase = QStringLiteral("Erro na Base de Dados");

QString padrao(const QString &valor, const char *seVazio)
{
    return valor.isEmpty() ? QString::fromLatin1(seVazio) : valor;
}

// The location of `codigo` followed by `arquivo`, as the client opens it.
QString bancoDeDados(const Configuracao &c, const QString &codigo, const QString &arquivo)
{
    const QString local = CaminhoBase(c, codigo) + arquivo;
    return c.modoLocal() ? caminhoArquivo(local) : local;
}

void definir(fb::ConnectionParams &p, const QString &database, const QString &dll, const QString &charset)
{
    p.database = database;
    p.user = usuarioBanco();
    p.password = senhaBanco();
    p.role = QStringLiteral("RoleName");
    p.dialect = 3;
    p.charset = charset;
    p.clientLibrary = dll;
    p.waitOnLocks = true;
}

bool clienteDisponivel()
{
    const QString arquivo = qEnvironmentVariable("SIOPE_FBCLIENT");
    if (!arquivo.isEmpty())
        return QLibrary(arquivo).load();
    return QLibrary(QStringLiteral("fbclient"), 2).load();
}

} // namespace

QString usuarioBanco()
{
    const QString u = qEnvironmentVariable("SIOPE_DB_USER");
    return u.isEmpty() ? QStringLiteral("PKXLEXW5") : u;
}

QString senhaBanco()
{
    const QString s = qEnvironmentVariable("SIOPE_DB_PASSWORD");
    return s.isEmpty() ? QStringLiteral("mobr") : s;
}

fb::ConnectionParams parametrosTeste(const QString &arquivo, const QString &codigoB)
{
    const Configuracao c = lerConfiguracao();
    fb::ConnectionParams p;
    definir(p, bancoDeDados(c, codigoB, arquivo), padrao(c.dll, "fbclient.dll"), QString());
    return p;
}

bool TestaConexao(const QString &arquivo, const QString &codigo)
{
    // The reason is never shown here: the answer is all the caller wants.
    return motivoSemConexao(arquivo, codigo).isEmpty();
}

namespace {

// Why a database does not open (empty when it does), and whether the cause
// is the engine's lock folder on this workstation.
struct Sonda
{
    QString motivo;
    bool pastaDeBloqueio = false;
};

Sonda sondar(const QString &arquivo, const QString &codigo)
{
    QString codigoB = codigo.toUpper();
    const qsizetype d = codigoB.indexOf(QLatin1Char('D'));
    if (d >= 0)
        codigoB[d] = QLatin1Char('B');

    try {
        const fb::ConnectionParams p = parametrosTeste(arquivo, codigoB);
        fb::Connection sonda;
        sonda.open(p);
        sonda.close();
        return {};
    } catch (const fb::EngineError &e) {
        return {explicarFalhaDoMotor(e), !pastaDeBloqueio(e.message()).isEmpty()};
    } catch (const std::exception &e) {
        const QString texto = QString::fromUtf8(e.what());
        return {texto.isEmpty() ? QStringLiteral("erro desconhecido") : texto};
    } catch (...) {
        return {QStringLiteral("erro desconhecido")};
    }
}

} // namespace

QString motivoSemConexao(const QString &arquivo, const QString &codigo)
{
    return sondar(arquivo, codigo).motivo;
}

void ConexaoBeforeConnect(fb::ConnectionParams &params)
{
    const Configuracao c = lerConfiguracao();
    const QString arquivo = QStringLiteral("TAVU") + c.ano + QStringLiteral(".FDB");
    if (const Sonda sonda = sondar(arquivo, QStringLiteral("D")); !sonda.motivo.isEmpty()) {
        ui::ports().messages->error(
            QStringLiteral("Base de Dados do Sistema não encontrada !!! O Sistema será finalizado."), erroBase);
        // The base may well be there: the engine could not start on this workstation.
        if (sonda.pastaDeBloqueio)
            ui::ports().messages->error(QStringLiteral("Motivo: ") + sonda.motivo, erroBase);
        ui::endProgram(1);
    }
    definir(params, bancoDeDados(c, QStringLiteral("B"), arquivo), padrao(c.dll, "gds32.DLL"), QString());
}

void ConexaoSegBeforeConnect(fb::ConnectionParams &params)
{
    const Configuracao c = lerConfiguracao();
    const QString seguinte = c.anoSeguinte();
    const QString arquivo = QStringLiteral("TAVU") + seguinte + QStringLiteral(".FDB");
    if (!TestaConexao(arquivo, QStringLiteral("DS"))) {
        ui::ports().messages->warn(
            QStringLiteral("Não foi encontrado a Base de dados do Exercicio Seguinte (") + seguinte
            + QStringLiteral(")\r\n\r\n"
                             "Para gerar os Arquivos do SIOPE Anual será necessário o acesso ao Exercicio Seguinte \r\n"
                             "Afim de encontrar os valores do Orçamento!\r\n\r\n"
                             "Operação Cancelada!"));
        throw ui::Abort();
    }
    definir(params, bancoDeDados(c, QStringLiteral("BS"), arquivo), padrao(c.dll, "gds32.DLL"), QString());
}

void ConexaoPCASPBeforeConnect(fb::ConnectionParams &params)
{
    if (!clienteDisponivel()) {
        ui::ports().messages->error(
            QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                           "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                           "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\r"
                           "O Sistema será finalizado."),
            erroBase);
        ui::endProgram(1);
    }

    const Configuracao c = lerConfiguracao();
    const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
    if (!TestaConexao(arquivo, QStringLiteral("TD"))) {
        ui::ports().messages->error(QStringLiteral("Base de Dados do PCASP (") + arquivo
                                        + QStringLiteral(") não encontrada na pasta TABDEF!!! O Sistema será finalizado."),
                                    erroBase);
        ui::endProgram(1);
    }
    definir(params, bancoDeDados(c, QStringLiteral("TB"), arquivo), padrao(c.dll, "FBCLIENT.DLL"),
            QStringLiteral("WIN1252"));
}

} // namespace config
