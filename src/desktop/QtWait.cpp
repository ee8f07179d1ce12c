#include "desktop/QtWait.h"

#include "desktop/AguardeVista.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace desktop {

QtWait::~QtWait()
{
    if (m_janela)
        qApp->removeEventFilter(this);
    delete m_janela.data();
}

TfrmAguardeVista *QtWait::janela() const
{
    return m_janela.data();
}

void QtWait::show(const QString &caption, const QString &message)
{
    ++m_nivel;
    if (!m_janela) {
        m_janela = new TfrmAguardeVista;
        qApp->installEventFilter(this);
    }
    if (!caption.isEmpty())
        m_janela->lblCaption->setText(caption);
    if (!message.isEmpty())
        m_janela->Lmens1->setText(message);
    ajustarVisibilidade();
    if (m_janela->isVisible())
        m_janela->repaint();
}

void QtWait::hide()
{
    if (m_nivel > 0)
        --m_nivel;
    if (m_nivel == 0 && m_janela) {
        qApp->removeEventFilter(this);
        m_porCima.clear();
        m_janela->hide();
        delete m_janela.data();
    }
}

void QtWait::ajustarVisibilidade()
{
    if (!m_janela)
        return;
    m_porCima.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    const bool esconder = !m_porCima.isEmpty();
    if (esconder && m_janela->isVisible())
        m_janela->hide();
    else if (!esconder && !m_janela->isVisible())
        m_janela->show();
}

bool QtWait::eventFilter(QObject *watched, QEvent *event)
{
    // Only top-level windows other than the waiting window matter; a modal
    // one is visible when its Show arrives and gone by its Hide.
    const QEvent::Type tipo = event->type();
    if ((tipo == QEvent::Show || tipo == QEvent::Hide) && watched != m_janela && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal()) {
            if (tipo == QEvent::Show && !m_porCima.contains(w))
                m_porCima.append(w);
            ajustarVisibilidade();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desktop
