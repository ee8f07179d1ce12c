/*
 * Takes the installation's lock files through os::FolderLock and turns a refusal into an ErroTrava
 * whose message names the holder. In Geracao mode the constructor takes the exclusive generation
 * lock before the installation lock. travarSessaoLocal decides whether a session needs the lock at
 * all, and ends the program when another process holds it.
 */
#include "config/TravaInstalacao.h"

#include "config/Locais.h"
#include "platform/firebird/Connection.h"
#include "platform/ui/Ports.h"

#include <QDir>
#include <QFileInfo>

namespace config {

namespace {

// The message that names the holder of a taken lock.
QString mensagemTrava(const QString &pastaDados, const os::FolderLock::Holder &quem)
{
    // Refused by readers, which leave no name behind.
    if (quem.host.isEmpty() && quem.pid <= 0 && !quem.since.isValid())
        return QStringLiteral("A instalação está sendo lida por outra execução do Gerador de Arquivos - SIOPE.\rPasta: ")
               + QDir::toNativeSeparators(pastaDados) + QStringLiteral("\rAguarde o término e tente novamente.");
    // Each unknown detail of the holder becomes placeholder text, so the message is complete even
    // when the holder is only partly recorded; lines are separated by "\r".
    const QString computador = quem.host.isEmpty() ? QStringLiteral("desconhecido") : quem.host;
    const QString processo = quem.pid > 0 ? QString::number(quem.pid) : QStringLiteral("desconhecido");
    const QString desde = quem.since.isValid() ? quem.since.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                               : QStringLiteral("hora desconhecida");
    return QStringLiteral("A instalação está em uso por outra execução do Gerador de Arquivos - SIOPE "
                          "(computador ")
           + computador + QStringLiteral(", processo ") + processo + QStringLiteral(", iniciada em ") + desde
           + QStringLiteral(").\rPasta: ") + QDir::toNativeSeparators(pastaDados)
           + QStringLiteral("\rAguarde o término e tente novamente.");
}

} // namespace

namespace {

void travar(os::FolderLock &trava, const QString &pastaDados, const QString &arquivo, os::FolderLock::Mode modo)
{
    bool livre = false;
    try {
        // The lock file sits in the data folder. An exception here is a failure of the locking
        // itself, not contention, and keeps its own text.
        livre = trava.tryLock(QDir(pastaDados).filePath(arquivo), modo);
    } catch (const std::exception &e) {
        throw ErroTrava(QStringLiteral("Não foi possível reservar a instalação para esta execução: ")
                        + QString::fromLocal8Bit(e.what()));
    }
    // false means another process holds the lock; holder() is read right after the refusal.
    if (!livre)
        throw ErroTrava(mensagemTrava(pastaDados, trava.holder()));
}

} // namespace

TravaInstalacao::TravaInstalacao(const QString &pastaDados, Modo modo)
{
    using M = os::FolderLock::Mode;
    // If the installation lock then fails, the generation lock is already in m_geracao, which the
    // language destroys together with the half-built object.
    if (modo == Modo::Geracao)
        travar(m_geracao, pastaDados, ARQ_TRAVA_GERACAO, M::Exclusive);
    // Geracao takes the installation lock shared, like Leitura.
    travar(m_trava, pastaDados, ARQ_TRAVA, modo == Modo::Escrita ? M::Exclusive : M::Shared);
}

std::unique_ptr<TravaInstalacao> travarSessaoLocal()
{
    const Configuracao c = lerConfiguracao();
    // No lock in server mode, while a diagnostic runs (no lock file is created), or when the
    // engine lets processes share the databases.
    if (!c.modoLocal() || emDiagnostico() || fb::embeddedSharesDatabases())
        return nullptr;
    // The "D" folder, with backslashes made "/", is where the year's database lives.
    const QString pasta = caminhoArquivo(CaminhoBase(c, QStringLiteral("D")));
    // A folder that is not there has no database either: the probe says so.
    if (!QFileInfo(pasta).isDir())
        return nullptr;
    try {
        // The default mode, Escrita, makes the session exclusive.
        return std::make_unique<TravaInstalacao>(pasta);
    } catch (const ErroTrava &e) {
        ui::ports().messages->error(e.mensagem(), QStringLiteral("Erro na Base de Dados"));
        ui::endProgram(1);
    }
}

} // namespace config
