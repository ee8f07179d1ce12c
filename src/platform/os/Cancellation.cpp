#include "platform/os/Cancellation.h"

#include "platform/os/StopSignals.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace os {

namespace {

// No work the user may cancel, or past its point of no return: a cancel is
// not heeded.
enum State { Closed, Open, Cancelled };
std::atomic<int> g_state = Closed;

struct Actions
{
    std::mutex mutex;
    std::vector<std::function<void()>> list;
};

Actions &actions()
{
    static auto *a = new Actions; // used until the last thread ends
    return *a;
}

} // namespace

void requestCancel()
{
    int expected = Open;
    if (!g_state.compare_exchange_strong(expected, Cancelled))
        return;
    std::vector<std::function<void()>> run;
    {
        const std::lock_guard lock(actions().mutex);
        run = actions().list;
    }
    for (const auto &action : run)
        action();
}

bool cancelRequested()
{
    return stopRequested() != 0 || userCancelRequested();
}

bool userCancelRequested()
{
    return g_state == Cancelled;
}

void addCancelAction(std::function<void()> action)
{
    const std::lock_guard lock(actions().mutex);
    actions().list.push_back(std::move(action));
}

bool closeCancel()
{
    int expected = Open;
    if (g_state.compare_exchange_strong(expected, Closed))
        return false;
    return expected == Cancelled;
}

CancellableWork::CancellableWork() : m_before(g_state.exchange(Open))
{
}

CancellableWork::~CancellableWork()
{
    // Work inside other work (a window the run opened): the outer one goes
    // on as it was.
    g_state = m_before;
}

} // namespace os
