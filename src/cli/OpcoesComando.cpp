/*
 * Command-option helpers that report any refused option on standard error and return an empty
 * optional, so a command can stop at the first refusal. lerOpcoes must run first: it parses the
 * arguments and handles --help. lerBimestreEFormato then joins lerBimestre and lerFormatoCsv, with
 * "tabela" as the default format.
 */
#include "cli/OpcoesComando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

std::optional<int> lerOpcoes(QCommandLineParser &opcoes, const QString &comando, const QStringList &argumentos)
{
    const QString programa = QStringLiteral("siope-gerador ") + comando;
    const QCommandLineOption ajuda = opcoes.addHelpOption();
    // The program name goes first because QCommandLineParser::parse takes the first element as the
    // executable, never as an option.
    if (!opcoes.parse(QStringList{programa} + argumentos)) {
        QTextStream(stderr) << programa << QStringLiteral(": ") << opcoes.errorText() << Qt::endl
                            << QStringLiteral("Use '") << programa << QStringLiteral(" --help' para ver as opções.")
                            << Qt::endl;
        return 1;
    }
    // help-all is checked by name because only the --help option object is kept, while Qt's
    // addHelpOption registers --help-all with it.
    if (opcoes.isSet(ajuda) || opcoes.isSet(QStringLiteral("help-all"))) {
        // Qt's usage line names the executable's path; users type the command.
        QString texto = opcoes.helpText();
        const QString executavel = QCoreApplication::arguments().value(0);
        // Only the first occurrence is replaced. An empty executable name would match at position
        // 0, so that case is skipped.
        if (const qsizetype i = texto.indexOf(executavel); !executavel.isEmpty() && i >= 0)
            texto.replace(i, executavel.size(), programa);
        QTextStream(stdout) << texto;
        return 0;
    }
    return std::nullopt;
}

std::optional<int> lerBimestre(const QCommandLineParser &opcoes)
{
    bool ok = false;
    const int bimestre = opcoes.value(QStringLiteral("bimestre")).toInt(&ok);
    // Bimestre 0, 7, or a value that is not a number such as "2a" all get the same message.
    if (!opcoes.isSet(QStringLiteral("bimestre")) || !ok || bimestre < 1 || bimestre > 6) {
        QTextStream(stderr) << QStringLiteral("Informe --bimestre de 1 a 6.") << Qt::endl;
        return std::nullopt;
    }
    return bimestre;
}

std::optional<BimestreEFormato> lerBimestreEFormato(const QCommandLineParser &opcoes)
{
    const std::optional<int> bimestre = lerBimestre(opcoes);
    if (!bimestre)
        return std::nullopt;
    const std::optional<bool> csv = lerFormatoCsv(opcoes, QStringLiteral("tabela"));
    if (!csv)
        return std::nullopt;
    return BimestreEFormato{*bimestre, *csv};
}

std::optional<bool> lerFormatoCsv(const QCommandLineParser &opcoes, const QString &padrao)
{
    const QString formato = opcoes.value(QStringLiteral("formato"));
    // No --formato picks the default, so "--formato tabela" and no --formato both give false.
    if (formato.isEmpty() || formato == padrao)
        return false;
    if (formato == QLatin1String("csv"))
        return true;
    QTextStream(stderr) << QStringLiteral("Formato desconhecido: ") << formato << QStringLiteral(" (use ") << padrao
                        << QStringLiteral(" ou csv).") << Qt::endl;
    return std::nullopt;
}
