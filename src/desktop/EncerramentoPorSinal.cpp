#include "desktop/EncerramentoPorSinal.h"

#include "platform/os/StopSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace desktop {

EncerramentoPorSinal::EncerramentoPorSinal(QWidget &principal) : m_principal(&principal)
{
    os::installStopHandlers();
    m_tentativas = new QTimer(this);
    m_tentativas->setInterval(100);
    connect(m_tentativas, &QTimer::timeout, this, &EncerramentoPorSinal::tentarFechar);
    if (os::stopNotifier() >= 0) {
        m_aviso = new QSocketNotifier(os::stopNotifier(), QSocketNotifier::Read, this);
        connect(m_aviso, &QSocketNotifier::activated, this, &EncerramentoPorSinal::sinalRecebido);
    }
}

void EncerramentoPorSinal::sinalRecebido()
{
    char lixo[16];
    while (::read(os::stopNotifier(), lixo, sizeof lixo) > 0) {
    }
    if (!m_tentativas->isActive()) {
        m_tentativas->start();
        tentarFechar();
    }
}

void EncerramentoPorSinal::tentarFechar()
{
    // A dialog waits in a loop of its own: closed, it answers as on Esc and
    // lets the run reach its next row.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        return;
    }
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    // Refused while a generation is still running: tried again.
    if (m_principal && !m_principal->close())
        return;
    m_tentativas->stop();
    QCoreApplication::exit(os::stopExitStatus(os::stopRequested()));
}

} // namespace desktop
