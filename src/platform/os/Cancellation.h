#pragma once

#include <functional>

namespace os {

// The work in progress asked to stop with nothing written. Two things ask
// it: a stop signal (StopSignals.h: the commands, and the program's end)
// and the user's cancel (the desktop's "Cancelar", requestCancel()). Either
// way the work checks cancelRequested() between its steps and the running
// statement is stopped in the engine by the same call, so that a long
// statement ends at once and the work unwinds as it does after any failure:
// transactions roll back and the files stay as they were.

// The user's cancel of the work in progress, from any thread: noted, then
// the cancel actions run (the database layer's stops the statement running
// on every connection). Not heeded outside cancellable work, nor after its
// point of no return (closeCancel).
void requestCancel();

// A stop signal is pending, or the user cancelled the work in progress.
bool cancelRequested();
// The user cancelled the work in progress (no signal involved).
bool userCancelRequested();

// Run by requestCancel(), on its thread; registered once, for the life of
// the process.
void addCancelAction(std::function<void()> action);

// The point of no return of the work (its commit begun, after which the
// success is real): from here the user's cancel is no longer heeded. True
// when it had been asked before: the work stops instead.
bool closeCancel();

// One piece of work the user may cancel: a cancel is heeded from its start
// to its end (or its point of no return), and one left over is forgotten
// when it ends. Work inside other work leaves the outer one as it found it.
class CancellableWork
{
public:
    CancellableWork();
    ~CancellableWork();
    CancellableWork(const CancellableWork &) = delete;
    CancellableWork &operator=(const CancellableWork &) = delete;

private:
    int m_before;
};

} // namespace os
