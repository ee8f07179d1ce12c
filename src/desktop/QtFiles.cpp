/*
 * Implements the desktop file port with Qt's dialogs. Each call moves to the windows' thread and
 * restores keyboard focus when the dialog closes. The dialog starts where inicio points. lembrar
 * then records the chosen file's folder under the same filter string, so the next dialog for that
 * filter opens there. filtroQt turns the pipe-separated filter into Qt's form.
 */
#include "desktop/QtFiles.h"

#include "desktop/FocoDeVolta.h"
#include "desktop/NaThreadDasJanelas.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace desktop {

QString QtFiles::filtroQt(const QString &filter)
{
    const QStringList partes = filter.split(QLatin1Char('|'));
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2)
        filtros << partes.at(i) + QStringLiteral(" (") + QString(partes.at(i + 1)).replace(u';', u' ')
                       + QLatin1Char(')');
    return filtros.join(QStringLiteral(";;"));
}

QString QtFiles::inicio(const QString &filter, const QString &suggested) const
{
    if (!suggested.isEmpty() && QDir::isAbsolutePath(QDir::fromNativeSeparators(suggested)))
        return suggested;
    // The key is the whole filter string, so two filters that differ in any character keep
    // separate folders.
    const QDir pasta(m_pastas.value(filter, QDir::homePath()));
    return suggested.isEmpty() ? pasta.absolutePath() : pasta.filePath(suggested);
}

void QtFiles::lembrar(const QString &filter, const QString &escolhido)
{
    // A cancelled dialog returns an empty name, which leaves the remembered folder as it was.
    if (!escolhido.isEmpty())
        m_pastas.insert(filter, QFileInfo(escolhido).absolutePath());
}

QString QtFiles::saveFileName(const QString &title, const QString &filter, const QString &suggested)
{
    return naThreadDasJanelas([&] {
        const FocoDeVolta foco;
        // The port adds the extension and asks before replacing, in
        // Portuguese, about the name as it will be written: the dialog asks
        // nothing.
        const QString escolhido =
            QFileDialog::getSaveFileName(QApplication::activeWindow(), title, inicio(filter, suggested),
                                         filtroQt(filter), nullptr, QFileDialog::DontConfirmOverwrite);
        lembrar(filter, escolhido);
        return escolhido;
    });
}

QString QtFiles::openFileName(const QString &title, const QString &filter)
{
    return naThreadDasJanelas([&] {
        const FocoDeVolta foco;
        const QString escolhido =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), title, inicio(filter), filtroQt(filter));
        lembrar(filter, escolhido);
        return escolhido;
    });
}

void confirmarArquivoSalvo(const QString &caminho)
{
    if (ui::MessagePort *m = ui::ports().messages)
        m->inform(ui::savedFileText(caminho));
}

} // namespace desktop
