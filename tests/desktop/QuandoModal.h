#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `acao` as soon as a modal window of class T is the active one: a
// test drives a dialog that the code under test shows with exec().
template <class T>
void quandoModal(std::function<void(T *)> acao)
{
    // Polled from the dialog's own event loop; stops once it acted.
    auto *vigia = new QTimer(QCoreApplication::instance());
    vigia->setInterval(0);
    QObject::connect(vigia, &QTimer::timeout, vigia, [vigia, acao] {
        if (T *dialogo = qobject_cast<T *>(QApplication::activeModalWidget())) {
            vigia->stop();
            vigia->deleteLater();
            acao(dialogo);
        }
    });
    vigia->start();
}
