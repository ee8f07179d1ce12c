/*
 * Describes how each kind of pending problem is fixed, and sums problems up for the user.
 * entradaDeMenu and correcaoDe map a fix window or a kind to a menu path and an equivalent
 * command. comandoPara tailors that command to one problem from its ficha, code, table and year.
 * impedeGeracao splits kinds into blocking ones and warnings, and resumoPendencias and
 * avisoForaDoArquivo write the messages shown after a check or a run.
 */
#include "generation/Pendencia.h"

#include <QStringList>
#include <algorithm>

namespace geracao
{

namespace
{

// Wraps the menu and its entry in double quotes, joined by an arrow: menu("Parâmetros", "X") gives
// "Parâmetros" → "X". The menu name is read as UTF-8 because it has accented letters.
QString menu(const char *menu, const QString &entrada)
{
    return QLatin1Char('"') + QString::fromUtf8(menu) + QStringLiteral("\" → \"") + entrada +
           QLatin1Char('"');
}

QString relacionamento(const QString &entrada)
{
    return menu("Relacionamento das Tabelas", entrada);
}

QString parametros(const QString &entrada)
{
    return menu("Parâmetros", entrada);
}

} // namespace

QString entradaDeMenu(ui::FixWindow janela)
{
    // Both infant-education windows share one entry. A value not listed falls through to an empty
    // string.
    switch (janela) {
    case ui::FixWindow::RelacionaSiope366:
        return relacionamento(QStringLiteral("Relacionamento dos Campos da Despesa no SIOPE"));
    case ui::FixWindow::Recursos:
        return parametros(QStringLiteral("Selecione os Recursos Próprios que Deseja utilizar"));
    case ui::FixWindow::Vinculo:
        return parametros(QStringLiteral("Selecione os Vinculos que Deseja Utilizar"));
    case ui::FixWindow::EdInfantil:
    case ui::FixWindow::EdInfantilSeguinte:
        return parametros(QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)"));
    case ui::FixWindow::RelacionarReceita:
        return relacionamento(QStringLiteral("Relacionamento da Receita Adm Direta"));
    case ui::FixWindow::RelacionarDeducao:
        return relacionamento(QStringLiteral("Relacionamento da Receita de Dedução Adm Direta"));
    case ui::FixWindow::RelacionarDespesa:
        return relacionamento(QStringLiteral("Relacionamento da Despesa Adm Direta"));
    }
    return {};
}

Correcao correcaoDe(TipoPendencia tipo)
{
    // The menu text comes from entradaDeMenu for the same window, so the text and the window to
    // open always agree.
    auto com = [](const char *grupo, ui::FixWindow janela, const char *comando) {
        return Correcao{QString::fromUtf8(grupo), entradaDeMenu(janela), QString::fromUtf8(comando),
                        janela};
    };
    switch (tipo) {
    // Kinds with no window to open have std::nullopt as their window and write their menu text
    // directly.
    case TipoPendencia::Configuracao:
        return {QStringLiteral("Configuração da instalação"),
                QStringLiteral("\"Arquivos Auxiliares (Tabdef)\" e as bases de dados da suíte"),
                QStringLiteral("siope-gerador verificar"), std::nullopt};
    // Subfuncoes366, CamposNaoOferecidos and FichasForaDoArquivo share the RelacionaSiope366
    // window and the same field command.
    case TipoPendencia::Subfuncoes366:
        return com("Fichas das subfunções 366, 367 e 368 sem campo do SIOPE",
                   ui::FixWindow::RelacionaSiope366,
                   "siope-gerador campos --ficha N --campo ID --gravar (\"siope-gerador campos "
                   "--ficha N\" lista os campos que a ficha aceita)");
    case TipoPendencia::RecursosProprios:
        return com("Recursos próprios não escolhidos", ui::FixWindow::Recursos,
                   "siope-gerador parametros --recursos-proprios FONTES");
    case TipoPendencia::RecursosVinculados:
        return com("Recursos vinculados não escolhidos", ui::FixWindow::Vinculo,
                   "siope-gerador parametros --vinculos GRUPOS");
    case TipoPendencia::RecursosEmDobro:
        return com("Fontes de recursos próprios também num grupo de vínculo escolhido (valores contados "
                   "duas vezes)",
                   ui::FixWindow::Recursos,
                   "siope-gerador parametros --recursos-proprios FONTES ou --vinculos GRUPOS");
    case TipoPendencia::ElementosDespesa:
        return com("Elementos da despesa da educação sem código do SIOPE",
                   ui::FixWindow::RelacionarDespesa,
                   "siope-gerador relacionar --tipo despesa [--exercicio seguinte] --codigo CODIGO "
                   "--conta CONTA --gravar");
    case TipoPendencia::EducacaoInfantil:
        return com("Fichas de educação infantil sem \"Creche\" ou \"Pré-Escola\"",
                   ui::FixWindow::EdInfantil,
                   "siope-gerador parametros --creche FICHA... --pre-escola FICHA...");
    case TipoPendencia::EducacaoInfantilSeguinte:
        return com("Fichas de educação infantil do exercício seguinte sem \"Creche\" ou \"Pré-Escola\"",
                   ui::FixWindow::EdInfantilSeguinte,
                   "siope-gerador parametros --exercicio seguinte --creche FICHA... --pre-escola FICHA...");
    case TipoPendencia::Receitas:
        return com("Fichas de receita sem código do SIOPE", ui::FixWindow::RelacionarReceita,
                   "siope-gerador relacionar --tipo receita [--exercicio seguinte] --ficha N "
                   "--conta CONTA --gravar");
    case TipoPendencia::Deducoes:
        return com("Deduções da receita sem código do SIOPE", ui::FixWindow::RelacionarDeducao,
                   "siope-gerador relacionar --tipo deducao [--exercicio seguinte] --ficha N "
                   "--conta CONTA --gravar");
    // Codes that will not be imported use the same window and relation command as missing codes. A
    // note in the command says which lines that command marks.
    case TipoPendencia::ReceitasNaoImportaveis:
        return com("Códigos de receita que o SIOPE não importará",
                   ui::FixWindow::RelacionarReceita,
                   "siope-gerador relacionar --tipo receita [--exercicio seguinte] --ficha N "
                   "--conta CONTA --gravar (\"siope-gerador relacionar --tipo receita\" marca as "
                   "fichas deste código)");
    case TipoPendencia::DespesasNaoImportaveis:
        return com("Códigos de despesa que o SIOPE não importará",
                   ui::FixWindow::RelacionarDespesa,
                   "siope-gerador relacionar --tipo despesa [--exercicio seguinte] --codigo CODIGO "
                   "--conta CONTA --gravar (\"siope-gerador relacionar --tipo despesa\" marca os "
                   "códigos com este código SIOPE)");
    case TipoPendencia::VerificacoesEnvio:
        return {QStringLiteral("Verificações do SIOPE na última geração guardada do bimestre"),
                QStringLiteral("\"GERAR SIOPE\" → \"Indicadores\" (o que conferir está em cada aviso)"),
                QStringLiteral("siope-gerador indicadores --bimestre N"), std::nullopt};
    case TipoPendencia::ValoresInvalidos:
        return {QStringLiteral("Valores das tabelas da suíte que não podem ir para o arquivo de importação"),
                QStringLiteral("\"Relacionamento das Tabelas\" (o código SIOPE ou o campo da ficha)"),
                QStringLiteral("o comando de cada linha (siope-gerador relacionar ... --conta CONTA, ou "
                               "siope-gerador campos --ficha N --campo ID)"),
                std::nullopt};
    case TipoPendencia::CamposNaoOferecidos:
        return com("Fichas num campo do SIOPE que a lista de campos não oferece a elas",
                   ui::FixWindow::RelacionaSiope366,
                   "siope-gerador campos --ficha N --campo ID --gravar (\"siope-gerador campos --ficha N\" "
                   "lista os campos que a ficha aceita)");
    case TipoPendencia::FichasForaDoArquivo:
        return com("Fichas da educação que ficam fora do arquivo (sem campo do SIOPE)",
                   ui::FixWindow::RelacionaSiope366,
                   "siope-gerador campos --ficha N --campo ID --gravar (\"siope-gerador campos --ficha N\" "
                   "lista os campos que a ficha aceita)");
    }
    // Reached only by a value outside the listed cases; it gives an empty correction.
    return {};
}

// Every kind blocks a run except the six listed here, which are only warnings. A kind not named
// here therefore blocks.
bool impedeGeracao(TipoPendencia tipo)
{
    return tipo != TipoPendencia::ReceitasNaoImportaveis &&
           tipo != TipoPendencia::DespesasNaoImportaveis && tipo != TipoPendencia::RecursosEmDobro &&
           tipo != TipoPendencia::VerificacoesEnvio &&
           tipo != TipoPendencia::CamposNaoOferecidos && tipo != TipoPendencia::FichasForaDoArquivo;
}

bool algumaImpede(const QList<Pendencia> &pendencias)
{
    // An empty list gives false.
    return std::any_of(pendencias.cbegin(), pendencias.cend(),
                       [](const Pendencia &p) { return impedeGeracao(p.tipo); });
}

// Appends the options that identify the line. comandoRelacionar("receita", true, " --ficha 12",
// false) gives "siope-gerador relacionar --tipo receita --exercicio seguinte --ficha 12 --conta
// CONTA --gravar". --gravar is left out when outrasLinhas is set.
QString comandoRelacionar(const char *tipo, bool anoSeguinte, const QString &linha, bool outrasLinhas)
{
    return QStringLiteral("siope-gerador relacionar --tipo ") + QLatin1String(tipo)
           + (anoSeguinte ? QStringLiteral(" --exercicio seguinte") : QString()) + linha
           + QStringLiteral(" --conta CONTA") + (outrasLinhas ? QString() : QStringLiteral(" --gravar"));
}

QString comandoPara(const Pendencia &p)
{
    // Commands stored on the problem take precedence and are chained with " && ", so they run in
    // order.
    if (!p.comandos.isEmpty())
        return p.comandos.join(QStringLiteral(" && "));
    const QString exercicio = p.anoSeguinte ? QStringLiteral(" --exercicio seguinte") : QString();
    auto relacionar = [&](const char *tipo, const QString &linha) {
        return comandoRelacionar(tipo, p.anoSeguinte, linha, p.outrasLinhas);
    };
    const QString campo = QStringLiteral("siope-gerador campos --ficha ") + p.ficha + QStringLiteral(" --campo ID --gravar");
    const QString ficha = QStringLiteral(" --ficha ") + p.ficha;
    // An empty code adds no --codigo option at all.
    const QString codigo = p.codigo.isEmpty() ? QString() : QStringLiteral(" --codigo ") + p.codigo;
    switch (p.tipo) {
    case TipoPendencia::Subfuncoes366:
    case TipoPendencia::CamposNaoOferecidos:
    case TipoPendencia::FichasForaDoArquivo:
        return campo;
    case TipoPendencia::ElementosDespesa:
        return relacionar("despesa", codigo);
    case TipoPendencia::Receitas:
        return relacionar("receita", ficha);
    case TipoPendencia::Deducoes:
        // A ficha may have several deductions: each row is known by its code.
        return relacionar("deducao", ficha + codigo);
    // The source table picks the command: RECDIS uses the revenue relation, RECORC_DEDUCOES the
    // deduction relation, and TABCATEC the expense relation. Any other table falls back to the
    // field command.
    case TipoPendencia::ValoresInvalidos:
        if (p.tabela == QLatin1String("RECDIS"))
            return relacionar("receita", ficha);
        if (p.tabela == QLatin1String("RECORC_DEDUCOES"))
            return relacionar("deducao", ficha + codigo);
        if (p.tabela == QLatin1String("TABCATEC"))
            return relacionar("despesa", codigo);
        return campo;
    case TipoPendencia::EducacaoInfantil:
    case TipoPendencia::EducacaoInfantilSeguinte:
        return QStringLiteral("siope-gerador parametros") + exercicio + QStringLiteral(" --creche ") +
               p.ficha + QStringLiteral(" (ou --pre-escola ") + p.ficha + QLatin1Char(')');
    // Every other kind uses the generic command of its correction.
    default:
        return correcaoDe(p.tipo).comando;
    }
}

ui::FixPlace lugarDe(const Pendencia &p)
{
    // The place to open is the ficha when there is one, otherwise the code.
    return {p.anoSeguinte, p.ficha.isEmpty() ? p.codigo : p.ficha};
}

QString resumoPendencias(const QList<geracao::Pendencia> &pendencias)
{
    if (pendencias.isEmpty())
        return QStringLiteral("Nenhuma pendência: a geração pode ser feita.");
    // Counts the blocking problems; the rest are warnings. Three problems with one blocking give
    // "1 pendência(s) impede(m) a geração, e há 2 aviso(s). Nada foi gravado."
    qsizetype impedem = 0;
    for (const geracao::Pendencia &p : pendencias)
        impedem += impedeGeracao(p.tipo) ? 1 : 0;
    const qsizetype avisos = pendencias.size() - impedem;
    // With nothing blocking, the text says the run can be done and still notes the warnings and
    // that nothing was saved.
    if (impedem == 0)
        return QStringLiteral("Nenhuma pendência impede a geração: a geração pode ser feita. ") +
               QString::number(avisos) +
               QStringLiteral(" aviso(s), que não impedem a geração. Nada foi gravado.");
    return QString::number(impedem) +
           QStringLiteral(" pendência(s) impede(m) a geração") +
           (avisos > 0 ? QStringLiteral(", e há ") + QString::number(avisos) + QStringLiteral(" aviso(s)")
                       : QString()) +
           QStringLiteral(". Nada foi gravado.");
}

QString avisoForaDoArquivo(const QList<Pendencia> &foraDoArquivo)
{
    // A message to read: the first ones; the list of pending problems has
    // them all.
    constexpr qsizetype MOSTRADAS = 20;
    QStringList linhas;
    // first(min(20, size)) never takes more entries than exist. With 25 problems, 20 lines show,
    // followed by a line with "... e mais 5".
    for (const Pendencia &p : foraDoArquivo.first(std::min(MOSTRADAS, foraDoArquivo.size())))
        linhas << QStringLiteral("Ficha ") + p.ficha + QStringLiteral(" (") + p.codigo + QLatin1Char(' ')
                      + p.descricao + QStringLiteral("), ") + p.detalhe;
    if (foraDoArquivo.size() > MOSTRADAS)
        linhas << QStringLiteral("... e mais ") + QString::number(foraDoArquivo.size() - MOSTRADAS)
                      + QStringLiteral(" (siope-gerador pendencias, ou \"Verificar Pendências\", lista todas).");
    // The count in the opening sentence is the whole list, not only the lines shown. Lines are
    // joined with "\r", the same break the other messages here use.
    return QStringLiteral("O arquivo foi gerado sem ") + QString::number(foraDoArquivo.size())
           + QStringLiteral(" ficha(s) da educação, que não têm campo do SIOPE numa subfunção cuja linha vem "
                            "do campo:\r")
           + linhas.join(QLatin1Char('\r'))
           + QStringLiteral("\rRelacione cada uma a um campo (") + correcaoDe(TipoPendencia::FichasForaDoArquivo).menu
           + QStringLiteral(", ou siope-gerador campos --ficha N --campo ID --gravar) e gere o arquivo novamente.");
}

QString Correcao::textoNoMenu() const
{
    return QStringLiteral("Corrija no menu ") + menu;
}

QString Correcao::texto() const
{
    // The menu sentence followed by the command, for when both ways of fixing are offered.
    return textoNoMenu() + QStringLiteral(" ou com: ") + comando;
}

// The sixteen kinds, each listed once, with VerificacoesEnvio last.
QList<TipoPendencia> tiposPendencia()
{
    return {TipoPendencia::Configuracao,
            TipoPendencia::Subfuncoes366,
            TipoPendencia::RecursosProprios,
            TipoPendencia::RecursosVinculados,
            TipoPendencia::RecursosEmDobro,
            TipoPendencia::ElementosDespesa,
            TipoPendencia::EducacaoInfantil,
            TipoPendencia::EducacaoInfantilSeguinte,
            TipoPendencia::Receitas,
            TipoPendencia::Deducoes,
            TipoPendencia::ValoresInvalidos,
            TipoPendencia::ReceitasNaoImportaveis,
            TipoPendencia::DespesasNaoImportaveis,
            TipoPendencia::CamposNaoOferecidos,
            TipoPendencia::FichasForaDoArquivo,
            TipoPendencia::VerificacoesEnvio};
}

} // namespace geracao
