#pragma once

#include "platform/ui/Ports.h"

#include <QList>
#include <functional>

namespace ui {

// The fix windows for tests: records which window a check asked for and
// runs what the test says the user does in it (e.g. fill the parameters).
class ScriptedWindows : public WindowPort
{
public:
    void openModal(FixWindow window) override
    {
        m_opened.append(window);
        if (m_user)
            m_user(window);
    }

    void setUser(std::function<void(FixWindow)> user) { m_user = std::move(user); }
    const QList<FixWindow> &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    QList<FixWindow> m_opened;
    std::function<void(FixWindow)> m_user;
};

} // namespace ui
