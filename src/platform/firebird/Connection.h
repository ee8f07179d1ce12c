#pragma once

#include "platform/firebird/ResultSet.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace fb {

class Statement;

// What a connection needs to open a database. Mirrors the suite's
// connection table: location, credentials, dialect, character set,
// read-committed isolation with or without waiting on locks.
struct ConnectionParams
{
    QString database;      // "host:path" goes through a server; a plain path opens embedded
    QString user;
    QString password;
    QString role;
    int dialect = 3;
    QString charset;       // empty: no character set (raw bytes, read as Windows-1252)
    QString clientLibrary; // the suite's client library name; see clientLibraryPath()
    bool waitOnLocks = true;
    // False switches the database to asynchronous writes when it opens (an
    // owner's setting, kept in the file): for throw-away sample databases.
    bool forcedWrites = true;
};

// Named parameters of a statement (":DATAINI"), by upper-case name.
// Values: QString, qint64/int, double, QDate, QDateTime, fb::Decimal,
// QByteArray; an invalid QVariant binds NULL.
using Params = QVariantMap;

// One statement run, as the trace hears it.
struct TracedStatement
{
    const void *connection; // Connection::impl()
    QString database;       // the connection's location (never its credentials)
    QString sql;            // as the caller wrote it
    Params params;          // the bound values
    QStringList paramNames; // their names in the order the text uses them
    qint64 rows = 0;        // fetched (a SELECT) or affected
    qint64 nsecs = 0;       // execution and fetch
    QString error;          // the failure's text; empty when it succeeded
};

// Every statement run, with its parameter values, row count and time, after
// it succeeded or failed: for measurements (the generation benchmark) and
// for support (a file trace of a run). Process-wide; an empty function
// turns it off. Statements of connections used on different threads are
// heard one at a time (the function must not set the trace itself).
using StatementTrace = std::function<void(const TracedStatement &statement)>;
void setStatementTrace(StatementTrace trace);

// Loads the client now and makes it install the SIGINT/SIGTERM handlers it
// puts in place at its first attach; a program that handles those signals
// itself calls this first, with them blocked, and installs its handlers
// after (so that a stop during any later attach is the program's).
void initializeClient();

// Whether the embedded engine of this process keeps a page cache for each
// connection (the program's own configuration), so that other processes
// can open a database this one has open. False when it runs with another
// configuration, such as the system's: one cache for the process, and each
// database held by the first process that opens it. Loads the client.
bool embeddedSharesDatabases();

// For a stop asked by a signal, from any thread: the statement running on
// every connection of the process fails as cancelled, and so does every
// later connect and statement.
void cancelAll();
bool cancelledAll();

// A save waits for a table that another transaction (a generation, here or
// on another workstation) holds reserved, or for a row another save holds,
// one second at a time. With a notice set, the notice hears each second
// waited and the wait goes on while it returns true and no stop was asked;
// with none, the lock time-out is the statement's error.
enum class LockWait { TableReserved, RowLocked, WritersActive };
using LockWaitNotice = std::function<bool(LockWait kind)>;
void setLockWaitNotice(LockWaitNotice notice);

// The file that stands in for the suite's Windows client library names.
QString clientLibraryPath(const QString &windowsName);

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open(const ConnectionParams &params); // throws EngineError

    // Like the suite's connection component: a handler that sets the
    // parameters just before every connect (it may throw to refuse);
    // a statement on a closed connection that has one connects it first.
    void setBeforeConnect(std::function<void(ConnectionParams &)> handler);
    void connect(); // runs the handler, then open()
    void ensureOpen(); // connect() when closed
    void close();                              // never throws; rolls back an open transaction
    bool isOpen() const;
    const ConnectionParams &params() const;
    // The one call meant for another thread than the one using the
    // connection: the statement it runs stops and fails ("operation was
    // cancelled"); nothing happens when none runs.
    void cancelOperation();

    // Explicit transaction. Statements run outside one get their own
    // read-committed transaction, committed when they succeed.
    void startTransaction(); // UsageError "A transaction is already active"
    void commit();
    void rollback();
    bool inTransaction() const;
    // A read-only, read-committed transaction that reserves `tables` for
    // protected read: until it ends, a transaction of any attachment that
    // writes one of them waits, and one that was writing when it started
    // makes it wait (see setLockWaitNotice).
    void startProtectedRead(const QStringList &tables);

    // Prepared once, executed many times with new parameter values.
    std::unique_ptr<Statement> prepare(const QString &sql);

    // Prepare, bind and run in one call.
    ResultSet query(const QString &sql, const Params &params = {});
    qint64 execute(const QString &sql, const Params &params = {}); // affected rows

    // Runs text as is, with no parameter parsing: DDL and procedure bodies,
    // whose ":variable" references belong to the procedure.
    void executeImmediate(const QString &sql);

    // Creates a new database file (embedded or through a server) and leaves
    // this connection open on it.
    void createDatabase(const ConnectionParams &params, int pageSize = 8192);

    struct Impl;
    Impl *impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// Takes one row as it is fetched (it may move the values out); `columns`
// carries the result's columns and no rows.
using RowSink = std::function<void(const ResultSet &columns, QList<QVariant> &row)>;

class Statement
{
public:
    ~Statement();
    void setParam(const QString &name, const QVariant &value); // UsageError for an unknown name
    void setParams(const Params &params);
    QStringList paramNames() const;
    ResultSet open();     // rows of a SELECT (or EXECUTE PROCEDURE returning values)
    qint64 execute();     // affected rows
    // The rows of a SELECT handed to `row` one at a time, so that a large
    // result is never whole in memory; returns how many there were.
    qint64 each(const RowSink &row);

private:
    friend class Connection;
    struct Impl;
    explicit Statement(std::unique_ptr<Impl> impl);
    ResultSet run(qint64 *affected, const RowSink *sink = nullptr);
    ResultSet runOnce(qint64 *affected, const RowSink *sink);
    std::unique_ptr<Impl> d;
};

} // namespace fb
