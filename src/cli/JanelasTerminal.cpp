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
