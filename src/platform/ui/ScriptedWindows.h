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
    void openModal(FixWindow window) override { openModalAt(window, {}); }
    void openModalAt(FixWindow window, const FixPlace &place) override
    {
        m_opened.append(window);
        m_places.append(place);
        if (m_user)
            m_user(window);
    }

    void setUser(std::function<void(FixWindow)> user) { m_user = std::move(user); }
    const QList<FixWindow> &opened() const { return m_opened; }
    // Where each window opened (a default place when none was given).
    FixPlace place(int i) const { return m_places.value(i); }
    void clear()
    {
        m_opened.clear();
        m_places.clear();
    }

private:
    QList<FixWindow> m_opened;
    QList<FixPlace> m_places;
    std::function<void(FixWindow)> m_user;
};

} // namespace ui
