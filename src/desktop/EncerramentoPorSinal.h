#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;
class QTimer;

namespace desktop {

// SIGINT and SIGTERM close the module as "Sair" does: open dialogs are
// closed unanswered, a running generation stops at its next row (it sees
// the same request), the child window closes without saving, then the main
// window, and the event loop ends with 128 + the signal.
class EncerramentoPorSinal : public QObject
{
public:
    explicit EncerramentoPorSinal(QWidget &principal);

private:
    void sinalRecebido();
    void tentarFechar();

    QPointer<QWidget> m_principal;
    QSocketNotifier *m_aviso = nullptr;
    QTimer *m_tentativas = nullptr;
};

} // namespace desktop
