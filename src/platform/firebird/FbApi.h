#pragma once

// What the access layer's sources share about the Firebird client: the
// master interface, status objects, and turning client errors into
// EngineError. Not for use outside this folder.

#include "platform/firebird/EngineError.h"

#include <firebird/Interface.h>

#include <utility>

namespace fb::api {

Firebird::IMaster *master();
void utf8FileNames(); // see FbApi.cpp
Firebird::IUtil *util();

// The first code of the status vector and the whole formatted text.
EngineError engineError(Firebird::IStatus *status);

// Runs f, turning the client's exceptions into EngineError.
template<class F>
decltype(auto) guarded(F &&f)
{
    try {
        return std::forward<F>(f)();
    } catch (const Firebird::FbException &e) {
        throw engineError(e.getStatus());
    }
}

// A status object with its throwing wrapper.
class Status
{
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *get() { return &m_wrapper; }

private:
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Owns one reference to a reference-counted interface.
template<class T>
class Ref
{
public:
    Ref() = default;
    explicit Ref(T *p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(Ref &&o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Ref &operator=(Ref &&o) noexcept { if (this != &o) { reset(); m_p = std::exchange(o.m_p, nullptr); } return *this; }
    void reset() { if (m_p) std::exchange(m_p, nullptr)->release(); }
    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T *m_p = nullptr;
};

// Ends an object whose closing call (rollback, detach, free, close) releases
// it on success; on failure (a lost connection) releases it anyway. Never
// throws. close(object, status) makes the call.
template<class T, class Close>
void endQuietly(T *&object, Close close)
{
    if (!object)
        return;
    Firebird::IStatus *status = master()->getStatus();
    Firebird::CheckStatusWrapper wrapper(status);
    close(object, &wrapper);
    if (wrapper.getState() & Firebird::IStatus::STATE_ERRORS)
        object->release();
    status->dispose();
    object = nullptr;
}

} // namespace fb::api
