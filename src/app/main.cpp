#include "cli/Comandos.h"
#include "desktop/Desktop.h"
#include "config/Locais.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

const char *const USO =
    "Uso: siope-gerador [--pasta DIR] COMANDO [opções]\n"
    "     siope-gerador [--pasta DIR] [--usuario NOME]   (sem comando: abre o módulo desktop)\n"
    "\n"
    "Comandos:\n"
    "  gerar      gera o arquivo de importação do SIOPE de um bimestre\n"
    "  verificar  mostra a instalação encontrada e se as bases de dados abrem\n"
    "  amostra    cria uma instalação de exemplo numa pasta\n"
    "  parametros mostra e grava os parâmetros da geração (vínculos, recursos próprios, creche/pré-escola)\n"
    "  pendencias lista tudo o que falta para gerar um bimestre, sem gravar nada\n"
    "\n"
    "--pasta DIR  pasta onde está o TAVU.INI (padrão: a pasta do programa,\n"
    "             ou a variável de ambiente SIOPE_PASTA)\n"
    "Use 'siope-gerador COMANDO --help' para as opções de cada comando.\n";

// Takes "--pasta DIR" (or --pasta=DIR) out of the arguments.
QStringList tirarPasta(QStringList argumentos)
{
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        if (a == QLatin1String("--pasta") && i + 1 < argumentos.size()) {
            config::definirPastaPrograma(argumentos.at(i + 1));
            argumentos.remove(i, 2);
            break;
        }
        if (a.startsWith(QLatin1String("--pasta="))) {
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
    // No command: the desktop module (it needs a display; the commands do not).
    if (desktop::semComando(argc, argv))
        return desktop::iniciar(argc, argv);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));

    QStringList argumentos = tirarPasta(app.arguments().mid(1));
    const QString comando = argumentos.isEmpty() ? QString() : argumentos.takeFirst();
    if (comando == QLatin1String("gerar"))
        return comandoGerar(argumentos);
    if (comando == QLatin1String("amostra"))
        return comandoAmostra(argumentos);
    if (comando == QLatin1String("verificar"))
        return comandoVerificarInstalacao(argumentos);
    if (comando == QLatin1String("parametros"))
        return comandoParametros(argumentos);
    if (comando == QLatin1String("pendencias"))
        return comandoPendencias(argumentos);
    QTextStream(comando.isEmpty() ? stdout : stderr) << USO;
    return comando.isEmpty() || comando == QLatin1String("--help") ? 0 : 1;
}
