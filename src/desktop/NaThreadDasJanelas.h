#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace desktop {

// Runs `f` on the windows' thread: at once when called there; called from
// long work running on another thread during a wait, it waits until the
// windows' thread has run it (a message, a question, a fix window or the
// waiting window itself opened by that work). Its exception reaches the
// caller.
template <class F>
std::invoke_result_t<F &> naThreadDasJanelas(F &&f)
{
    using Resultado = std::invoke_result_t<F &>;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return f();
    std::exception_ptr falha;
    std::optional<std::conditional_t<std::is_void_v<Resultado>, bool, Resultado>> resultado;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                if constexpr (std::is_void_v<Resultado>) {
                    f();
                    resultado.emplace(true);
                } else {
                    resultado.emplace(f());
                }
            } catch (...) {
                falha = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (falha)
        std::rethrow_exception(falha);
    if constexpr (!std::is_void_v<Resultado>)
        return std::move(*resultado);
}

} // namespace desktop
