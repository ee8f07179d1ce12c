#include "desktop/QtWait.h"

#include "desktop/AguardeVista.h"
#include "desktop/NaThreadDasJanelas.h"
#include "desktop/TrabalhoApartado.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

namespace desktop {

QtWait::~QtWait()
{
    if (m_janela)
        qApp->removeEventFilter(this);
    delete m_janela.data();
}

TfrmAguardeVista *QtWait::janela() const
{
    return m_janela.data();
}

void QtWait::show(const QString &caption, const QString &message)
{
    naThreadDasJanelas([&] { mostrar(caption, message); });
}

void QtWait::hide()
{
    naThreadDasJanelas([&] { esconder(); });
}

namespace {

// Keeps the windows open when the work began open while it runs: a close
// asked by the system or by a stop signal is tried again after the work. A
// window the work itself opens (a question) closes as usual.
class FechamentoAdiado : public QObject
{
  public:
    FechamentoAdiado()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_abertas.append(w);
        qApp->installEventFilter(this);
    }
    ~FechamentoAdiado() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_abertas.contains(watched)) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QList<QObject *> m_abertas;
};

} // namespace

void QtWait::run(const std::function<void()> &work)
{
    // Called from work already running apart: it runs there.
    if (QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    std::exception_ptr falha;
    {
        const FechamentoAdiado adiado;
        falha = executarEmOutraThread(work, QEventLoop::ExcludeUserInputEvents);
    }
    if (falha)
        std::rethrow_exception(falha);
}

void QtWait::runCancellable(const std::function<void()> &work)
{
    if (QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    if (m_janela)
        m_janela->mostrarCancelar(true);
    const auto fim = qScopeGuard([this] {
        if (m_janela)
            m_janela->mostrarCancelar(false);
    });
    executarApartado(nullptr, QString(), work);
}

void QtWait::mostrar(const QString &caption, const QString &message)
{
    ++m_nivel;
    if (!m_janela) {
        m_janela = new TfrmAguardeVista;
        qApp->installEventFilter(this);
    }
    if (!caption.isEmpty())
        m_janela->lblCaption->setText(caption);
    if (!message.isEmpty())
        m_janela->Lmens1->setText(message);
    ajustarVisibilidade();
    if (m_janela->isVisible())
        m_janela->repaint();
}

void QtWait::esconder()
{
    if (m_nivel > 0)
        --m_nivel;
    if (m_nivel == 0 && m_janela) {
        qApp->removeEventFilter(this);
        m_porCima.clear();
        m_janela->hide();
        delete m_janela.data();
    }
}

void QtWait::ajustarVisibilidade()
{
    if (!m_janela)
        return;
    m_porCima.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    const bool esconder = !m_porCima.isEmpty();
    if (esconder && m_janela->isVisible())
        m_janela->hide();
    else if (!esconder && !m_janela->isVisible())
        m_janela->show();
}

bool QtWait::eventFilter(QObject *watched, QEvent *event)
{
    // Only top-level windows other than the waiting window matter; a modal
    // one is visible when its Show arrives and gone by its Hide.
    const QEvent::Type tipo = event->type();
    if ((tipo == QEvent::Show || tipo == QEvent::Hide) && watched != m_janela && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal()) {
            if (tipo == QEvent::Show && !m_porCima.contains(w))
                m_porCima.append(w);
            ajustarVisibilidade();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desktop
