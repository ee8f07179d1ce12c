#pragma once

#include "platform/os/FolderLock.h"

#include <QString>
#include <memory>
#include <stdexcept>

namespace config {

// The lock files in the year's data folder: the installation's (shared by
// whoever only reads it, exclusive for whoever writes to it) and the
// generation's (one generation at a time writes the run's files).
inline const QString ARQ_TRAVA = QStringLiteral("SIOPE_GERADOR.LCK");
inline const QString ARQ_TRAVA_GERACAO = QStringLiteral("SIOPE_GERACAO.LCK");

// The installation is in use by another process; message() names it.
class ErroTrava : public std::runtime_error
{
public:
    explicit ErroTrava(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// Use of an installation's data folder (a workstation path, see
// caminhoArquivo) while the object lives, released on every way out, the
// death of the process included:
// - Escrita: exclusive; what writes to the installation. Also the whole
//   session in local mode when the engine holds the year's database for
//   one process anyway (see travarSessaoLocal).
// - Leitura: shared; what only reads it (listings, checks, exports,
//   reports) runs beside other readers and beside a generation, and is
//   refused only while something writes.
// - Geracao: a reader of the installation that also owns the generation's
//   files: shared on the installation, exclusive among generations.
class TravaInstalacao
{
public:
    enum class Modo { Escrita, Leitura, Geracao };

    explicit TravaInstalacao(const QString &pastaDados, Modo modo = Modo::Escrita); // throws ErroTrava

private:
    os::FolderLock m_trava;
    os::FolderLock m_geracao;
};

// Local mode with an engine that holds each database for the first process
// that opens it (fb::embeddedSharesDatabases() false): the session's lock,
// taken before the year's database is opened; when another process holds
// it, its message is shown and the program ends (instead of the database
// not being found). Otherwise (server mode, or an engine that lets other
// processes open the databases): none, and other programs read and write
// beside this one.
std::unique_ptr<TravaInstalacao> travarSessaoLocal();

} // namespace config
