#pragma once

#include "platform/ui/Ports.h"

#include <QPointer>

class TfrmAguardeVista;

namespace desktop {

// The waiting port of the desktop: TfrmAguardeVista. Shows nest: the
// window is created by the first show and destroyed by the matching hide.
class QtWait : public ui::WaitPort
{
public:
    ~QtWait() override;
    void show(const QString &caption = {}, const QString &message = {}) override;
    void hide() override;

    TfrmAguardeVista *janela() const { return m_janela.data(); }

private:
    QPointer<TfrmAguardeVista> m_janela;
    int m_nivel = 0;
};

} // namespace desktop
