#pragma once

#include "platform/ui/Ports.h"

#include <optional>
#include <type_traits>
#include <utility>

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
    // Long work inside the wait, such as a statement whose first row comes
    // after seconds: the port may run it on another thread and keep the
    // windows painting meanwhile. The work reads into objects of its own,
    // leaves alone what the windows show and opens windows only through
    // the ports; its result, or its exception, reaches the caller.
    template <class Work>
    std::invoke_result_t<Work &> run(Work &&work) const
    {
        using Result = std::invoke_result_t<Work &>;
        if constexpr (std::is_void_v<Result>) {
            runThroughPort(work);
        } else {
            std::optional<Result> result;
            runThroughPort([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

private:
    void runThroughPort(const std::function<void()> &work) const
    {
        if (m_port)
            m_port->run(work);
        else
            work();
    }

    WaitPort *m_port;
};

} // namespace ui
