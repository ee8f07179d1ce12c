#pragma once

#include "platform/ui/Ports.h"

namespace desktop {

// The file choice of the desktop: Qt's open and save dialogs over the
// active window.
class QtFiles : public ui::FilePort
{
public:
    QString saveFileName(const QString &title, const QString &filter, const QString &suggested = {}) override;
    QString openFileName(const QString &title, const QString &filter) override;

    // "Description|*.ext|..." as Qt writes it: "Description (*.ext);;...".
    static QString filtroQt(const QString &filter);
};

} // namespace desktop
