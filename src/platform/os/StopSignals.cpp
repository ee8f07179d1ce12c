/*
 * Turns SIGINT and SIGTERM into a stop request held in the atomic g_signal. The handler onStop
 * only records the signal and writes one byte to each of two non-blocking pipes: one is read by an
 * event loop through stopNotifier(), the other by the watcher thread of watchStops(). closeStops()
 * swaps 0 for CLOSED, so a later first signal is only noted, not heeded. Once woken by a stop, the
 * watcher runs the registered stop actions, waits the grace period, runs the StopCleanup callbacks
 * still registered, and ends the process with 128 plus the signal; one mutex guards the shared
 * registry.
 */
#include "platform/os/StopSignals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace os {

namespace {

// 0: no stop asked; a signal: the stop asked; CLOSED: the work has passed
// the point where it finishes whatever comes (closeStops); CLOSED_SIGNALLED:
// and a signal came since.
constexpr int CLOSED = -1, CLOSED_SIGNALLED = -2;
std::atomic<int> g_signal = 0;
static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");
int g_pipe[2] = {-1, -1};    // the event loop's
int g_watcher[2] = {-1, -1}; // the watcher thread's

// On a full non-blocking pipe the write fails and the result is dropped; an unread byte is already
// waiting.
void notify(int fd)
{
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
}

// Only the first signal into 0 is recorded and notified. For example, SIGINT (2) then SIGTERM: the
// second finds 2, restores the default action and raises itself, ending the process. After
// closeStops(), the first signal turns CLOSED into CLOSED_SIGNALLED and returns, and any later
// signal ends the process.
extern "C" void onStop(int signal)
{
    int before = 0;
    if (g_signal.compare_exchange_strong(before, signal)) {
        notify(g_pipe[1]);
        notify(g_watcher[1]);
        return;
    }
    // After the point of no return the first signal is not heeded.
    if (before == CLOSED && g_signal.compare_exchange_strong(before, CLOSED_SIGNALLED))
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int askedSignal()
{
    const int s = g_signal.load();
    // CLOSED and CLOSED_SIGNALLED are negative and read as 0, so after closeStops() no stop is
    // reported.
    return s > 0 ? s : 0;
}

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void openPipe(int (&fds)[2])
{
    // The pipe is made only while fds[0] is still -1; on failure both ends stay -1, which notify()
    // and watchStops() treat as no pipe.
    if (fds[0] < 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        fds[0] = fds[1] = -1;
}

struct Registry
{
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
    std::map<int, std::function<void()>> cleanups;
    int nextId = 0;
};

Registry &registry()
{
    static auto *r = new Registry; // outlives the watcher thread at exit
    return *r;
}

void watch(std::chrono::milliseconds grace)
{
    for (;;) {
        pollfd p{g_watcher[0], POLLIN, 0};
        // A byte alone is not enough: after closeStops() askedSignal() stays 0 and the loop goes
        // on waiting.
        if (::poll(&p, 1, -1) > 0 && askedSignal() != 0)
            break;
    }
    // The lists are copied under the lock and run outside it, so the callbacks run without the
    // mutex held.
    std::vector<std::function<void()>> actions;
    {
        const std::lock_guard lock(registry().mutex);
        actions = registry().actions;
    }
    for (const auto &a : actions)
        a();
    std::this_thread::sleep_for(grace);
    std::map<int, std::function<void()>> cleanups;
    {
        const std::lock_guard lock(registry().mutex);
        cleanups = registry().cleanups;
    }
    // std::map order is the order of the ids, which is the order in which the cleanups were
    // registered.
    for (const auto &c : cleanups)
        c.second();
    // _exit runs no atexit handlers and does not flush stdio, so the buffers are flushed here
    // first.
    std::fflush(nullptr);
    ::_exit(stopExitStatus(askedSignal()));
}

} // namespace

static std::atomic<bool> g_installed = false;

void installStopHandlers()
{
    g_installed = true;
    openPipe(g_pipe);
    openPipe(g_watcher);
    struct sigaction action = {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the handler resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM})
        ::sigaction(s, &action, nullptr);
    const sigset_t stops = stopSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

void blockStopSignals()
{
    const sigset_t stops = stopSignals();
    ::pthread_sigmask(SIG_BLOCK, &stops, nullptr);
}

void reinstallStopHandlers()
{
    if (g_installed)
        installStopHandlers();
}

int stopRequested()
{
    return askedSignal();
}

int closeStops()
{
    // Returns 0 when it moved 0 to CLOSED; otherwise the stored value stays as it was, so a prior
    // SIGTERM returns 15 and stops stay open. A second call finds CLOSED and returns 0.
    int before = 0;
    if (g_signal.compare_exchange_strong(before, CLOSED))
        return 0;
    return before > 0 ? before : 0;
}

int stopNotifier()
{
    return g_pipe[0];
}

int stopExitStatus(int signal)
{
    return 128 + signal;
}

void watchStops(std::chrono::milliseconds grace)
{
    static std::once_flag started;
    // call_once makes later calls do nothing, whatever grace they pass. A stop recorded before the
    // pipe existed got no byte, so one is written here.
    std::call_once(started, [grace] {
        openPipe(g_watcher);
        if (g_watcher[0] < 0)
            return;
        std::thread(watch, grace).detach();
        if (askedSignal() != 0)
            notify(g_watcher[1]);
    });
}

void addStopAction(std::function<void()> action)
{
    const std::lock_guard lock(registry().mutex);
    registry().actions.push_back(std::move(action));
}

StopCleanup::StopCleanup(std::function<void()> cleanup)
{
    const std::lock_guard lock(registry().mutex);
    // Ids only increase, so each cleanup has its own key, and the destructor erases just its own.
    m_id = registry().nextId++;
    registry().cleanups.emplace(m_id, std::move(cleanup));
}

StopCleanup::~StopCleanup()
{
    const std::lock_guard lock(registry().mutex);
    registry().cleanups.erase(m_id);
}

} // namespace os
