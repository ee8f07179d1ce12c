#pragma once

#include <chrono>
#include <functional>

namespace os {

// SIGINT and SIGTERM as a request to stop: the handler only notes the
// signal, and the program stops at its next safe point (the next row of a
// run, or the event loop), so that transactions roll back and the previous
// files stay. A second signal while a stop is pending ends the process at
// once, as without the handler.
//
// The Firebird client installs handlers of its own when it is first used;
// install these after it (installing again is harmless). They are unblocked
// in the calling thread (blockStopSignals).
void installStopHandlers();

// Holds SIGINT and SIGTERM back in the calling thread and in the threads it
// starts from now on, until installStopHandlers: called first thing in a
// program that has started no thread yet, a stop that comes while the
// libraries put their own handlers in place waits for the program's
// instead of meeting theirs (or none); the threads started meanwhile (the
// database client's, the watcher) never run a handler.
void blockStopSignals();

// Installs them again when they were installed: after a library call that
// may have put handlers of its own in their place (the database client, at
// its first connection).
void reinstallStopHandlers();

// 0 while no stop was asked; else the signal (SIGINT, SIGTERM).
int stopRequested();

// The point of no return of a piece of work (a commit begun, after which
// the success is real): from here a stop is no longer heeded, so that the
// program ends with its success and status 0, never with the success said
// and a stop's status too; a second signal still ends it at once. Returns
// the signal of a stop asked before, with the stops left open (the work
// stops instead), or 0.
int closeStops();

// A descriptor that becomes readable when a stop is asked (for an event
// loop's notifier); -1 before installStopHandlers().
int stopNotifier();

// The exit status of a program stopped by `signal`: 128 + its number.
int stopExitStatus(int signal);

// For a program with no event loop (the commands): a thread that, as soon
// as a stop is asked, runs the stop actions (which cancel what is running,
// e.g. the statements), and when the program has not ended `grace` later
// runs the cleanups still registered and ends the process with the stop's
// exit status, so that no long step keeps it running. Started once.
void watchStops(std::chrono::milliseconds grace);
void addStopAction(std::function<void()> action);

// What must not be left behind if the process is ended by the watcher (a
// half-made file): registered while it is half made, run on the watcher's
// thread. The scope removes it when it ends (the work finished or cleaned
// up itself).
class StopCleanup
{
public:
    explicit StopCleanup(std::function<void()> cleanup);
    ~StopCleanup();
    StopCleanup(const StopCleanup &) = delete;
    StopCleanup &operator=(const StopCleanup &) = delete;

private:
    int m_id;
};

} // namespace os
