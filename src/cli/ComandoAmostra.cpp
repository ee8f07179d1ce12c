/*
 * Parses and checks the "amostra" options, then builds an example installation in the folder DIR,
 * printing each step the builder reports. A folder that already holds an installation is left
 * untouched unless --substituir is given. When --substituir is given and the running program's own
 * TAVU.INI lies inside DIR, file protection is narrowed to the installation files outside DIR. The
 * build runs inside executarComRelato, whose result is the command's exit status.
 */
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"

#include "amostra/InstalacaoAmostra.h"
#include "config/Locais.h"
#include "generation/DestinoSaida.h"
#include "platform/os/Output.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

int comandoAmostra(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Cria uma instalação de exemplo da suíte na pasta DIR."));
    p.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Pasta da instalação."));
    p.addOptions({
        {QStringLiteral("estado"), QStringLiteral("UF da entidade (padrão SP)."), QStringLiteral("UF"), QStringLiteral("SP")},
        {QStringLiteral("escala"), QStringLiteral("Multiplica fichas e lançamentos por N (padrão 1)."), QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("servidor"), QStringLiteral("Grava o TAVU.INI em modo servidor para HOST."), QStringLiteral("HOST")},
        {QStringLiteral("substituir"), QStringLiteral("Substitui a instalação que já estiver em DIR (apaga suas bases).")},
    });
    // When lerOpcoes returns a value, parsing already settled the command (help, version or a bad
    // option), and that value is the exit status.
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("amostra"), argumentos))
        return *fim;

    QTextStream out(stdout), err(stderr);
    // Exactly one DIR is accepted; none, or two or more, ends with 1 before anything is touched.
    if (p.positionalArguments().size() != 1) {
        err << QStringLiteral("Informe a pasta da instalação: siope-gerador amostra DIR") << Qt::endl;
        return 1;
    }
    amostra::Opcoes opcoes;
    // Upper-cased so that "sp" and "SP" name the same state; with no --estado the default "SP" is
    // used.
    opcoes.estado = p.value(QStringLiteral("estado")).toUpper();
    bool ok = false;
    // toInt fails on text such as "abc" or "2.5"; "0" or "-3" parse but are refused by the check
    // below, so escala is always at least 1.
    opcoes.escala = p.value(QStringLiteral("escala")).toInt(&ok);
    if (!ok || opcoes.escala < 1) {
        err << QStringLiteral("--escala deve ser um número inteiro maior que zero.") << Qt::endl;
        return 1;
    }
    if (p.isSet(QStringLiteral("servidor"))) {
        opcoes.servidor = true;
        opcoes.host = p.value(QStringLiteral("servidor"));
    }
    // A relative DIR is taken from the current folder, e.g. "demo" run from /home/u becomes
    // /home/u/demo.
    const QString pasta = QDir::current().absoluteFilePath(p.positionalArguments().constFirst());
    // A real installation holds the municipality's accounts: never replaced unasked.
    if (const QString existente = amostra::arquivoDeInstalacao(pasta);
        !existente.isEmpty() && !p.isSet(QStringLiteral("substituir"))) {
        // The message names the folder and the installation file found, and exits with 1.
        err << QStringLiteral("A pasta ") << QDir::toNativeSeparators(pasta)
            << QStringLiteral(" já tem uma instalação (") << QDir::toNativeSeparators(existente)
            << QStringLiteral("); nada foi alterado. Para substituí-la por uma de exemplo, apagando suas bases, "
                              "use --substituir.")
            << Qt::endl;
        return 1;
    }
    // The program copied into the installation it replaces, with no other
    // chosen (--pasta, SIOPE_PASTA): that installation's files are what is
    // asked to be replaced; those of any installation outside DIR stay
    // protected.
    const auto dentro = [pasta](const QString &arquivo) { return os::outsideFolder(arquivo, pasta).isEmpty(); };
    // dentro is true when a path lies inside DIR, because outsideFolder returns empty then. The
    // protected list is replaced by all installation files minus those inside DIR. It is computed
    // lazily each time it is needed.
    if (p.isSet(QStringLiteral("substituir")) && config::pastaDoExecutavel()
        && dentro(config::pastaPrograma() + QStringLiteral("TAVU.INI")))
        os::setProtectedFiles([dentro] {
            QStringList arquivos = geracao::arquivosDaInstalacao();
            arquivos.removeIf(dentro);
            return arquivos;
        });
    return executarComRelato([&] {
        // Each step the builder reports is printed on its own line as it happens, before the final
        // message.
        amostra::criarInstalacao(pasta, opcoes, [&](const QString &passo) { out << passo << Qt::endl; });
        out << QStringLiteral("Instalação de exemplo criada em ") << pasta << Qt::endl;
        return 0;
    });
}
