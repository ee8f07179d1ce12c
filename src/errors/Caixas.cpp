/*
 * Message boxes with a fixed icon and caption, all shown through the message port of ui::ports().
 */
#include "errors/Caixas.h"

#include <QCoreApplication>

namespace errors::caixas {

namespace {

void mostrar(const QString &titulo, const QString &texto, ui::Icon icone, bool daJanela)
{
    ui::MessageBox caixa;
    caixa.caption = titulo;
    caixa.text = texto;
    caixa.icon = icone;
    // Information and warning boxes pass true here; error boxes pass false.
    caixa.ownedByWindow = daJanela;
    ui::ports().messages->show(caixa);
}

} // namespace

void informacao(const QString &texto, const QString &titulo)
{
    mostrar(titulo, texto, ui::Icon::Information, true);
}

void aviso(const QString &texto)
{
    mostrar(Atencao, texto, ui::Icon::Warning, true);
}

void erro(const QString &texto)
{
    mostrar(QStringLiteral("Erro"), texto, ui::Icon::Error, false);
}

void processarMensagensPendentes()
{
    // Without an application object there is no event loop to run.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace errors::caixas
