/*
 * Implements the window port for the terminal: rather than opening a correction window, it prints
 * the desktop menu entry and the command that makes the same fix. The window is translated into a
 * pending-problem type, and that type, the year and the row are put into a geracao::Pendencia. The
 * command for it is then built from that Pendencia.
 */
#include "cli/JanelasTerminal.h"

#include "generation/Pendencia.h"

namespace {

using geracao::TipoPendencia;

// What the window fixes, as the list of pending problems names it.
TipoPendencia pendenciaDaJanela(ui::FixWindow janela)
{
    // Any window without a case here falls back to TipoPendencia::Configuracao.
    switch (janela) {
    case ui::FixWindow::RelacionaSiope366: return TipoPendencia::Subfuncoes366;
    case ui::FixWindow::Recursos: return TipoPendencia::RecursosProprios;
    case ui::FixWindow::Vinculo: return TipoPendencia::RecursosVinculados;
    case ui::FixWindow::EdInfantil: return TipoPendencia::EducacaoInfantil;
    case ui::FixWindow::EdInfantilSeguinte: return TipoPendencia::EducacaoInfantilSeguinte;
    case ui::FixWindow::RelacionarReceita: return TipoPendencia::Receitas;
    case ui::FixWindow::RelacionarDeducao: return TipoPendencia::Deducoes;
    case ui::FixWindow::RelacionarDespesa: return TipoPendencia::ElementosDespesa;
    }
    return TipoPendencia::Configuracao;
}

} // namespace

void JanelasTerminal::openModal(ui::FixWindow janela)
{
    // Without a location, only EdInfantilSeguinte is marked as the following year, and the row
    // stays empty.
    openModalAt(janela, {janela == ui::FixWindow::EdInfantilSeguinte, {}});
}

void JanelasTerminal::openModalAt(ui::FixWindow janela, const ui::FixPlace &lugar)
{
    m_out << QStringLiteral("Para corrigir, use no módulo desktop o menu ") << geracao::entradaDeMenu(janela)
          << QStringLiteral(" e gere de novo.") << Qt::endl;
    geracao::Pendencia p;
    p.tipo = pendenciaDaJanela(janela);
    p.anoSeguinte = lugar.nextYear || janela == ui::FixWindow::EdInfantilSeguinte;
    (p.tipo == TipoPendencia::ElementosDespesa ? p.codigo : p.ficha) = lugar.row;
    // Without the ficha or code, the command with its placeholders.
    const QString comando = lugar.row.isEmpty() ? geracao::correcaoDe(p.tipo).comando : geracao::comandoPara(p);
    m_out << QStringLiteral("No terminal: ") << comando << Qt::endl;
    // m_bimestre is 0 for commands that do not generate, so the pendencias hint appears only
    // during a generation.
    if (m_bimestre > 0)
        m_out << QStringLiteral("\"siope-gerador pendencias --bimestre ") << m_bimestre
              << QStringLiteral("\" lista tudo o que impede a geração.") << Qt::endl;
}
