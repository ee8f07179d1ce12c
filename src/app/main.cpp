/*
 * Entry point of the program. With no command it starts the desktop module. Otherwise it builds a
 * console application and dispatches the first remaining argument to the command function of that
 * name. Before dispatch it ignores SIGXFSZ and turns on the installation check for written files.
 * For the commands it then sets up their stop handling, the application name and version, the Qt
 * translations and the Brazilian number format. Each command function's return value becomes the
 * process exit status.
 */
#include "cli/Comandos.h"
#include "cli/RelatoErros.h"
#include "cli/RelatoriosPdf.h"
#include "cli/VersaoPrograma.h"
#include "desktop/Desktop.h"
#include "config/Locais.h"
#include "platform/ui/QtTranslations.h"
#include "generation/DestinoSaida.h"
#include "generation/Valores.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>

namespace {

const char *const USO =
    "Uso: siope-gerador [--pasta DIR] COMANDO [opções]\n"
    "     siope-gerador [--pasta DIR] [--usuario NOME]   (sem comando: abre o módulo desktop)\n"
    "\n"
    "Comandos:\n"
    "  gerar           gera o arquivo de importação do SIOPE de um bimestre\n"
    "  verificar       mostra a instalação encontrada e se as bases de dados abrem\n"
    "  amostra         cria uma instalação de exemplo numa pasta\n"
    "  parametros      mostra e grava os parâmetros da geração (vínculos, recursos próprios, creche/pré-escola)\n"
    "  relacionar      lista e relaciona os códigos de receita, dedução ou despesa aos do SIOPE\n"
    "  relacionamentos exporta ou importa um arquivo de relacionamento (receita, dedução, despesa, campos)\n"
    "  campos          lista as fichas da educação com o campo do SIOPE, ou muda o de uma ficha\n"
    "  relatorio       grava em PDF um relatório da última geração\n"
    "  pendencias      lista tudo o que falta para gerar um bimestre, sem gravar nada\n"
    "  historico       lista as gerações guardadas no histórico da pasta de dados\n"
    "  comparar        compara a última geração de um bimestre com a do bimestre anterior\n"
    "  indicadores     calcula os indicadores legais do SIOPE (MDE, FUNDEB) da última geração de um bimestre\n"
    "\n"
    "--help           mostra este texto; --version mostra a versão do programa, o commit\n"
    "                 de que foi compilado e a versão do cliente Firebird\n"
    "--pasta DIR      pasta onde está o TAVU.INI (padrão: a pasta do programa,\n"
    "                 ou a variável de ambiente SIOPE_PASTA)\n"
    "Use 'siope-gerador COMANDO --help' para as opções de cada comando.\n";

// Takes "--pasta DIR" (or --pasta=DIR) out of the arguments.
QStringList tirarPasta(QStringList argumentos)
{
    // Only the first --pasta is taken; a later one stays in the list and reaches the command. A
    // --pasta with nothing after it is also left in place. Example:
    // ["gerar","--pasta","/x","-b","2"] sets "/x" and returns ["gerar","-b","2"].
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        if (a == QLatin1String("--pasta") && i + 1 < argumentos.size()) {
            config::definirPastaPrograma(argumentos.at(i + 1));
            argumentos.remove(i, 2);
            break;
        }
        if (a.startsWith(QLatin1String("--pasta="))) {
            // mid(8) skips the eight characters of "--pasta=", so "--pasta=" alone passes an empty
            // string.
            config::definirPastaPrograma(a.mid(8));
            argumentos.remove(i);
            break;
        }
    }
    return argumentos;
}

} // namespace

int main(int argc, char *argv[])
{
    // A file past the size limit (ulimit -f) fails its write with EFBIG,
    // which the write door reports and undoes, instead of the process
    // dying by SIGXFSZ with no word and a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Every file written, by a command or a window, is checked against the
    // installation's files.
    geracao::protegerInstalacao();
    // No command: the desktop module (it needs a display; the commands do not).
    if (desktop::semComando(argc, argv))
        return desktop::iniciar(argc, argv);

    // Before anything that a signal could interrupt with a wrong diagnosis.
    prepararParadaDosComandos();
    // The instance must exist before QCoreApplication::arguments() is read below. It lives until
    // main returns.
    const std::unique_ptr<QCoreApplication> app = aplicacaoDoComando(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));
    ui::installQtTranslations();
    geracao::usarFormatoBrasileiroSemRegiao();

    // mid(1) drops the program path. The folder option is removed before the command is picked, so
    // it may stand before or after the command.
    QStringList argumentos = tirarPasta(QCoreApplication::arguments().mid(1));
    // No arguments gives an empty command, which falls through to the usage text with status 0.
    const QString comando = argumentos.isEmpty() ? QString() : argumentos.takeFirst();
    if (comando == QLatin1String("gerar"))
        return comandoGerar(argumentos);
    if (comando == QLatin1String("amostra"))
        return comandoAmostra(argumentos);
    if (comando == QLatin1String("campos"))
        return comandoCampos(argumentos);
    if (comando == QLatin1String("verificar"))
        return comandoVerificarInstalacao(argumentos);
    if (comando == QLatin1String("relatorio"))
        return comandoRelatorio(argumentos);
    if (comando == QLatin1String("parametros"))
        return comandoParametros(argumentos);
    if (comando == QLatin1String("pendencias"))
        return comandoPendencias(argumentos);
    if (comando == QLatin1String("historico"))
        return comandoHistorico(argumentos);
    if (comando == QLatin1String("comparar"))
        return comandoComparar(argumentos);
    if (comando == QLatin1String("indicadores"))
        return comandoIndicadores(argumentos);
    if (comando == QLatin1String("relacionamentos"))
        return comandoRelacionamentos(argumentos);
    if (comando == QLatin1String("relacionar"))
        return comandoRelacionar(argumentos);
    // The version and help options are recognised only as the first argument left after --pasta is
    // removed.
    if (comando == QLatin1String("--version") || comando == QLatin1String("-v")) {
        QTextStream(stdout) << linhasVersao().join(u'\n') << Qt::endl;
        return 0;
    }
    if (comando.isEmpty() || comando == QLatin1String("--help") || comando == QLatin1String("-h")) {
        QTextStream(stdout) << USO;
        return 0;
    }
    // An unknown command prints the usage on stderr and exits with status 1.
    QTextStream(stderr) << QStringLiteral("siope-gerador: comando desconhecido: ") << comando << QStringLiteral("\n\n")
                        << USO;
    return 1;
}
