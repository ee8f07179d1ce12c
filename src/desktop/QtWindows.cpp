#include "desktop/QtWindows.h"

#include "desktop/JanelasParametros.h"
#include "generation/Pendencia.h"

namespace desktop {

QString QtWindows::titulo(ui::FixWindow window)
{
    switch (window) {
    case ui::FixWindow::RelacionaSiope366:
        return QStringLiteral("Relacionamento dos Campos da Despesa no SIOPE");
    case ui::FixWindow::Recursos:
        return QStringLiteral("Selecione os Recursos Próprios que Deseja utilizar");
    case ui::FixWindow::Vinculo:
        return QStringLiteral("Selecione os Vinculos que Deseja Utilizar");
    case ui::FixWindow::EdInfantil:
        return QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)");
    case ui::FixWindow::RelacionarReceita:
        return QStringLiteral("Relacionamento da Receita Adm Direta");
    case ui::FixWindow::RelacionarDeducao:
        return QStringLiteral("Relacionamento da Receita de Dedução Adm Direta");
    case ui::FixWindow::RelacionarDespesa:
        return QStringLiteral("Relacionamento da Despesa Adm Direta");
    }
    return {};
}

void QtWindows::openModal(ui::FixWindow window)
{
    if (abrirJanelaDeParametros(window))
        return;
    switch (window) {
    case ui::FixWindow::RelacionarReceita:
    case ui::FixWindow::RelacionarDeducao:
    case ui::FixWindow::RelacionarDespesa:
        // The relationship editor opens from its menu entry.
        if (ui::MessagePort *m = ui::ports().messages)
            m->inform(textoUseOMenu(window));
        return;
    default:
        avisarIndisponivel(titulo(window));
    }
}

QString textoUseOMenu(ui::FixWindow window)
{
    return QStringLiteral("Para corrigir, use o menu ") + geracao::entradaDeMenu(window) + QLatin1Char('.');
}

QString textoIndisponivel(const QString &titulo)
{
    return QStringLiteral("\"") + titulo + QStringLiteral("\": não disponível nesta versão.");
}

void avisarIndisponivel(const QString &titulo)
{
    if (ui::MessagePort *m = ui::ports().messages)
        m->inform(textoIndisponivel(titulo));
}

} // namespace desktop
