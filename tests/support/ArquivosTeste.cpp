/*
 * Provides helpers for checking that a failed run left files untouched and for simulating a lock
 * held by another process. retratoDaPasta hashes each file, reading it through conteudo.
 * TravaDeOutroProcesso forks a child that takes flock on the file, reports the outcome through a
 * pipe, and sleeps until the destructor kills it.
 */
#include "support/ArquivosTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

QMap<QString, QByteArray> retratoDaPasta(const QString &pasta)
{
    QMap<QString, QByteArray> arquivos;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.endsWith(QLatin1String(".FDB")) || caminho.endsWith(QLatin1String(".LCK")))
            continue;
        arquivos.insert(QDir(pasta).relativeFilePath(caminho),
                        QCryptographicHash::hash(conteudo(caminho), QCryptographicHash::Sha1));
    }
    return arquivos;
}

TravaDeOutroProcesso::TravaDeOutroProcesso(const QString &arquivo, bool compartilhada)
{
    const QByteArray local = QFile::encodeName(arquivo);
    int pronto[2];
    if (::pipe(pronto) != 0)
        return;
    m_filho = ::fork();
    if (m_filho == 0) {
        const int fd = ::open(local.constData(), O_RDWR);
        // The child sends 1 only when both open and flock succeeded, so the parent knows the lock
        // is really held before the constructor returns.
        const char ok = fd >= 0 && ::flock(fd, compartilhada ? LOCK_SH : LOCK_EX) == 0 ? 1 : 0;
        [[maybe_unused]] const ssize_t n = ::write(pronto[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // The blocking read waits for the child's answer. A failed fork leaves m_filho at -1 and
    // m_travou false, and the destructor then does nothing.
    m_travou = m_filho > 0 && ::read(pronto[0], &ok, 1) == 1 && ok == 1;
    ::close(pronto[0]);
    ::close(pronto[1]);
}

TravaDeOutroProcesso::~TravaDeOutroProcesso()
{
    if (m_filho <= 0)
        return;
    ::kill(m_filho, SIGKILL);
    ::waitpid(m_filho, nullptr, 0);
}

} // namespace testsupport
