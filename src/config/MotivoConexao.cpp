/*
 * Turns a Firebird engine error into an explanation in Portuguese for whoever must fix it. causa
 * checks the message for known phrases in a fixed order, and the first match wins.
 * explicarFalhaDoMotor puts that cause before the engine's own lines, joined with " / ".
 * pastaDeBloqueio finds the lock folder either after the engine's "lock files directory " marker
 * or on a line that equals FIREBIRD_LOCK, or "/tmp/firebird" when that variable is unset.
 */
#include "config/MotivoConexao.h"

#include "platform/firebird/EngineError.h"

#include <QFileInfo>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace config {

namespace {

QString usuarioDoProcesso()
{
    // Uses the effective uid, whose rights the engine runs under in this process; with no passwd
    // entry it shows the number instead.
    const passwd *pw = getpwuid(geteuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
}

QString causa(const QString &mensagem)
{
    const auto tem = [&](const char *texto) { return mensagem.contains(QLatin1String(texto), Qt::CaseInsensitive); };
    // Tested first, so its advice is the one given even when the same message also holds one of
    // the later phrases.
    if (const QString pasta = pastaDeBloqueio(mensagem); !pasta.isEmpty()) {
        const QString usuario = usuarioDoProcesso();
        // Suggests the group that owns the folder, and "firebird" when the group cannot be read.
        const QString grupo = QFileInfo(pasta).group();
        return QStringLiteral("o motor do Firebird não pode usar a pasta de bloqueio ") + pasta
               + QStringLiteral(", onde coordena o acesso às bases: o usuário ") + usuario
               + QStringLiteral(" precisa de escrita nela (por exemplo: sudo adduser ") + usuario + u' '
               + (grupo.isEmpty() ? QStringLiteral("firebird") : grupo)
               + QStringLiteral(", e entrar de novo na sessão) ou de uma pasta sua em FIREBIRD_LOCK");
    }
    if (tem("Permission denied"))
        return QStringLiteral("sem permissão de leitura e escrita no arquivo da base ou na sua pasta");
    if (tem("No such file or directory"))
        return QStringLiteral("o arquivo da base não existe");
    if (tem("user name and password are not defined"))
        return QStringLiteral("usuário ou senha da suíte recusados (SIOPE_DB_USER, SIOPE_DB_PASSWORD)");
    if (tem("is not a valid database") || tem("unsupported on-disk structure"))
        return QStringLiteral("o arquivo não é uma base de dados Firebird desta versão");
    if (tem("already opened with engine instance") || tem("lock time-out") || tem("shutdown"))
        return QStringLiteral("a base está em uso por outro processo (um servidor Firebird ou outro programa) "
                              "de modo que impede abri-la");
    if (tem("Unable to complete network request") || tem("connection refused"))
        return QStringLiteral("o servidor Firebird não responde");
    // Nothing matched: the caller shows the engine's text alone.
    return {};
}

} // namespace

QString pastaDeBloqueio(const QString &mensagemDoMotor)
{
    const QString marca = QStringLiteral("lock files directory ");
    // Takes the rest of that line, trimmed: "Can not access lock files directory
    // /tmp/firebird/\n..." gives "/tmp/firebird/".
    if (const qsizetype i = mensagemDoMotor.indexOf(marca, 0, Qt::CaseInsensitive); i >= 0)
        return mensagemDoMotor.mid(i + marca.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    // Firebird 3 names the folder alone on a line of its own: "-/tmp/firebird/".
    QString pasta = qEnvironmentVariable("FIREBIRD_LOCK", QStringLiteral("/tmp/firebird"));
    // Trailing slashes are stripped on both sides, so "-/tmp/firebird/" matches "/tmp/firebird",
    // while the line is returned with its slash. FIREBIRD_LOCK set to empty or "/" leaves nothing
    // to match.
    while (pasta.endsWith(QLatin1Char('/')))
        pasta.chop(1);
    for (QString linha : mensagemDoMotor.split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.startsWith(QLatin1Char('-')))
            linha.remove(0, 1);
        QString semBarra = linha;
        while (semBarra.endsWith(QLatin1Char('/')))
            semBarra.chop(1);
        if (!pasta.isEmpty() && semBarra == pasta)
            return linha;
    }
    return {};
}

QString explicarFalhaDoMotor(const fb::EngineError &erro)
{
    // SkipEmptyParts keeps blank lines from producing empty " /  / " pieces.
    const QString motor = erro.message().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" / "));
    const QString porque = causa(erro.message());
    return porque.isEmpty() ? motor : porque + QStringLiteral(" (motor: ") + motor + u')';
}

} // namespace config
