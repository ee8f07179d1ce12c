/*
 * Opens the windows that ui::WindowPort names, always on the windows' thread. The parameter
 * dialogs are tried first. Next come the SIOPE expense relationship window and the revenue,
 * deduction and expense relationship editor, which need the data module. Any window none of these
 * opens, or one asked for while there is no data module, ends in a notice that it is not available
 * in this version.
 */
#include "desktop/QtWindows.h"

#include "desktop/FocoDeVolta.h"
#include "desktop/NaThreadDasJanelas.h"
#include "desktop/JanelasParametros.h"
#include "desktop/RelacionaSIOPEJanela.h"
#include "desktop/RelacionarJanela.h"
#include "data/BaseDados.h"

#include <QApplication>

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
    case ui::FixWindow::EdInfantilSeguinte:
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
    openModalAt(window, {});
}

void QtWindows::openModalAt(ui::FixWindow window, const ui::FixPlace &place)
{
    naThreadDasJanelas([&] { abrir(window, place); });
}

void QtWindows::abrir(ui::FixWindow window, const ui::FixPlace &place)
{
    const FocoDeVolta foco;
    // A window that abrirJanelaDeParametros opens ends here, and only the others reach the switch
    // below.
    if (abrirJanelaDeParametros(window, place.row))
        return;
    Tdm *dm = Tdm::instancia();
    switch (window) {
    case ui::FixWindow::RelacionaSiope366:
        // With no data module, the break falls through to the unavailable notice instead of
        // opening a window over nothing.
        if (!dm)
            break;
        TFRelacionaSIOPE::abrirErro366(*dm, place.row);
        return;
    case ui::FixWindow::RelacionarReceita:
    case ui::FixWindow::RelacionarDeducao:
    case ui::FixWindow::RelacionarDespesa: {
        if (!dm)
            break;
        // RelacionarReceita maps to Receita and RelacionarDeducao to Deducao. The only other case
        // that reaches here, RelacionarDespesa, maps to Despesa.
        const relacionamento::Tipo tipo = window == ui::FixWindow::RelacionarReceita ? relacionamento::Tipo::Receita
                                          : window == ui::FixWindow::RelacionarDeducao
                                              ? relacionamento::Tipo::Deducao
                                              : relacionamento::Tipo::Despesa;
        // The editor is parented to the active window, so it sits over the window that asked for
        // it.
        TFRelacionar janela(*dm, tipo, QApplication::activeWindow());
        janela.abrirEm(place.nextYear ? relacionamento::Exercicio::Seguinte : relacionamento::Exercicio::Atual,
                       place.row);
        // exec blocks until the editor closes, and the dialog lives on the stack, so it is gone
        // when abrir returns.
        janela.exec();
        return;
    }
    default:
        break;
    }
    avisarIndisponivel(titulo(window));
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
