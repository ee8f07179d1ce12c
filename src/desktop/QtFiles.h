#pragma once

#include "platform/ui/Ports.h"

#include <QHash>

namespace desktop {

// The file choice of the desktop: Qt's open and save dialogs over the
// active window. Each kind of file (its filter) opens where the last one of
// its kind was chosen; the first time, in the home folder. Called from long
// work running on another thread, the dialog opens on the windows' thread.
class QtFiles : public ui::FilePort
{
public:
    QString saveFileName(const QString &title, const QString &filter, const QString &suggested = {}) override;
    QString openFileName(const QString &title, const QString &filter) override;

    // "Description|*.ext|..." as Qt writes it: "Description (*.ext);;...".
    static QString filtroQt(const QString &filter);

    // Where a dialog for `filter` starts: a suggested full path as given;
    // a bare name (or none) in the folder last used for that kind.
    QString inicio(const QString &filter, const QString &suggested = {}) const;

private:
    void lembrar(const QString &filter, const QString &escolhido);

    QHash<QString, QString> m_pastas; // filter -> folder last chosen
};

// ui::savedFileText in a box once a window has written a file the user chose.
void confirmarArquivoSalvo(const QString &caminho);

} // namespace desktop
