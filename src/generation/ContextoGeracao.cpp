/*
 * Implements the run state's helpers: the current and next year, the period and company values the
 * statements bind, progress reporting for a step row and two gauges, and the ways a run stops.
 * Each step begins with iniciarEtapa, which checks for cancellation and resets the step gauge.
 * avancarParte and avancarTodos check for cancellation before counting, then let the window
 * process events. Stopping throws Parada after a message, except that falhar only collects
 * problems when a check-only list is set.
 */
#include "generation/ContextoGeracao.h"

#include "data/BaseDados.h"
#include "generation/Periodo.h"
#include "platform/firebird/Connection.h"
#include "platform/os/Cancellation.h"
#include "platform/ui/Ports.h"

#include <QRegularExpression>

namespace geracao {

QString ContextoGeracao::ano() const
{
    return dm.ANO;
}

QString ContextoGeracao::anoSeguinte() const
{
    // For example, "2023" gives "2024"; a non-numeric year converts to 0 and gives "1".
    return QString::number(dm.ANO.toInt() + 1);
}

QVariantMap ContextoGeracao::parametrosDoPeriodo() const
{
    QVariantMap p{{QStringLiteral("DATAINI"), paraData(DATA_INICIAL)},
                  {QStringLiteral("DATAFIM"), paraData(DATA_FINAL)}};
    // EMPRESA is bound only when a company was chosen, as an integer rather than text.
    if (!empresa.isEmpty())
        p.insert(QStringLiteral("EMPRESA"), empresa.toLongLong());
    return p;
}

void ContextoGeracao::verificarInterrupcao() const
{
    if (os::cancelRequested())
        throw Parada();
}

void ContextoGeracao::iniciarEtapa(const QString &titulo)
{
    verificarInterrupcao();
    acompanhamento.etapa(titulo);
    acompanhamento.linhaIniciada(titulo);
    m_parte = 0;
    m_maximoParte = 0;
    acompanhamento.gaugeParte(0, 0);
    acompanhamento.processarEventos();
}

void ContextoGeracao::concluirEtapa(int quantasLinhas)
{
    // No step counts errors.
    acompanhamento.linhaConcluida(quantasLinhas, QDate::currentDate(), 0);
}

void ContextoGeracao::etapaSemInformacao()
{
    acompanhamento.linhaSemInformacao();
}

void ContextoGeracao::maximoParte(int maximo)
{
    m_maximoParte = maximo;
    acompanhamento.gaugeParte(m_parte, m_maximoParte);
}

void ContextoGeracao::avancarParte()
{
    verificarInterrupcao();
    ++m_parte;
    acompanhamento.gaugeParte(m_parte, m_maximoParte);
    acompanhamento.processarEventos();
}

void ContextoGeracao::maximoTodos(int maximo)
{
    m_maximoTodos = maximo;
    acompanhamento.gaugeTodos(m_todos, m_maximoTodos);
}

void ContextoGeracao::avancarTodos()
{
    verificarInterrupcao();
    ++m_todos;
    acompanhamento.gaugeTodos(m_todos, m_maximoTodos);
    acompanhamento.processarEventos();
}

void ContextoGeracao::zerarGauges()
{
    // Only the counters go back to zero; the maximums are kept, so the gauges show 0 of their last
    // maximum.
    m_parte = m_todos = 0;
    acompanhamento.gaugeParte(0, m_maximoParte);
    acompanhamento.gaugeTodos(0, m_maximoTodos);
}

void ContextoGeracao::parar(const QString &mensagem)
{
    mensagens.inform(mensagem);
    throw Parada();
}

void ContextoGeracao::pararComAviso(const QString &mensagem)
{
    mensagens.warn(mensagem);
    throw Parada();
}

std::optional<QString> empresaEscolhida(const QString &empresa)
{
    const QString texto = empresa.trimmed();
    // A blank entry is a valid choice (all companies), so it returns an empty string rather than
    // none.
    if (texto.isEmpty())
        return QString();
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,9}$"));
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    // Converting through a number drops leading zeros: "0042" becomes "42". Nine digits always
    // fit.
    return QString::number(texto.toLongLong());
}

void ContextoGeracao::falhar(const Falha &falha)
{
    if (falha.itens.isEmpty())
        return;
    // In a check-only run the problems are appended and nothing is shown or thrown, so the caller
    // goes on.
    if (pendencias) {
        pendencias->append(falha.itens);
        return;
    }
    mensagens.show({QStringLiteral("Atenção"), falha.mensagem, falha.icone, {ui::Button::Ok}, ui::Button::Ok, true});
    if (falha.janela)
        correcao = Correcao{*falha.janela, lugarDe(falha.itens.first())};
    throw Parada();
}

} // namespace geracao
