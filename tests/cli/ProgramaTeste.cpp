/*
 * Runs the built program as a child process for the command-line tests, the way a user would from
 * a terminal. ambiente builds the environment: it starts from the system's, strips the display,
 * platform and trace variables, fixes the numeric locale, then applies the caller's changes. rodar
 * starts the program with that environment and gathers its streams and exit status into a Saida.
 * naPasta puts the installation-folder option in front of a command line.
 */
#include "ProgramaTeste.h"

#include <QProcess>

namespace programa
{

QProcessEnvironment ambiente(const QStringList &mudancas)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *variavel : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SIOPE_RASTRO"})
        env.remove(QString::fromLatin1(variavel));
    env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pt_BR.UTF-8"));
    for (const QString &m : mudancas) {
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c". A string with no '=' removes
        // that name, which is how a test undoes the LC_NUMERIC set above.
        const qsizetype igual = m.indexOf(u'=');
        if (igual < 0)
            env.remove(m);
        else
            env.insert(m.left(igual), m.mid(igual + 1));
    }
    return env;
}

Saida rodar(const QStringList &argumentos, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SIOPE_PROGRAMA), argumentos);
    p.closeWriteChannel();
    const bool terminou = p.waitForFinished(180000);
    const QString falha = p.errorString(); // not started, or still running
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    Saida s;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    s.texto = s.out + s.err;
    // status keeps its -1 default unless the process ended normally within the wait. The appended
    // note says which of the two other cases happened.
    if (!terminou)
        s.texto += QStringLiteral("\n[não terminou: ") + falha + u']';
    else if (p.exitStatus() != QProcess::NormalExit)
        s.texto += QStringLiteral("\n[terminou por um sinal]");
    else
        s.status = p.exitCode();
    return s;
}

QStringList naPasta(const QString &dir, const QStringList &argumentos)
{
    return QStringList{QStringLiteral("--pasta"), dir} + argumentos;
}

} // namespace programa
