/*
 * Runs long work on a separate thread while the GUI thread keeps its event loop going.
 * executarApartado sets the shared in-progress flag, opens a cancellable scope and creates a
 * Guarda. The Guarda filters user input and close events application-wide while
 * executarEmOutraThread waits for the work. Once the work ends, the Guarda is dropped, and any
 * close the user confirmed is then posted. The work's exception is returned to the caller, or
 * ui::Cancelled if the user cancelled.
 */
#include "desktop/TrabalhoApartado.h"

#include "platform/os/Cancellation.h"
#include "platform/ui/Ports.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>

namespace desktop {

namespace {

// Name of the dynamic property that liberarDuranteTrabalho sets and liberado reads.
const char *const Liberado = "siopeLiberadoDuranteTrabalho";
// Set only while executarApartado runs; nested runs restore the outer value when they end.
bool g_emAndamento = false;

bool entradaDoUsuario(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool liberado(const QWidget *w)
{
    // Walks up the parents but stops at the window, so a mark on another window does not free
    // widgets inside it.
    for (; w; w = w->parentWidget()) {
        if (w->property(Liberado).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Filters the user's input while the work runs (see executarApartado).
class Guarda : public QObject
{
public:
    Guarda(QWidget *janela, QString pergunta) : m_janela(janela), m_pergunta(std::move(pergunta))
    {
        // Snapshot of the windows visible when the work starts; windows opened later are not in
        // it, so their input passes freely.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_abertas.append(w);
        // The filter sees every object's events for as long as the Guarda lives.
        qApp->installEventFilter(this);
    }
    ~Guarda() override { qApp->removeEventFilter(this); }

    bool fecharDepois() const { return m_fecharDepois; }
    void terminou() { m_terminou = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type tipo = event->type();
        // Close events are handled before the input test, since they are not user input in the
        // sense of entradaDoUsuario.
        if (tipo == QEvent::Close)
            return fechamento(watched, event);
        if (!entradaDoUsuario(tipo) || !watched->isWidgetType())
            return false; // a window's input reaches its widgets, filtered there
        const auto *w = static_cast<QWidget *>(watched);
        // A question, a fix window or a preview the work opened.
        if (!m_abertas.contains(w->window()))
            return false;
        // Esc on a window that was already open asks to cancel, and the key goes no further.
        if (tipo == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            os::requestCancel();
            return true;
        }
        // Other input to such a window is swallowed unless the widget or a parent up to its window
        // is marked.
        return !liberado(w);
    }

private:
    bool fechamento(QObject *watched, QEvent *event)
    {
        // The user's close reaches the window's QWindow as a spontaneous
        // event (its widget then hears it as the program's own).
        const bool doUsuario = m_janela && watched == m_janela->windowHandle() && event->spontaneous();
        // Closes of windows opened during the work pass through; closes of windows open before it
        // are held.
        if (!doUsuario && !m_abertas.contains(watched))
            return false;
        // Ignoring the event keeps the window open until the work has ended.
        event->ignore();
        // The question is posted instead of asked inside the close event, and m_perguntando keeps
        // a second close from asking it again.
        if (doUsuario && !m_perguntando)
            QTimer::singleShot(0, this, [this] { perguntar(); });
        return true;
    }

    void perguntar()
    {
        m_perguntando = true;
        ui::MessagePort *mensagens = ui::ports().messages;
        // With no message port the answer counts as "no" and nothing happens.
        const bool cancelar = mensagens && mensagens->askYesNo(m_pergunta, QStringLiteral("Atenção"), ui::Button::No);
        m_perguntando = false;
        if (!cancelar)
            return;
        m_fecharDepois = true;
        // When the work has already ended there is nothing to cancel; only the later close
        // remains.
        if (!m_terminou)
            os::requestCancel();
    }

    QPointer<QWidget> m_janela;
    QString m_pergunta;
    QList<QObject *> m_abertas;
    bool m_perguntando = false;
    bool m_fecharDepois = false;
    bool m_terminou = false;
};

} // namespace

std::exception_ptr executarEmOutraThread(const std::function<void()> &trabalho, QEventLoop::ProcessEventsFlags flags)
{
    std::exception_ptr falha;
    // The lambda captures `falha` by reference; this holds because the thread is joined before the
    // function returns.
    const std::unique_ptr<QThread> linha(QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
    }));
    QEventLoop laco;
    // The local loop ends when the thread finishes, and processes events with `flags` until then.
    QObject::connect(linha.get(), &QThread::finished, &laco, &QEventLoop::quit);
    linha->start();
    laco.exec(flags);
    // Joins the thread so that the unique_ptr does not delete a QThread that is still running.
    linha->wait();
    return falha;
}

void executarApartado(QWidget *janela, const QString &perguntaAoFechar, const std::function<void()> &trabalho)
{
    QPointer<QWidget> alvo = janela;
    std::exception_ptr falha;
    bool fechar = false, cancelado = false;
    // Work started in a window that other work opened (a question of a
    // run) leaves that other work in progress when it ends.
    const bool antes = std::exchange(g_emAndamento, true);
    {
        // The scope removes the filter and ends the cancellable state before the window is closed
        // or anything is thrown.
        const os::CancellableWork cancelavel;
        Guarda guarda(janela, perguntaAoFechar);
        falha = executarEmOutraThread(trabalho);
        guarda.terminou();
        fechar = guarda.fecharDepois();
        cancelado = os::userCancelRequested();
    }
    g_emAndamento = antes;
    if (fechar && alvo)
        QTimer::singleShot(0, alvo.data(), [alvo] { alvo->close(); });
    // After a user cancel, any exception from the work is reported as ui::Cancelled.
    if (falha && cancelado)
        throw ui::Cancelled();
    if (falha)
        std::rethrow_exception(falha);
}

QString tempoDecorrido(qint64 ms)
{
    // Elapsed time as a time of day, so 3725000 ms gives 01:02:05; QTime wraps around at 24 hours.
    return QStringLiteral("Tempo decorrido: ") + QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("HH:mm:ss"));
}

bool trabalhoEmAndamento()
{
    return g_emAndamento;
}

void liberarDuranteTrabalho(QWidget *widget)
{
    widget->setProperty(Liberado, true);
}

} // namespace desktop
