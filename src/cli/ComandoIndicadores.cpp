// "indicadores": SIOPE's legal indicators worked out from the latest kept run
// of a bimester, each with its limit, its situation and the lines of the file
// that make each term.
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "generation/IndicadoresTabelas.h"
#include "generation/Valores.h"
#include "platform/report/Render.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <stdexcept>

namespace
{

namespace campo = geracao::indicadores;

// Exit codes: Atende is also returned without --estrito, whatever the indicators show.
enum Saida { Atende = 0, NaoAtende = 1, Falhou = 2 };

// Writes one flat CSV in which the "registro" column tells the kind of row: indicator rows, then
// term rows ("parcela"), then file lines. Columns a kind does not use are left empty, so all rows
// have the same eleven fields.
void escreverCsv(QTextStream &out, const geracao::ResultadoIndicadores &r)
{
    const QString sep = geracao::separadorDecimal().caractere;
    escreverLinhaCsv(out, {QStringLiteral("registro"), QStringLiteral("indicador"),
                           QStringLiteral("nome"), QStringLiteral("termo"), QStringLiteral("parte"),
                           QStringLiteral("planilha"), QStringLiteral("codigo"),
                           QStringLiteral("tipo"), QStringLiteral("valor"),
                           QStringLiteral("limite"), QStringLiteral("situacao")});
    // The value field stays empty when the ratio is not defined; limit and situation come from the
    // indicator's own text methods.
    for (const geracao::IndicadorCalculado &i : r.indicadores)
        escreverLinhaCsv(out, {QStringLiteral("indicador"), i.regra.codigo, i.regra.nome, QString(),
                               QString(), QString(), QString(), QString(),
                               i.razao.definida() ? i.razao.numero(sep) : QString(),
                               i.limiteTexto(sep), i.situacaoTexto()});
    // A term with sign "-" gets a minus before its value text; any other sign adds nothing.
    const ds::Table parcelas = campo::tabelaParcelas(r);
    for (int i = 0; i < parcelas.rowCount(); ++i) {
        const QString sinal = parcelas.text(i, campo::SINAL);
        const QVariant v = parcelas.value(i, campo::VALOR);
        escreverLinhaCsv(out, {QStringLiteral("parcela"), parcelas.text(i, campo::INDICADOR),
                               parcelas.text(i, campo::NOME), parcelas.text(i, campo::TERMO),
                               parcelas.text(i, campo::PARTE), QString(), QString(), QString(),
                               (sinal == QLatin1String("-") ? QStringLiteral("-") : QString()) +
                                   valorCsv(v, sep),
                               QString(), QString()});
    }
    const ds::Table linhas = campo::tabelaLinhas(r);
    for (int i = 0; i < linhas.rowCount(); ++i) {
        const QString termo = linhas.text(i, campo::TERMO);
        // The kind of row follows the TERMO text: FORA_DOS_TERMOS becomes "fora", NAO_IMPORTADA
        // becomes "nao_importada", and anything else is a "linha". Only a "linha" row carries the
        // term name in the termo column.
        const QString registro = termo == campo::FORA_DOS_TERMOS ? QStringLiteral("fora")
                                 : termo == campo::NAO_IMPORTADA ? QStringLiteral("nao_importada")
                                                                 : QStringLiteral("linha");
        escreverLinhaCsv(out, {registro, QString(), linhas.text(i, campo::DESCRICAO),
                               registro == QLatin1String("linha") ? termo : QString(),
                               linhas.text(i, campo::PARTE), linhas.text(i, campo::PLANILHA),
                               linhas.text(i, campo::CODIGO), linhas.text(i, campo::TIPO),
                               valorCsv(linhas.value(i, campo::VALOR), sep), QString(),
                               QString()});
    }
    out.flush();
}

// Prints the header lines, the indicators table, the terms of each indicator and the file lines,
// then the closing note.
void escreverTexto(QTextStream &out, const geracao::ResultadoIndicadores &r)
{
    for (const QString &l : campo::cabecalho(r))
        out << l << Qt::endl;
    out << Qt::endl;
    // The base law goes in the printed page and the window; here the table keeps to a line.
    escreverTabela(out, campo::tabelaIndicadores(r), campo::colunasIndicadores().mid(0, 5), 70);
    out << Qt::endl << QStringLiteral("Cálculo de cada indicador") << Qt::endl;
    escreverTabela(out, campo::tabelaParcelas(r), campo::colunasParcelas(), 90);
    out << Qt::endl
        << QStringLiteral("Linhas do arquivo em cada termo; por último as da despesa que não "
                          "entram em nenhum termo e as de códigos que o SIOPE não importa")
        << Qt::endl;
    // No width is passed for the lines table, unlike the two tables above.
    escreverTabela(out, campo::tabelaLinhas(r), campo::colunasLinhas());
    out << Qt::endl
        << QStringLiteral("O SIOPE calcula os indicadores ao receber o arquivo; estes são a prévia "
                          "feita só com as linhas do arquivo (deduções que dependem de dados fora "
                          "dele, como restos a pagar sem disponibilidade, não entram).")
        << Qt::endl;
}

} // namespace

// Reads the bimester and format, computes the indicators from the kept runs, writes them to stdout
// and optionally a PDF. Exit 1 is also used for a bad option.
int comandoIndicadores(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Calcula os indicadores legais do SIOPE (aplicação em MDE, FUNDEB na remuneração, "
        "FUNDEB não aplicado...) a partir da última geração do bimestre guardada no histórico da "
        "pasta de dados: o valor, o limite legal, a situação (\"atende\" ou \"não atende\" no 6º "
        "bimestre; \"parcial\" antes dele) e as linhas do arquivo de cada termo. Receita "
        "realizada até o bimestre; despesa liquidada nos bimestres 1 a 5 e empenhada no 6º. As "
        "regras de cada exercício vêm do arquivo INDICADORES_SIOPE.JSON da pasta TABDEF, quando "
        "existe, ou das regras do programa. Sai com 0; com --estrito, sai com 1 quando algum "
        "indicador não atende ao limite no 6º bimestre; sai com 2 quando não há geração guardada "
        "do bimestre ou regras para o exercício."));
    p.addOptions({
        {QStringLiteral("bimestre"), QStringLiteral("Bimestre (1 a 6)."), QStringLiteral("N")},
        {QStringLiteral("empresa"),
         QStringLiteral("A última geração da entidade contábil N (sem a opção: a última "
                        "geração do bimestre, de qualquer entidade)."),
         QStringLiteral("N")},
        {QStringLiteral("formato"), QStringLiteral("tabela (padrão) ou csv."),
         QStringLiteral("FORMATO")},
        {QStringLiteral("pdf"),
         QStringLiteral("Grava também os indicadores impressos (uma página) neste arquivo PDF."),
         QStringLiteral("ARQUIVO")},
        {QStringLiteral("estrito"),
         QStringLiteral("Sai com 1 quando algum indicador não atende ao limite no 6º bimestre.")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("indicadores"), argumentos))
        return *fim;
    // A refused bimester or format ends with 1, the same code --estrito uses for an indicator that
    // does not meet its limit.
    const std::optional<BimestreEFormato> lido = lerBimestreEFormato(p);
    if (!lido)
        return 1;

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The lambda returns the exit code; a PDF failure is thrown, not returned, and so is left to
    // executarComRelato.
    return executarComRelato([&]() -> int {
        geracao::ResultadoIndicadores r;
        try {
            // When --empresa is absent, p.value gives an empty string, which the description reads
            // as any entity. ErroIndicadores covers the cases that exit with 2.
            r = geracao::indicadoresDaInstalacao(lido->bimestre,
                                                 p.value(QStringLiteral("empresa")));
        } catch (const geracao::ErroIndicadores &e) {
            err << e.mensagem() << Qt::endl;
            return Falhou;
        }
        if (lido->csv)
            escreverCsv(out, r);
        else
            escreverTexto(out, r);
        // The PDF is optional, and a relative path is resolved against the current directory. The
        // confirmation goes to stderr so a CSV on stdout is not mixed with it.
        if (const QString pdf = p.value(QStringLiteral("pdf")); !pdf.isEmpty()) {
            const QString caminho = QDir::current().absoluteFilePath(pdf);
            QString erro;
            if (!report::savePdf(relatorios::RelIndicadores(campo::tabelaIndicadores(r),
                                                            campo::tabelaParcelas(r),
                                                            campo::cabecalhoRelatorio(r)),
                                 caminho, &erro))
                throw std::runtime_error(erro.toStdString());
            err << QStringLiteral("Indicadores gravados: ") << QDir::toNativeSeparators(caminho)
                << Qt::endl;
        }
        // && binds tighter than ?:, so NaoAtende comes only when --estrito is set and some
        // indicator does not meet its limit.
        return p.isSet(QStringLiteral("estrito")) && r.algumNaoAtende() ? NaoAtende : Atende;
    });
}
