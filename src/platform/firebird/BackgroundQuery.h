#pragma once

#include "platform/firebird/Connection.h"

#include <QString>
#include <future>
#include <memory>

namespace fb {

// A statement run on another thread, on a connection of its own opened with
// the given parameters, so that the caller's connections stay free for the
// caller. Each row goes to `row`, on that thread, as it is fetched: `row`
// must touch only what the caller leaves alone until wait() returns.
// Destroying it stops a statement still running and waits for the thread.
class BackgroundQuery
{
public:
    BackgroundQuery(const ConnectionParams &params, const QString &sql, const Params &values, RowSink row);
    ~BackgroundQuery();
    BackgroundQuery(const BackgroundQuery &) = delete;
    BackgroundQuery &operator=(const BackgroundQuery &) = delete;

    // Waits for the end (once): true when every row was handed over; false
    // when the connection did not open, the statement failed or it was
    // stopped (the caller then runs it itself, where a failure is reported
    // as usual).
    bool wait();
    // The statement stops where it is (from the caller's thread).
    void stop();

private:
    struct State;
    static bool run(State &s, const ConnectionParams &params, const QString &sql, const Params &values,
                    const RowSink &row);
    std::shared_ptr<State> d;
    std::future<bool> m_done;
};

} // namespace fb
