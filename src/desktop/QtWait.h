#pragma once

#include "platform/ui/Ports.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class TfrmAguardeVista;

namespace desktop {

// The waiting port of the desktop: TfrmAguardeVista. Shows nest: the
// window is created by the first show and destroyed by the matching hide.
// The window stays on top, so it steps aside while a window the user must
// act on opens during the wait (a question, a message, a preview, any
// modal dialog) and comes back when the last of them closes. A dialog that
// was open before the wait began is the one working: the window stays
// over it.
//
// Long work inside the wait (run) goes to a thread of its own while the
// windows keep painting and the system's messages are answered; the user's
// keys and clicks wait for its end, and a window asked to close stays open
// until then.
class QtWait : public QObject, public ui::WaitPort
{
public:
    ~QtWait() override;
    void show(const QString &caption = {}, const QString &message = {}) override;
    void hide() override;
    void run(const std::function<void()> &work) override;
    // As run(), but the user's keys and clicks are dropped instead of
    // waiting, but for the waiting window's "Cancelar" and Esc, which
    // cancel the work (desktop::executarApartado).
    void runCancellable(const std::function<void()> &work) override;

    TfrmAguardeVista *janela() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostrar(const QString &caption, const QString &message);
    void esconder();
    void ajustarVisibilidade();

    QPointer<TfrmAguardeVista> m_janela;
    QList<QPointer<QWidget>> m_porCima; // modal windows opened during the wait
    int m_nivel = 0;
};

} // namespace desktop
