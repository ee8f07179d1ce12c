#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace desktop {

// Around a modal dialog or box: when it closes, the keyboard goes back to
// the widget that had it, in its window made active again. Without it, a
// window manager (or none) may leave no window active until Alt+Tab.
class FocoDeVolta
{
public:
    FocoDeVolta()
        : m_foco(QApplication::focusWidget()),
          m_janela(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                     : QApplication::activeWindow())
    {
    }
    ~FocoDeVolta()
    {
        QWidget *alvo = m_foco ? m_foco.data() : m_janela.data();
        if (!alvo || !alvo->isVisible())
            return;
        alvo->activateWindow();
        if (m_foco)
            m_foco->setFocus(Qt::OtherFocusReason);
    }
    FocoDeVolta(const FocoDeVolta &) = delete;
    FocoDeVolta &operator=(const FocoDeVolta &) = delete;

private:
    QPointer<QWidget> m_foco;
    QPointer<QWidget> m_janela;
};

} // namespace desktop
