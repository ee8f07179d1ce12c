#include "cli/JanelasTerminal.h"

QString JanelasTerminal::entradaDeMenu(ui::FixWindow janela)
{
    const QString seta = QStringLiteral(" → ");
    switch (janela) {
    case ui::FixWindow::RelacionaSiope366:
        return QStringLiteral("\"Relacionamento das Tabelas\"") + seta
               + QStringLiteral("\"Relacionamento dos Campos da Despesa no SIOPE\"");
    case ui::FixWindow::Recursos:
        return QStringLiteral("\"Parâmetros\"") + seta
               + QStringLiteral("\"Selecione os Recursos Próprios que Deseja utilizar\"");
    case ui::FixWindow::Vinculo:
        return QStringLiteral("\"Parâmetros\"") + seta
               + QStringLiteral("\"Selecione os Vinculos que Deseja Utilizar\"");
    case ui::FixWindow::EdInfantil:
        return QStringLiteral("\"Parâmetros\"") + seta
               + QStringLiteral("\"Configuração da Função 365 (Creche/Pré-Escola)\"");
    }
    return {};
}

void JanelasTerminal::openModal(ui::FixWindow janela)
{
    m_out << QStringLiteral("Para corrigir, use no módulo desktop o menu ") << entradaDeMenu(janela)
          << QStringLiteral(" e gere de novo.") << Qt::endl;
    if (janela != ui::FixWindow::RelacionaSiope366)
        m_out << QStringLiteral("No terminal, o comando \"siope-gerador parametros\" mostra e grava esta escolha.")
              << Qt::endl;
}
