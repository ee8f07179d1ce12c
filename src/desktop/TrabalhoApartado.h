#pragma once

#include <QEventLoop>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace desktop {

// Runs `trabalho` on a thread of its own while the calling (windows')
// thread processes its events with `flags`, until it ends; returns what it
// threw (null when nothing).
std::exception_ptr executarEmOutraThread(const std::function<void()> &trabalho,
                                         QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Long work of a window (a generation run, a load, a save) on a thread of
// its own, which the user may cancel: the windows keep painting and can be
// moved meanwhile. The user's keys and clicks reach only the windows the
// work opens (questions, fix windows, previews) and the widgets marked as
// usable during it (liberarDuranteTrabalho: the "Cancelar" buttons); Esc
// cancels (os::requestCancel, which also stops the running statement), and
// so does a click on a marked button that cancels. A close of `janela` by
// the user asks `perguntaAoFechar` and, when confirmed, cancels and closes
// the window once the work has ended; other closes of the windows open
// before the work wait for its end. The work's exception reaches the
// caller; after the user's cancel, it is ui::Cancelled. Called on the
// windows' thread.
void executarApartado(QWidget *janela, const QString &perguntaAoFechar, const std::function<void()> &trabalho);

// "Tempo decorrido: HH:mm:ss", what the windows show of work running apart.
QString tempoDecorrido(qint64 ms);

// Whether work runs apart now.
bool trabalhoEmAndamento();

// The user's keys and clicks reach `widget` (and its children) while work
// runs apart.
void liberarDuranteTrabalho(QWidget *widget);

} // namespace desktop
