#pragma once

#include "platform/ui/Ports.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace ui {

// Long work, such as a statement whose first row comes after seconds, run
// through the installed waiting port without showing its window (for a
// window that shows progress of its own): the port may run it on another
// thread and keep the windows painting meanwhile; without a port it runs
// here. The work reads into objects of its own, leaves alone what the
// windows show and opens windows only through the ports; its result, or its
// exception, reaches the caller. Cancellable work (see
// WaitPort::runCancellable) that the user cancels fails with Cancelled and
// `cancelMessage`, when one is given.
template <class Work>
std::invoke_result_t<Work &> runApart(Work &&work, bool cancellable = false, const QString &cancelMessage = {})
{
    using Result = std::invoke_result_t<Work &>;
    WaitPort *const port = ports().wait;
    if (!port)
        return work();
    const auto run = [&](const std::function<void()> &f) {
        if (!cancellable) {
            port->run(f);
            return;
        }
        try {
            port->runCancellable(f);
        } catch (const Cancelled &) {
            if (cancelMessage.isEmpty())
                throw;
            throw Cancelled(cancelMessage);
        }
    };
    if constexpr (std::is_void_v<Result>) {
        run(work);
    } else {
        std::optional<Result> result;
        run([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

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
    // Long work while the window shows (see runApart).
    template <class Work>
    std::invoke_result_t<Work &> run(Work &&work) const
    {
        return runApart(std::forward<Work>(work));
    }
    // The same, with "Cancelar" (see WaitPort::runCancellable): for work
    // whose stop leaves nothing half done. A cancel fails with Cancelled
    // and `message`, the window's word on what stayed as it was.
    template <class Work>
    std::invoke_result_t<Work &> runCancellable(Work &&work, const QString &message = {}) const
    {
        return runApart(std::forward<Work>(work), true, message);
    }

    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

private:
    WaitPort *m_port;
};

} // namespace ui
