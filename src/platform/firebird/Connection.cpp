/*
 * Wraps the Firebird client's object interface. A Connection owns an Impl that holds the
 * attachment, the explicit transaction and the transaction parameter blocks built at attach. Each
 * Statement::Impl registers in its connection's set, so a close can drop every prepared handle. A
 * process-wide set of live Impls, guarded by one mutex, lets cancelAll() and the user's cancel
 * reach every attachment from another thread. Statements run in the explicit transaction or in one
 * of their own. They prepare again after a reattach, retry after one-second lock time-outs while a
 * notice allows, and report to an optional trace.
 */
#include "platform/firebird/Connection.h"

#include "platform/firebird/EngineError.h"
#include "platform/firebird/EngineRoot.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/Messages.h"
#include "platform/firebird/NamedParams.h"
#include "platform/os/Cancellation.h"
#include "platform/os/StopSignals.h"

#include <QElapsedTimer>
#include <atomic>
#include <mutex>
#include <set>

using namespace Firebird;

namespace fb {

QString clientLibraryPath(const QString &windowsName)
{
    // The suite names its Windows client library: "gds32.DLL" (the
    // InterBase-compatible name, default of the year connections),
    // "fbclient.dll" / "FBCLIENT.DLL" (Firebird's own, default of the probe
    // and the reference connection) or whatever the DLL key says. All of them
    // are the Firebird client, and this program links the Firebird client
    // directly, so every name maps onto the one library it links.
    Q_UNUSED(windowsName);
    return QStringLiteral("libfbclient.so.2");
}

namespace {

const QString closedMessage = QStringLiteral("The connection is closed");

// The process's connections, for cancelAll() from another thread.
std::mutex &openMutex()
{
    static std::mutex m;
    return m;
}

std::set<Connection::Impl *> &openConnections()
{
    static std::set<Connection::Impl *> s;
    return s;
}

// Only cancelAll() sets this, and nothing in this file clears it, so after a stop signal every
// later operation fails as cancelled.
std::atomic<bool> g_cancelled = false;

EngineError cancelledError()
{
    return EngineError(isc_cancelled, QStringLiteral("operation was cancelled"), {isc_cancelled});
}

// A stop signal's cancelAll() for good, or the user's cancel of the work
// in progress until it ends.
bool cancelled()
{
    return g_cancelled || os::userCancelRequested();
}

void throwIfCancelled()
{
    if (cancelled())
        throw cancelledError();
}

std::mutex &noticeMutex()
{
    static std::mutex m;
    return m;
}

LockWaitNotice &lockWaitNotice()
{
    static LockWaitNotice notice;
    return notice;
}

// True to wait another second for the lock of `e`.
bool waitAgain(const EngineError &e, LockWait kind)
{
    // Only lock time-outs are retried, and only while nothing is cancelled and a notice is set and
    // agrees. The notice is copied under its mutex and called outside it, so a slow notice does
    // not block setLockWaitNotice.
    if (!e.has(isc_lock_timeout) || cancelled())
        return false;
    LockWaitNotice notice;
    {
        const std::lock_guard lock(noticeMutex());
        notice = lockWaitNotice();
    }
    return notice && notice(kind) && !cancelled();
}

LockWait kindOf(const EngineError &e)
{
    // A write to a table that another transaction reserved for protected
    // read (a run) times out with a free text and no code of its own.
    const bool reservada = e.has(isc_relation_lock)
                           || (e.has(isc_random) && e.message().contains(QLatin1String("Acquire lock for relation")));
    // Any other lock time-out is taken as a locked row.
    return reservada ? LockWait::TableReserved : LockWait::RowLocked;
}

// Owns a parameter-block builder.
struct Xpb
{
    // Disposes the builder on scope exit, also when an insert throws through the
    // ThrowStatusWrapper. bytes() copies the buffer, so its result outlives the builder.
    Xpb(ThrowStatusWrapper *st, unsigned kind) : b(api::util()->getXpbBuilder(st, kind, nullptr, 0)) {}
    ~Xpb() { b->dispose(); }
    Xpb(const Xpb &) = delete;
    Xpb &operator=(const Xpb &) = delete;
    QByteArray bytes(ThrowStatusWrapper *st) const
    {
        return QByteArray(reinterpret_cast<const char *>(b->getBuffer(st)), int(b->getBufferLength(st)));
    }
    IXpbBuilder *b;
};

const unsigned char *data(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

} // namespace

struct Connection::Impl
{
    ConnectionParams params;
    std::function<void(ConnectionParams &)> beforeConnect;
    api::Status status;
    IAttachment *attachment = nullptr;
    ITransaction *transaction = nullptr; // the explicit one
    QByteArray tpb;
    QByteArray tpbReadOnly; // for preparing: costs the engine no commit record
    unsigned charset = 0;
    quint64 generation = 0; // counts attachments, so statements know when to prepare again
    std::set<Statement::Impl *> statements;

    // Registered for its whole life, so cancelOperations may meet an Impl whose attachment is
    // still null; it skips those.
    Impl()
    {
        const std::lock_guard lock(openMutex());
        openConnections().insert(this);
    }
    ~Impl()
    {
        const std::lock_guard lock(openMutex());
        openConnections().erase(this);
    }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    ThrowStatusWrapper *st() { return status.get(); }

    void attach(const ConnectionParams &p, bool create, int pageSize);
    void close() noexcept;

    void open(const ConnectionParams &p, bool create = false, int pageSize = 0)
    {
        // Any earlier attachment is closed first, so reopening drops prepared handles and rolls
        // back an explicit transaction.
        close();
        params = p;
        // The client puts its own SIGINT/SIGTERM handlers in place at its
        // first connection: the program's come back after it.
        struct Handlers
        {
            ~Handlers() { os::reinstallStopHandlers(); }
        } handlers;
        // The Handlers destructor runs whether attach returns or throws, so the program's stop
        // handlers are back either way.
        api::guarded([&] { attach(p, create, pageSize); });
    }

    void connect()
    {
        // beforeConnect edits a copy, and open() then stores the edited copy as params. If
        // beforeConnect throws, it does so before open(), so nothing is closed or changed.
        ConnectionParams p = params;
        if (beforeConnect)
            beforeConnect(p); // may refuse by throwing: the connection stays closed
        open(p);
    }

    void ensureOpen()
    {
        if (attachment)
            return;
        // With no beforeConnect handler, a closed connection is a usage error. With one, the
        // connection reopens on demand from the last params.
        if (!beforeConnect)
            throw UsageError(closedMessage);
        connect();
    }

    ITransaction *begin(bool readOnly = false)
    {
        // Checked first, so no new transaction starts after a cancel.
        throwIfCancelled();
        const QByteArray &p = readOnly ? tpbReadOnly : tpb;
        return attachment->startTransaction(st(), unsigned(p.size()), data(p));
    }

    // Runs f(transaction) in the explicit transaction, or in one of its own
    // committed when f succeeds and rolled back when it throws.
    template<class F>
    auto withTransaction(F f, bool readOnly = false)
    {
        // With an explicit transaction, f runs in it and nothing is committed here; the caller's
        // commit() or rollback() decides.
        if (transaction)
            return f(transaction);
        ITransaction *own = begin(readOnly);
        try {
            auto result = f(own);
            own->commit(st());
            return result;
        } catch (...) {
            // The rollback reports through a CheckStatusWrapper, which records errors rather than
            // throwing, so f's exception is the one rethrown.
            api::endQuietly(own, [](ITransaction *t, CheckStatusWrapper *s) { t->rollback(s); });
            throw;
        }
    }

    QByteArray encode(const QString &text) const { return api::encodeText(text, charset); }
};

struct Statement::Impl
{
    Connection::Impl *conn;
    QString callerText; // as the caller wrote it
    ParsedSql parsed;
    QHash<QString, QVariant> values;
    IStatement *handle = nullptr;
    quint64 generation = 0;
    unsigned type = 0;
    api::Ref<IMessageMetadata> input;
    api::Ref<IMessageMetadata> outputMeta;
    api::OutputLayout output;

    Impl(Connection::Impl *c, const QString &sql) : conn(c), callerText(sql), parsed(parseNamedParams(sql))
    {
        // Named parameters are parsed once, at construction. Registering here lets close() and the
        // connection's destructor reach the statement.
        conn->statements.insert(this);
    }
    ~Impl()
    {
        drop();
        // conn is null when the Connection was destroyed first, because its destructor clears it.
        if (conn)
            conn->statements.erase(this);
    }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    void drop() noexcept
    {
        input.reset();
        outputMeta.reset();
        api::endQuietly(handle, [](IStatement *s, CheckStatusWrapper *w) { s->free(w); });
    }

    void prepare(ITransaction *tra);
    ResultSet run(ITransaction *tra, qint64 *affected, const RowSink *sink);
};

void Connection::Impl::attach(const ConnectionParams &p, bool create, int pageSize)
{
    ThrowStatusWrapper *s = st();
    Xpb dpb(s, IXpbBuilder::DPB);
    // Empty user, password, role and charset are left out of the block.
    if (!p.user.isEmpty())
        dpb.b->insertString(s, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty())
        dpb.b->insertString(s, isc_dpb_password, p.password.toUtf8().constData());
    if (!p.role.isEmpty())
        dpb.b->insertString(s, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    dpb.b->insertInt(s, isc_dpb_sql_dialect, p.dialect);
    // The location below is UTF-8 whatever the locale: without this tag the
    // client reads it in the locale's character set, and a folder with
    // accents fails to open under LANG=C.
    dpb.b->insertTag(s, isc_dpb_utf8_filename);
    if (!p.charset.isEmpty())
        dpb.b->insertString(s, isc_dpb_lc_ctype, p.charset.toUtf8().constData());
    if (!p.forcedWrites)
        dpb.b->insertInt(s, isc_dpb_force_write, 0);
    // Only a new database gets the page size, dialect and default charset.
    if (create) {
        dpb.b->insertInt(s, isc_dpb_page_size, pageSize);
        dpb.b->insertInt(s, isc_dpb_set_db_sql_dialect, p.dialect);
        if (!p.charset.isEmpty())
            dpb.b->insertString(s, isc_dpb_set_db_charset, p.charset.toUtf8().constData());
    }
    const QByteArray dpbBytes = dpb.bytes(s);

    // Both blocks are read committed with record versions. waitOnLocks chooses between waiting and
    // failing at once.
    auto makeTpb = [&](unsigned char access) {
        Xpb b(s, IXpbBuilder::TPB);
        for (int tag : {int(access), isc_tpb_read_committed, isc_tpb_rec_version})
            b.b->insertTag(s, static_cast<unsigned char>(tag));
        b.b->insertTag(s, p.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait);
        // Waits a second at a time, so that a wait can be told and stopped.
        if (p.waitOnLocks)
            b.b->insertInt(s, isc_tpb_lock_timeout, 1);
        return b.bytes(s);
    };
    tpb = makeTpb(isc_tpb_write);
    tpbReadOnly = makeTpb(isc_tpb_read);

    // The dispatcher picks the provider: "host:path" goes to the remote
    // one, a plain path to the embedded engine.
    api::Ref<IProvider> provider(api::master()->getDispatcher());
    const QByteArray location = p.database.toUtf8();
    throwIfCancelled();
    api::utf8FileNames();
    IAttachment *opened = create ? provider->createDatabase(s, location.constData(), unsigned(dpbBytes.size()), data(dpbBytes))
                        : provider->attachDatabase(s, location.constData(), unsigned(dpbBytes.size()), data(dpbBytes));
    {
        // Set under openMutex so cancelOperations never reads it while it changes.
        const std::lock_guard lock(openMutex());
        attachment = opened;
    }
    // A cancel made during the attach could not reach this attachment, which was not yet
    // published. It is checked here, and the new attachment is closed.
    if (cancelled()) {
        close();
        throw cancelledError();
    }
    charset = api::charsetId(p.charset);
    // Rises on each successful attach, so every statement prepared on an earlier attachment
    // prepares again.
    ++generation;
}

void Connection::Impl::close() noexcept
{
    // Statement handles go before the attachment does. The detach happens under openMutex so a
    // concurrent cancel does not use an attachment while it detaches. Failures are ignored, as
    // noexcept requires.
    for (Statement::Impl *s : statements)
        s->drop();
    api::endQuietly(transaction, [](ITransaction *t, CheckStatusWrapper *s) { t->rollback(s); });
    const std::lock_guard lock(openMutex());
    api::endQuietly(attachment, [](IAttachment *a, CheckStatusWrapper *s) { a->detach(s); });
}

void initializeClient()
{
    // The client puts its handlers in place at its first attach, whatever
    // its outcome: an attach that the remote provider alone refuses at once
    // (no name, no network, no engine loaded).
    const api::Ref<IProvider> provider(api::master()->getDispatcher());
    IStatus *status = api::master()->getStatus();
    ThrowStatusWrapper wrapper(status);
    try {
        const Xpb dpb(&wrapper, IXpbBuilder::DPB);
        // With only the remote provider and an empty name, the attach is refused at once. An
        // attach that succeeds anyway is detached straight away.
        dpb.b->insertString(&wrapper, isc_dpb_config, "Providers = Remote");
        const QByteArray bytes = dpb.bytes(&wrapper);
        if (IAttachment *a = provider->attachDatabase(&wrapper, "", unsigned(bytes.size()), data(bytes))) {
            CheckStatusWrapper quiet(api::master()->getStatus());
            a->detach(&quiet);
            quiet.dispose();
        }
    } catch (const FbException &) {
        // Refused, as expected.
    }
    // Disposed whether or not the attach threw.
    status->dispose();
}

bool embeddedSharesDatabases()
{
    api::master();
    return !api::ownEngineRoot().isEmpty();
}

namespace {

// The statement running on every connection of the process fails as
// cancelled.
void cancelOperations()
{
    const std::lock_guard lock(openMutex());
    // Each cancel reports to its own status, which records rather than throws, so a connection
    // with nothing running does not stop the loop.
    for (Connection::Impl *c : openConnections()) {
        if (!c->attachment)
            continue;
        IStatus *status = api::master()->getStatus();
        CheckStatusWrapper wrapper(status);
        c->attachment->cancelOperation(&wrapper, fb_cancel_raise);
        status->dispose();
    }
}

// The user's cancel stops the statements as a stop signal does.
[[maybe_unused]] const bool g_cancelActionAdded = (os::addCancelAction(cancelOperations), true);

} // namespace

void cancelAll()
{
    // The flag is set before the cancels, so a connection attaching during the loop still fails in
    // attach's own check.
    g_cancelled = true;
    cancelOperations();
}

bool cancelledAll()
{
    return g_cancelled;
}

void setLockWaitNotice(LockWaitNotice notice)
{
    const std::lock_guard lock(noticeMutex());
    lockWaitNotice() = std::move(notice);
}

Connection::Connection() : d(std::make_unique<Impl>())
{
}

Connection::~Connection()
{
    // close() drops every statement handle first. Each statement's conn is then cleared, so a
    // Statement that outlives its Connection throws a UsageError instead of reaching a freed Impl.
    close();
    for (Statement::Impl *s : d->statements)
        s->conn = nullptr;
}

void Connection::open(const ConnectionParams &params)
{
    d->open(params);
}

void Connection::setBeforeConnect(std::function<void(ConnectionParams &)> handler)
{
    d->beforeConnect = std::move(handler);
}

void Connection::connect()
{
    d->connect();
}

void Connection::ensureOpen()
{
    d->ensureOpen();
}

void Connection::close()
{
    d->close();
}

bool Connection::isOpen() const
{
    return d->attachment != nullptr;
}

void Connection::cancelOperation()
{
    if (!d->attachment)
        return;
    IStatus *status = api::master()->getStatus();
    CheckStatusWrapper wrapper(status);
    d->attachment->cancelOperation(&wrapper, fb_cancel_raise); // "nothing to cancel" is no error here
    status->dispose();
}

const ConnectionParams &Connection::params() const
{
    return d->params;
}

void Connection::startTransaction()
{
    // Opens on demand. The transaction lasts until commit() or rollback(), and every statement
    // meanwhile runs in it.
    ensureOpen();
    if (d->transaction)
        throw UsageError(QStringLiteral("A transaction is already active"));
    d->transaction = api::guarded([&] { return d->begin(); });
}

// Reserves each named table for protected read in a read-only transaction, with the names encoded
// in the connection's charset. The start waits one second at a time and repeats while waitAgain,
// told WritersActive, allows.
void Connection::startProtectedRead(const QStringList &tables)
{
    ensureOpen();
    if (d->transaction)
        throw UsageError(QStringLiteral("A transaction is already active"));
    const QByteArray tpb = api::guarded([&] {
        ThrowStatusWrapper *s = d->st();
        Xpb b(s, IXpbBuilder::TPB);
        for (int tag : {isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
            b.b->insertTag(s, static_cast<unsigned char>(tag));
        b.b->insertInt(s, isc_tpb_lock_timeout, 1);
        for (const QString &table : tables) {
            b.b->insertString(s, isc_tpb_lock_read, d->encode(table).constData());
            b.b->insertTag(s, isc_tpb_protected);
        }
        return b.bytes(s);
    });
    for (;;) {
        throwIfCancelled();
        try {
            d->transaction = api::guarded(
                [&] { return d->attachment->startTransaction(d->st(), unsigned(tpb.size()), data(tpb)); });
            return;
        } catch (const EngineError &e) {
            if (!waitAgain(e, LockWait::WritersActive))
                throw;
        }
    }
}

void Connection::commit()
{
    if (!d->transaction)
        throw UsageError(QStringLiteral("No transaction is active"));
    api::guarded([&] { d->transaction->commit(d->st()); });
    // Cleared only after the commit succeeds, so a failed commit leaves the transaction active for
    // a rollback.
    d->transaction = nullptr;
}

void Connection::rollback()
{
    if (!d->transaction)
        throw UsageError(QStringLiteral("No transaction is active"));
    try {
        api::guarded([&] { d->transaction->rollback(d->st()); });
        d->transaction = nullptr;
    } catch (...) {
        // the transaction is gone with the connection; do not keep it "active"
        std::exchange(d->transaction, nullptr)->release();
        throw;
    }
}

bool Connection::inTransaction() const
{
    return d->transaction != nullptr;
}

namespace {

StatementTrace &statementTrace()
{
    static StatementTrace trace;
    return trace;
}

// Connections may run on different threads: the trace hears them one at a
// time.
std::mutex &traceMutex()
{
    static std::mutex m;
    return m;
}

bool tracing()
{
    // Read under the same mutex that setStatementTrace and trace take.
    const std::lock_guard lock(traceMutex());
    return bool(statementTrace());
}

void trace(const TracedStatement &statement)
{
    const std::lock_guard lock(traceMutex());
    if (statementTrace())
        statementTrace()(statement);
}

QString errorText(const std::exception &e)
{
    const auto *engine = dynamic_cast<const EngineError *>(&e);
    // Engine errors give their own message; other exceptions give what() in the local encoding.
    return engine ? engine->message() : QString::fromLocal8Bit(e.what());
}

// A statement that failed before it ran (prepare): still traced.
void traceFailure(Connection::Impl *c, const QString &sql, const std::exception &e)
{
    if (tracing())
        trace({c, c->params.database, sql, {}, {}, 0, 0, errorText(e)});
}

} // namespace

std::unique_ptr<Statement> Connection::prepare(const QString &sql)
{
    // Prepares at once in a read-only transaction of its own, or in the explicit one, so errors
    // show here and still reach the trace. The handle is reused later while the connection keeps
    // its generation.
    ensureOpen();
    auto impl = std::make_unique<Statement::Impl>(d.get(), sql);
    Statement::Impl *s = impl.get();
    try {
        api::guarded([&] { return d->withTransaction([&](ITransaction *tra) { s->prepare(tra); return 0; }, true); });
    } catch (const std::exception &e) {
        traceFailure(d.get(), sql, e);
        throw;
    }
    return std::unique_ptr<Statement>(new Statement(std::move(impl)));
}

// One-shot statements are prepared in the transaction that runs them.
ResultSet Connection::query(const QString &sql, const Params &params)
{
    // No ensureOpen here: runOnce opens the connection on demand. The temporary statement frees
    // its handle on return.
    Statement s(std::make_unique<Statement::Impl>(d.get(), sql));
    s.setParams(params);
    return s.open();
}

qint64 Connection::execute(const QString &sql, const Params &params)
{
    Statement s(std::make_unique<Statement::Impl>(d.get(), sql));
    s.setParams(params);
    return s.execute();
}

void Connection::executeImmediate(const QString &sql)
{
    // No prepared handle and no parameters: the text goes to the engine in one call, in the
    // explicit transaction or in a committed one of its own.
    ensureOpen();
    const QByteArray text = d->encode(sql);
    api::guarded([&] {
        return d->withTransaction([&](ITransaction *tra) {
            d->attachment->execute(d->st(), tra, 0, text.constData(), unsigned(d->params.dialect),
                                   nullptr, nullptr, nullptr, nullptr);
            return 0;
        });
    });
}

void Connection::createDatabase(const ConnectionParams &params, int pageSize)
{
    d->open(params, true, pageSize);
}

// Statement

void Statement::Impl::prepare(ITransaction *tra)
{
    // A handle is reused only when it was prepared on the current attachment.
    if (handle && generation == conn->generation)
        return;
    drop();
    ThrowStatusWrapper *st = conn->st();
    const QByteArray text = conn->encode(parsed.sql);
    handle = conn->attachment->prepare(st, tra, 0, text.constData(), unsigned(conn->params.dialect),
                                       IStatement::PREPARE_PREFETCH_METADATA);
    generation = conn->generation;
    type = handle->getType(st);
    input = api::Ref<IMessageMetadata>(handle->getInputMetadata(st));
    outputMeta = api::Ref<IMessageMetadata>(handle->getOutputMetadata(st));
    output.describe(outputMeta.get(), st);
    // A count that differs from the named parameters is taken as a positional marker. The handle
    // is dropped before the statement is refused.
    if (input->getCount(st) != unsigned(parsed.order.size())) {
        drop();
        throw UsageError(QStringLiteral("Use named parameters (:NAME) only, not \"?\": ") + parsed.sql);
    }
}

ResultSet Statement::Impl::run(ITransaction *tra, qint64 *affected, const RowSink *sink)
{
    prepare(tra);
    QList<QVariant> args;
    // Arguments follow the order of parsed.order. A name with no value throws before anything
    // runs.
    for (const QString &name : std::as_const(parsed.order)) {
        const auto it = values.constFind(name);
        if (it == values.constEnd())
            throw UsageError(QStringLiteral("Parameter :") + name + QStringLiteral(" has no value"));
        args << *it;
    }
    ThrowStatusWrapper *st = conn->st();
    IAttachment *att = conn->attachment;
    api::InputMessage in;
    if (!args.isEmpty())
        in = api::buildInput(input.get(), args, conn->charset, att, tra, st);
    void *inBuffer = args.isEmpty() ? nullptr : in.buffer.data();

    ResultSet result;
    result.columns = output.columns;
    // One buffer serves every fetched row. read() turns each row into a list before the next fetch
    // overwrites the buffer.
    QByteArray message(int(output.length), '\0');
    auto *buffer = reinterpret_cast<unsigned char *>(message.data());
    // Selects go through a cursor. With a sink, each row is handed over and result.rows stays
    // empty, and affected counts the fetched rows.
    if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
        IResultSet *cursor = handle->openCursor(st, tra, in.meta.get(), inBuffer, outputMeta.get(), 0);
        qint64 fetched = 0;
        try {
            while (cursor->fetchNext(st, buffer) == IStatus::RESULT_OK) {
                ++fetched;
                if (sink) {
                    QList<QVariant> row = output.read(buffer, att, tra, st);
                    (*sink)(result, row);
                } else {
                    result.rows << output.read(buffer, att, tra, st);
                }
            }
            cursor->close(st);
        } catch (...) {
            api::endQuietly(cursor, [](IResultSet *c, CheckStatusWrapper *w) { c->close(w); });
            throw;
        }
        if (affected)
            *affected = fetched;
    } else {
        // Other statements run once. When they have output columns, their single output row is
        // read, and affected comes from the engine's count of records.
        const bool returns = !result.columns.isEmpty();
        handle->execute(st, tra, in.meta.get(), inBuffer, returns ? outputMeta.get() : nullptr,
                        returns ? buffer : nullptr);
        if (returns) {
            QList<QVariant> row = output.read(buffer, att, tra, st);
            if (sink)
                (*sink)(result, row);
            else
                result.rows << row;
        }
        if (affected)
            *affected = qint64(handle->getAffectedRecords(st));
    }
    return result;
}

Statement::Statement(std::unique_ptr<Impl> impl) : d(std::move(impl))
{
}

Statement::~Statement() = default;

void Statement::setParam(const QString &name, const QVariant &value)
{
    // Names match in upper case, so :name and :NAME are one parameter. Setting a name again
    // replaces its value.
    const QString key = name.toUpper();
    if (!d->parsed.names.contains(key))
        throw UsageError(QStringLiteral("Unknown parameter: ") + name);
    d->values.insert(key, value);
}

void Statement::setParams(const Params &params)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        setParam(it.key(), it.value());
}

QStringList Statement::paramNames() const
{
    return d->parsed.names;
}

ResultSet Statement::open()
{
    // All rows are collected into the result.
    return run(nullptr);
}

qint64 Statement::execute()
{
    qint64 affected = 0;
    run(&affected);
    return affected;
}

qint64 Statement::each(const RowSink &row)
{
    // Rows go to the sink as they are fetched. The return is how many there were.
    qint64 fetched = 0;
    run(&fetched, &row);
    return fetched;
}


void setStatementTrace(StatementTrace trace)
{
    const std::lock_guard lock(traceMutex());
    statementTrace() = std::move(trace);
}

ResultSet Statement::run(qint64 *affected, const RowSink *sink)
{
    // Each retry runs the whole statement again from the start. With a sink, rows handed over
    // before a time-out are handed over again.
    for (;;) {
        try {
            return runOnce(affected, sink);
        } catch (const EngineError &e) {
            // A lock time-out undoes the statement alone: it runs again.
            if (!waitAgain(e, kindOf(e)))
                throw;
        }
    }
}

ResultSet Statement::runOnce(qint64 *affected, const RowSink *sink)
{
    // Checked before the connection is opened on demand.
    throwIfCancelled();
    if (!d->conn)
        throw UsageError(QStringLiteral("The statement's connection no longer exists"));
    Connection::Impl *c = d->conn;
    c->ensureOpen();
    if (!tracing())
        return api::guarded(
            [&] { return c->withTransaction([&](ITransaction *tra) { return d->run(tra, affected, sink); }); });

    // The trace gets the caller's text and parameters. Rows are counted into counted even when the
    // caller asked for no count, so the trace always records elapsed time, rows and any error
    // before the exception goes on.
    TracedStatement traced{c, c->params.database, d->callerText, {}, d->parsed.names, 0, 0, {}};
    for (auto it = d->values.cbegin(); it != d->values.cend(); ++it)
        traced.params.insert(it.key(), it.value());
    qint64 counted = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        ResultSet result = api::guarded(
            [&] { return c->withTransaction([&](ITransaction *tra) { return d->run(tra, &counted, sink); }); });
        traced.nsecs = timer.nsecsElapsed();
        traced.rows = counted;
        if (affected)
            *affected = counted;
        trace(traced);
        return result;
    } catch (const std::exception &e) {
        traced.nsecs = timer.nsecsElapsed();
        traced.error = errorText(e);
        trace(traced);
        throw;
    }
}

} // namespace fb
