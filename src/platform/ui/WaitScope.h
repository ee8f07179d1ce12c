#pragma once

#include "platform/ui/Ports.h"

#include <QString>

namespace ui
{

// The waiting window for the life of the object, when the front door has
// one (the command line has none); hidden again also when the work throws.
class WaitScope
{
  public:
    explicit WaitScope(const QString &caption = {}) : m_port(ports().wait)
    {
        if (m_port)
            m_port->show(caption);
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
