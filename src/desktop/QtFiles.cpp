#include "desktop/QtFiles.h"

#include <QApplication>
#include <QFileDialog>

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

QString QtFiles::saveFileName(const QString &title, const QString &filter, const QString &suggested)
{
    // The port adds the extension and asks before replacing, in Portuguese,
    // about the name as it will be written: the dialog asks nothing.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filtroQt(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFiles::openFileName(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filtroQt(filter));
}

} // namespace desktop
