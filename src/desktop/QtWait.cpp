#include "desktop/QtWait.h"

#include "desktop/AguardeVista.h"

#include <QLabel>

namespace desktop {

QtWait::~QtWait()
{
    delete m_janela.data();
}

void QtWait::show(const QString &caption, const QString &message)
{
    ++m_nivel;
    if (!m_janela)
        m_janela = new TfrmAguardeVista;
    if (!caption.isEmpty())
        m_janela->lblCaption->setText(caption);
    if (!message.isEmpty())
        m_janela->Lmens1->setText(message);
    if (!m_janela->isVisible())
        m_janela->show();
    m_janela->repaint();
}

void QtWait::hide()
{
    if (m_nivel > 0)
        --m_nivel;
    if (m_nivel == 0 && m_janela) {
        m_janela->hide();
        delete m_janela.data();
    }
}

} // namespace desktop
