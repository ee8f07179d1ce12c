#pragma once

#include "platform/ui/Ports.h"

namespace ui {

// The waiting window of the installed ports, shown for the life of the
// object (also when the work inside fails).
class WaitScope
{
public:
    explicit WaitScope(const QString &caption = {}, const QString &message = {})
        : m_port(ports().wait)
    {
        if (m_port)
            m_port->show(caption, message);
    }
    ~WaitScope()
    {
        if (m_port)
            m_port->hide();
    }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

private:
    WaitPort *m_port;
};

} // namespace ui
