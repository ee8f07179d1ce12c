/*
 * Implements the "relacionamentos" command, which exports a relationship set to an XML file or
 * imports such a file into it. comandoRelacionamentos checks the action, file and options, then
 * opens the data inside executarComRelato. For tipo "campos" it opens the SIOPE fields of the
 * fichas; for the other types it opens the receita, dedução or despesa set of the chosen year. It
 * passes the open data to trocar with a closure that saves it. trocar exports, or imports and
 * reports, and for an import it leaves saving to gravarAlteracoes, so the database is written only
 * with --gravar.
 */
#include "cli/Comandos.h"
#include "cli/ConjuntosRelacionar.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"

#include "data/BaseDados.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"
#include "relationships/Intercambio.h"
#include "relationships/RelacionaSiope.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <functional>
#include <QTextStream>

using relacionamento::Destino;
using relacionamento::Exercicio;

namespace
{

// The values returned as the exit status: 0 for success, 1 for failure.
enum Saida { Ok = 0, Falhou = 1 };

// The request as parsed: exportar is true for "exportar" and false for "importar"; gravar is
// rejected together with exportar, so it only has an effect on an import.
struct Pedido {
    bool exportar;
    QString arquivo;
    bool gravar;
};

// The dataset's rows changed by the import, as "code -> relationship".
void listarAlteradas(QTextStream &out, const Destino &d, const QSet<int> &alteradas)
{
    // Walks the table in position order, so the list follows the grid's order; the set holds row
    // ids, so each position is turned into its rowId before the lookup.
    const ds::Table &t = *d.tabela;
    for (int i = 0; i < t.rowCount(); ++i)
        if (alteradas.contains(t.rowId(i)))
            out << QStringLiteral("  ") << t.text(i, d.campoCodigo) << QStringLiteral(" -> ")
                << t.text(i, d.campoRelacao) << Qt::endl;
}

// Export or import on the opened dataset; `gravar` stores the change log
// (one transaction) and tells whether it committed.
int trocar(const Pedido &pedido, const Destino &d, const std::function<bool()> &gravar,
           QTextStream &out)
{
    if (pedido.exportar) {
        // The path goes through comExtensaoXml, and that resulting path, not the argument as
        // typed, is both written and reported.
        const QString caminho = relacionamento::comExtensaoXml(pedido.arquivo);
        const int registros = relacionamento::gravarArquivo(d, caminho);
        out << QString::number(registros) << QStringLiteral(" relacionamento(s) em ") << caminho
            << Qt::endl
            << relacionamento::EXPORTADO << Qt::endl;
        return Ok;
    }
    // The file is read in the destination's format.
    const ds::Table arquivo = relacionamento::lerArquivo(d.formato, pedido.arquivo);
    // A file with no rows is reported and ends with success; the dataset is not touched and the
    // save closure is never called.
    if (arquivo.rowCount() == 0) {
        out << relacionamento::ARQUIVO_VAZIO << Qt::endl;
        return Ok;
    }
    // Applies the file in memory only: alteradas holds the row ids that changed and ignorados the
    // records that were not applied.
    const relacionamento::Importacao feito = relacionamento::aplicarArquivo(d, arquivo);
    out << QStringLiteral("Registros no arquivo: ") << QString::number(arquivo.rowCount())
        << QStringLiteral("; linhas alteradas: ") << QString::number(feito.alteradas.size())
        << Qt::endl;
    listarAlteradas(out, d, feito.alteradas);
    // textoIgnorados separates records with "\r\n"; splitting on it and joining with "\n  "
    // indents every record under the header. For example, "a\r\nb" printed after the leading "  "
    // becomes two lines, "  a" and "  b".
    if (!feito.ignorados.isEmpty())
        out << QStringLiteral("Registros não aplicados (") << QString::number(feito.ignorados.size())
            << QStringLiteral("):") << Qt::endl
            << QStringLiteral("  ")
            << relacionamento::textoIgnorados(feito.ignorados).split(QStringLiteral("\r\n")).join(QStringLiteral("\n  "))
            << Qt::endl;
    // The count of changed rows decides the outcome: with --gravar and zero changes, "Nada a
    // gravar." is printed and the closure is not called.
    return gravarAlteracoes(out, feito.alteradas.size(), pedido.gravar, gravar);
}

} // namespace

int comandoRelacionamentos(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Exporta os relacionamentos de um exercício para um arquivo de relacionamento (XML), ou "
        "importa um desses arquivos (o mesmo que os botões \"Exportar Relacionamento\" e "
        "\"Importar Relacionamento\" das janelas de relacionamento)."));
    p.addPositionalArgument(QStringLiteral("acao"), QStringLiteral("exportar ou importar."));
    p.addPositionalArgument(QStringLiteral("arquivo"), QStringLiteral("O arquivo de relacionamento."));
    p.addOptions({
        {QStringLiteral("tipo"),
         QStringLiteral("receita, deducao, despesa ou campos (campos do SIOPE das fichas)."),
         QStringLiteral("TIPO")},
        {QStringLiteral("exercicio"),
         QStringLiteral("atual (padrão) ou seguinte (receita, dedução e despesa)."),
         QStringLiteral("EXERCICIO")},
        {QStringLiteral("gravar"),
         QStringLiteral("Importar: grava na base de dados; sem esta opção nada é gravado.")},
    });
    // A value here means parsing already finished the command (for example with help or an error),
    // and that value is the exit status.
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("relacionamentos"), argumentos))
        return *fim;

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList posicionais = p.positionalArguments();
    const QString acao = posicionais.value(0);
    // Exactly two positionals are required, and the first must be one of the two actions.
    if (posicionais.size() != 2 ||
        (acao != QLatin1String("exportar") && acao != QLatin1String("importar"))) {
        err << QStringLiteral("Uso: siope-gerador relacionamentos exportar|importar --tipo TIPO "
                              "[--exercicio atual|seguinte] ARQUIVO [--gravar]")
            << Qt::endl;
        return Falhou;
    }
    const Pedido pedido{acao == QLatin1String("exportar"), posicionais.at(1),
                        p.isSet(QStringLiteral("gravar"))};
    if (pedido.exportar && pedido.gravar) {
        err << QStringLiteral("--gravar vale só para importar.") << Qt::endl;
        return Falhou;
    }
    // Only an import needs an existing file, since an export may create it. A folder is reported
    // apart from a missing file.
    if (const QFileInfo lido(pedido.arquivo); !pedido.exportar && !lido.isFile()) {
        err << QStringLiteral("Não foi possível ler o arquivo \"") << pedido.arquivo
            << (lido.isDir() ? QStringLiteral("\": é uma pasta.") : QStringLiteral("\": o arquivo não existe."))
            << Qt::endl;
        return Falhou;
    }
    const QString tipoTexto = p.value(QStringLiteral("tipo"));
    // "campos" is tested on its own because lerTipo knows only receita, deducao and despesa, so
    // tipo stays empty for campos.
    const bool campos = tipoTexto == QLatin1String("campos");
    const std::optional<relacionamento::Tipo> tipo = lerTipo(tipoTexto);
    if (!campos && !tipo) {
        err << QStringLiteral("Informe --tipo receita, deducao, despesa ou campos.") << Qt::endl;
        return Falhou;
    }
    // An omitted --exercicio reads as Atual, so campos without that option passes the next check.
    const std::optional<Exercicio> exercicio = lerExercicio(p.value(QStringLiteral("exercicio")));
    if (!exercicio) {
        err << QStringLiteral("Informe --exercicio atual ou seguinte.") << Qt::endl;
        return Falhou;
    }
    if (campos && *exercicio == Exercicio::Seguinte) {
        err << QStringLiteral("Os campos do SIOPE das fichas são só do exercício atual.") << Qt::endl;
        return Falhou;
    }

    ui::ConsoleMessages mensagens;
    // Only the message port is set; the other two ports stay null.
    ui::installPorts({&mensagens, nullptr, nullptr});
    // Everything that touches the database runs inside executarComRelato, and the lambda's return
    // is the exit status.
    return executarComRelato([&]() -> int {
        Tdm dm;
        if (campos) {
            // Campos data is opened with abrir(false). An export reads from cdsRelaciona(), an
            // import writes through destinoImportacao(), and the save goes through r.salvar().
            relacionamentos::RelacionaSiope r(dm);
            r.abrir(false);
            return trocar(pedido, pedido.exportar ? relacionamento::destinoCampos(r.cdsRelaciona())
                                                  : r.destinoImportacao(),
                          [&r] { return r.salvar(); }, out);
        }
        relacionamento::Relacionar r(dm, *tipo);
        // abrirConjunto has already printed the reason when the following year's database is
        // missing.
        if (!abrirConjunto(r, *exercicio, err))
            return Falhou;
        // The save succeeds when r.gravar returns an empty result.
        return trocar(pedido, relacionamento::destino(r.conjunto(*exercicio), r.lista()),
                      [&] { return r.gravar(*exercicio, true).isEmpty(); }, out);
    });
}
