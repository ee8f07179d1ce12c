#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <sys/types.h>

namespace testsupport {

// The bytes of a file, or "(ausente)".
QByteArray conteudo(const QString &caminho);

// Every file under `pasta` but the databases (".FDB") and lock files
// (".LCK"), by relative path, with a hash of its bytes: what a failed run
// must leave exactly as it was.
QMap<QString, QByteArray> retratoDaPasta(const QString &pasta);

// Another process holding the flock(2) lock of `arquivo` (which must exist)
// while the object lives, as another run of the program would.
class TravaDeOutroProcesso
{
public:
    explicit TravaDeOutroProcesso(const QString &arquivo, bool compartilhada = false);
    ~TravaDeOutroProcesso();
    TravaDeOutroProcesso(const TravaDeOutroProcesso &) = delete;
    TravaDeOutroProcesso &operator=(const TravaDeOutroProcesso &) = delete;

    bool travou() const { return m_travou; }

private:
    pid_t m_filho = -1;
    bool m_travou = false;
};

} // namespace testsupport
