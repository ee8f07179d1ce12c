#include "cli/JanelasTerminal.h"

#include "generation/Pendencia.h"

void JanelasTerminal::openModal(ui::FixWindow janela)
{
    m_out << QStringLiteral("Para corrigir, use no módulo desktop o menu ") << geracao::entradaDeMenu(janela)
          << QStringLiteral(" e gere de novo.") << Qt::endl;
    if (janela == ui::FixWindow::Recursos || janela == ui::FixWindow::Vinculo || janela == ui::FixWindow::EdInfantil
        || janela == ui::FixWindow::EdInfantilSeguinte)
        m_out << QStringLiteral("No terminal, o comando \"siope-gerador parametros\" mostra e grava esta escolha.")
              << Qt::endl;
}

void JanelasTerminal::openModalAt(ui::FixWindow janela, const ui::FixPlace &lugar)
{
    openModal(janela);
    const char *tipo = janela == ui::FixWindow::RelacionarReceita   ? "receita"
                       : janela == ui::FixWindow::RelacionarDeducao ? "deducao"
                       : janela == ui::FixWindow::RelacionarDespesa ? "despesa"
                                                                    : nullptr;
    if (!tipo)
        return;
    m_out << QStringLiteral("No terminal: \"siope-gerador pendencias\" lista o que falta e "
                            "\"siope-gerador relacionar --tipo ")
          << QLatin1String(tipo)
          << (lugar.nextYear ? QStringLiteral(" --exercicio seguinte") : QString())
          << QStringLiteral("\" mostra e grava os códigos SIOPE deste exercício.") << Qt::endl;
}
