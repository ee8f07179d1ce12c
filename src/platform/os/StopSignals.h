#pragma once

namespace os {

// SIGINT and SIGTERM as a request to stop: the handler only notes the
// signal, and the program stops at its next safe point (the next row of a
// run, or the event loop), so that transactions roll back and the previous
// files stay. A second signal while a stop is pending ends the process at
// once, as without the handler.
//
// The Firebird client installs handlers of its own when it is loaded;
// install these after it (installing again is harmless).
void installStopHandlers();

// 0 while no stop was asked; else the signal (SIGINT, SIGTERM).
int stopRequested();

// A descriptor that becomes readable when a stop is asked (for an event
// loop's notifier); -1 before installStopHandlers().
int stopNotifier();

// The exit status of a program stopped by `signal`: 128 + its number.
int stopExitStatus(int signal);

} // namespace os
