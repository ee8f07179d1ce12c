#include "platform/firebird/EngineRoot.h"

#include "platform/os/FileWrite.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace fb::api {

namespace {

// Added to the system's firebird.conf. A page cache of 1024 pages (8 MB
// with the usual page size) for each connection: with the six or so a
// generation opens, its peak memory stays below what it was with one cache
// of 2048 pages for the process (128 against 149 MiB at escala 1000), and
// it runs as fast as with 2048 pages each.
const char OWN_SETTINGS[] = "\n# siope-gerador: each connection with a page cache of its own.\n"
                            "ServerMode = SuperClassic\n"
                            "DefaultDbCachePages = 1024\n";

QString g_root;

bool isRoot(const QString &dir)
{
    return QFileInfo::exists(dir + QStringLiteral("/firebird.msg"))
           && QFileInfo::exists(dir + QStringLiteral("/firebird.conf"))
           && QFileInfo::exists(dir + QStringLiteral("/intl"));
}

} // namespace

// Beside the client library the process loaded (Debian:
// <libdir>/firebird/3.0).
QString systemEngineRoot()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&Firebird::fb_get_master_interface), &info) && info.dli_fname) {
        const QString dir
            = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath() + QStringLiteral("/firebird/3.0");
        if (isRoot(dir))
            return dir;
    }
    return {};
}

namespace {

// Puts `bytes` in `path` unless it holds them already (written whole
// beside it and renamed over it, so that another program starting meanwhile
// reads the old file or the new one).
bool writeIfDifferent(const QString &path, const QByteArray &bytes)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    try {
        os::writeFile(path, bytes);
        return true;
    } catch (const os::WriteError &) {
        return false;
    }
}

// A symbolic link at `path` to `target`, replaced when it points elsewhere.
bool linkTo(const QString &target, const QString &path)
{
    const QFileInfo link(path);
    if (link.isSymLink() && link.symLinkTarget() == target)
        return true;
    const QString temporary = path + QStringLiteral(".tmp-") + QString::number(getpid());
    QFile::remove(temporary);
    if (QFile::link(target, temporary)
        && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    QFile::remove(temporary);
    return false;
}

// The system's files linked, firebird.conf with our settings added, and
// the character sets module copied: the engine looks it up under its root
// by its own path and does not follow a link to it.
bool prepare(const QString &system, const QString &root)
{
    if (!QDir().mkpath(root + QStringLiteral("/intl")))
        return false;
    const QDir dir(system);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString name = entry.fileName();
        if (name == QLatin1String("firebird.conf") || name == QLatin1String("intl"))
            continue;
        if (!linkTo(entry.absoluteFilePath(), root + u'/' + name))
            return false;
    }
    const QDir intl(system + QStringLiteral("/intl"));
    for (const QFileInfo &entry : intl.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile module(entry.canonicalFilePath());
        if (!module.open(QIODevice::ReadOnly)
            || !writeIfDifferent(root + QStringLiteral("/intl/") + entry.fileName(), module.readAll()))
            return false;
    }
    QFile conf(system + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        return false;
    return writeIfDifferent(root + QStringLiteral("/firebird.conf"), conf.readAll() + OWN_SETTINGS);
}

} // namespace

void useOwnEngineConfiguration()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return;
    const QString root = cache + QStringLiteral("/siope-gerador/firebird-3.0");
    // Set by someone else; this program's own when inherited from the
    // program that started this one.
    if (qEnvironmentVariableIsSet("FIREBIRD") && QFile::decodeName(qgetenv("FIREBIRD")) != root)
        return;
    const QString system = systemEngineRoot();
    if (system.isEmpty() || !prepare(system, root))
        return;
    qputenv("FIREBIRD", QFile::encodeName(root));
    g_root = root;
}

QString ownEngineRoot()
{
    return g_root;
}

} // namespace fb::api
