/*
 * Reports a generation run on the console through the geracao::Acompanhamento callbacks. Finished
 * status rows are written as permanent lines. The step name and the two gauges share one progress
 * line that desenharProgresso redraws in place. m_progressoVisivel records whether that line is on
 * screen, so every permanent output first erases it through apagarProgresso. When the output is
 * not a terminal, no progress line is drawn; non-empty steps and rises of the overall percentage
 * are written as plain lines instead. CaixasTerminal wraps another message port and closes the
 * progress line before each box.
 */
#include "cli/AcompanhamentoTerminal.h"

#include "cli/TabelaTexto.h"
#include "reports/SubfuncoesLista.h"

namespace {

// Integer percentage, clamped to 100. A zero or negative maximum gives 0 rather than dividing by
// zero. Example: 7 of 20 gives 700 / 20 = 35.
int percentual(int valor, int maximo)
{
    if (maximo <= 0)
        return 0;
    return std::min(100, valor * 100 / maximo);
}

QString barra(int valor, int maximo)
{
    // One '#' per whole ten percent. At 35% there are three filled cells and seven blanks,
    // followed by " 35%", the number right-justified to three places.
    const int cheios = percentual(valor, maximo) / 10;
    return QStringLiteral("[") + QString(cheios, QLatin1Char('#')) + QString(10 - cheios, QLatin1Char(' '))
           + QStringLiteral("] ") + QString::number(percentual(valor, maximo)).rightJustified(3)
           + QStringLiteral("%");
}

} // namespace

AcompanhamentoTerminal::AcompanhamentoTerminal(QTextStream &out, bool terminal)
    : m_out(out), m_terminal(terminal)
{
}

void AcompanhamentoTerminal::linhaIniciada(const QString &arquivo)
{
    // The name is only kept here; it is printed when the row ends, with or without information.
    m_linha = arquivo;
}

void AcompanhamentoTerminal::linhaSemInformacao()
{
    apagarProgresso();
    m_out << QStringLiteral("[vazio]  ") << m_linha << QStringLiteral(": Nenhuma Informação Encontrada")
          << Qt::endl;
}

void AcompanhamentoTerminal::linhaConcluida(int quantasLinhas, const QDate &data, int erros)
{
    apagarProgresso();
    m_out << QStringLiteral("[gerado] ") << m_linha << QStringLiteral(": ") << quantasLinhas
          << QStringLiteral(" ocorrência(s), ") << data.toString(QStringLiteral("dd/MM/yyyy"))
          << QStringLiteral(", ") << erros << QStringLiteral(" erro(s)") << Qt::endl;
}

void AcompanhamentoTerminal::limparStatus()
{
    m_linha.clear();
}

void AcompanhamentoTerminal::etapa(const QString &texto)
{
    if (!m_terminal && !texto.isEmpty())
        m_out << QStringLiteral("... ") << texto << Qt::endl;
    m_etapa = texto;
    // An empty step is the reset of the run: the gauges' line goes away.
    if (texto.isEmpty())
        apagarProgresso();
    else
        desenharProgresso();
}

void AcompanhamentoTerminal::encerrarLinha()
{
    apagarProgresso();
    m_etapa.clear();
}

void AcompanhamentoTerminal::gaugeParte(int valor, int maximo)
{
    m_parte = valor;
    m_maxParte = maximo;
    desenharProgresso();
}

void AcompanhamentoTerminal::gaugeTodos(int valor, int maximo)
{
    // In plain mode only a rise is printed, so repeated calls with the same value write nothing.
    const bool avancou = valor > m_todos;
    m_todos = valor;
    m_maxTodos = maximo;
    if (!m_terminal && avancou && maximo > 0)
        m_out << QStringLiteral("Progresso total: ") << percentual(valor, maximo) << QStringLiteral("%")
              << Qt::endl;
    desenharProgresso();
}

void AcompanhamentoTerminal::desenharProgresso()
{
    // Gauges are drawn only while a step runs, never for the resets.
    if (!m_terminal || m_etapa.isEmpty())
        return;
    // One line of a usual terminal's width, so that "\r" rewrites it.
    constexpr int LARGURA_NOME = 30;
    // Longer names are cut to 29 characters plus an ellipsis, and shorter ones padded to 30, so
    // the bars always start at the same column.
    const QString nome = m_etapa.size() > LARGURA_NOME ? m_etapa.left(LARGURA_NOME - 1) + QChar(0x2026)
                                                       : m_etapa.leftJustified(LARGURA_NOME);
    // "\r" returns to the start of the line and ESC[2K erases it, so the new text leaves nothing
    // of the old one behind.
    m_out << QStringLiteral("\r\x1b[2K") << nome << QStringLiteral(" ") << barra(m_parte, m_maxParte)
          << QStringLiteral(" Total ") << barra(m_todos, m_maxTodos) << Qt::flush;
    m_progressoVisivel = true;
}

void AcompanhamentoTerminal::apagarProgresso()
{
    // Nothing is drawn in plain mode, so this flag also keeps escape codes out of redirected
    // output.
    if (!m_progressoVisivel)
        return;
    m_out << QStringLiteral("\r\x1b[2K") << Qt::flush;
    m_progressoVisivel = false;
}

void AcompanhamentoTerminal::mostrarNaoImportadas(const ds::Table &lista, const QStringList &titulos)
{
    apagarProgresso();
    m_out << Qt::endl << QStringLiteral("Códigos que o SIOPE não importará automaticamente:") << Qt::endl;
    // The list call's group named as the window's list names it.
    escreverTabela(m_out, relatorios::comGruposExibidos(lista), geracao::colunasNaoImportadas(titulos));
}

void AcompanhamentoTerminal::imprimirRelatorios(const ds::Table &receitas, const ds::Table &despesas,
                                                const QString &ano)
{
    apagarProgresso();
    if (receitas.rowCount() > 0) {
        m_out << Qt::endl << QStringLiteral("Receitas") << Qt::endl;
        escreverTabela(m_out, receitas, geracao::colunasRelatorioReceita(ano));
    }
    if (despesas.rowCount() > 0) {
        m_out << Qt::endl << QStringLiteral("Despesas") << Qt::endl;
        escreverTabela(m_out, despesas, geracao::colunasRelatorioDespesa(ano));
    }
}

CaixasTerminal::CaixasTerminal(ui::MessagePort &caixas, AcompanhamentoTerminal &acompanhamento)
    : m_caixas(caixas), m_acompanhamento(acompanhamento)
{
}

ui::Button CaixasTerminal::show(const ui::MessageBox &box)
{
    // Clearing the step also stops the gauge updates made while the box is open from redrawing
    // over it until the next step starts.
    m_acompanhamento.encerrarLinha();
    return m_caixas.show(box);
}
