/*
 * Runs a statement on an async thread, over a connection that thread opens itself, and hands each
 * fetched row to the caller's sink. The object and the thread share the State through a shared
 * pointer, so it outlives whichever ends first. Its mutex orders the thread's publishing of its
 * live connection against stop(). A stop that comes before the connection is published makes run()
 * return at once, and a stop after it cancels the running operation. wait() collects the thread's
 * result once.
 */
#include "platform/firebird/BackgroundQuery.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace fb {

struct BackgroundQuery::State
{
    std::mutex mutex;
    Connection *connection = nullptr; // while the statement runs
    std::atomic<bool> stopped = false;
};

// The rows of `sql` on a connection of its own; false on any failure.
bool BackgroundQuery::run(State &s, const ConnectionParams &params, const QString &sql, const Params &values,
                          const RowSink &row)
{
    try {
        Connection connection;
        connection.open(params);
        {
            const std::lock_guard lock(s.mutex);
            // This is checked under the same lock stop() takes, so either stop() sees the
            // connection and cancels it, or run sees stopped here.
            if (s.stopped)
                return false;
            s.connection = &connection;
        }
        bool ok = true;
        try {
            std::unique_ptr<Statement> statement = connection.prepare(sql);
            Params used;
            // Only the names the statement uses are passed, since setParam refuses unknown names.
            // A name with no value passes an empty QVariant.
            for (const QString &name : statement->paramNames())
                used.insert(name, values.value(name));
            statement->setParams(used);
            statement->each([&](const ResultSet &columns, QList<QVariant> &fetched) {
                // Throwing from the sink ends the fetch, and the catch below turns it into false.
                if (s.stopped)
                    throw std::runtime_error("stopped");
                row(columns, fetched);
            });
        } catch (...) {
            ok = false;
        }
        // The connection is unpublished before it is destroyed at the end of the try block, so
        // stop() cannot cancel it once it is gone.
        const std::lock_guard lock(s.mutex);
        s.connection = nullptr;
        return ok && !s.stopped;
    } catch (...) {
        return false;
    }
}

BackgroundQuery::BackgroundQuery(const ConnectionParams &params, const QString &sql, const Params &values,
                                 RowSink row)
    : d(std::make_shared<State>())
{
    m_done = std::async(std::launch::async, [state = d, params, sql, values, row = std::move(row)] {
        return run(*state, params, sql, values, row);
    });
}

BackgroundQuery::~BackgroundQuery()
{
    if (m_done.valid()) {
        stop();
        m_done.wait();
    }
}

bool BackgroundQuery::wait()
{
    // get() empties the future, so a second call returns false, and the destructor then skips
    // stopping and waiting.
    return m_done.valid() && m_done.get();
}

void BackgroundQuery::stop()
{
    const std::lock_guard lock(d->mutex);
    d->stopped = true;
    if (d->connection)
        d->connection->cancelOperation();
}

} // namespace fb
