#pragma once

#include "platform/os/FolderLock.h"

#include <QString>
#include <memory>
#include <stdexcept>

namespace config {

// The lock file in the year's data folder.
inline const QString ARQ_TRAVA = QStringLiteral("SIOPE_GERADOR.LCK");

// The installation is in use by another process; message() names it.
class ErroTrava : public std::runtime_error
{
public:
    explicit ErroTrava(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// Exclusive use of an installation's data folder (a workstation path, see
// caminhoArquivo) while the object lives: a generation run in server mode,
// where several workstations share the folder, and the whole session in
// local mode, where the engine holds the year's database for one process
// anyway. Released on every way out, the death of the process included.
class TravaInstalacao
{
public:
    explicit TravaInstalacao(const QString &pastaDados); // throws ErroTrava

private:
    os::FolderLock m_trava;
};

// Local mode: the session's lock, taken before the year's database is
// opened; when another process holds it, its message is shown and the
// program ends (as when the database is not found). Server mode: none.
std::unique_ptr<TravaInstalacao> travarSessaoLocal();

} // namespace config
