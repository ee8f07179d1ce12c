/*
 * A frameless, always-on-top wait window with a caption, a message, an optional progress bar, and
 * an optional cancel button with an elapsed-time clock. A file-level pointer holds the most
 * recently constructed window for frmAguardeVista(), and only that window's destructor clears it.
 * Showing the window centres it, pushes a busy override cursor and processes pending events so it
 * paints. Hiding or destroying it pops that cursor once. mostrarCancelar(true) restarts the clock
 * and makes the window 130 pixels tall.
 */
#include "desktop/AguardeVista.h"

#include "desktop/TrabalhoApartado.h"
#include "platform/os/Cancellation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// If a second window is constructed, it replaces the first here, and destroying the first then
// leaves the second in place.
TfrmAguardeVista *g_aguarde = nullptr;
const QColor Fundo(192, 220, 192);
} // namespace

TfrmAguardeVista *TfrmAguardeVista::frmAguardeVista()
{
    return g_aguarde;
}

TfrmAguardeVista::TfrmAguardeVista(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    // The window appears without taking focus from the window that started the work.
    setAttribute(Qt::WA_ShowWithoutActivating);

    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    f.setBold(true);
    lblCaption->setFont(f);
    lblCaption->setAlignment(Qt::AlignCenter);

    Lmens1 = new QLabel(QStringLiteral("..."), this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setAlignment(Qt::AlignCenter);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setMaximumHeight(12);
    Progress->setTextVisible(false);
    Progress->hide();

    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancela a operação; nada é gravado (Esc)"));
    btnCancelar->setFocusPolicy(Qt::NoFocus);
    btnCancelar->hide();
    desktop::liberarDuranteTrabalho(btnCancelar);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // The click only requests cancellation; disabling the button stops repeated requests until
        // mostrarCancelar enables it again.
        os::requestCancel();
        btnCancelar->setEnabled(false);
    });

    lblTempo = new QLabel(this);
    lblTempo->setObjectName(QStringLiteral("lblTempo"));
    lblTempo->hide();
    m_relogio = new QTimer(this);
    m_relogio->setInterval(1000);
    // Refreshes the label each second from m_decorrido, which mostrarCancelar(true) restarts at
    // zero.
    connect(m_relogio, &QTimer::timeout, this,
            [this] { lblTempo->setText(desktop::tempoDecorrido(m_decorrido.elapsed())); });

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblTempo);
    rodape->addStretch();
    rodape->addWidget(btnCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 10, 4, 2);
    layout->addStretch();
    layout->addWidget(lblCaption);
    layout->addWidget(Lmens1);
    layout->addStretch();
    layout->addWidget(Progress);
    layout->addLayout(rodape);

    g_aguarde = this;
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // If the window is destroyed while still holding the cursor pushed in showEvent, that single
    // push is popped here.
    if (m_cursor)
        QApplication::restoreOverrideCursor();
    if (g_aguarde == this)
        g_aguarde = nullptr;
}

void TfrmAguardeVista::mostrarCancelar(bool mostrar)
{
    btnCancelar->setEnabled(true);
    btnCancelar->setVisible(mostrar);
    lblTempo->setVisible(mostrar);
    if (mostrar) {
        m_decorrido.start();
        lblTempo->setText(desktop::tempoDecorrido(0));
        m_relogio->start();
    } else {
        m_relogio->stop();
    }
    // The window grows by 30 pixels to make room for the footer row with the clock and the button.
    setFixedSize(400, mostrar ? 130 : 100);
}

void TfrmAguardeVista::centralizar()
{
    // screen() can be null before the window is placed, so the primary screen is used instead.
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (tela)
        move(tela->geometry().center() - rect().center());
}

void TfrmAguardeVista::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    centralizar();
    // m_cursor pairs each push with one pop: showing the window twice without a hide in between
    // pushes only once.
    if (!m_cursor) {
        // The wait shape of database work.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursor = true;
    }
    if (tag == 99) {
        // With tag 99, the bar shows only when its maximum is above 1, so a caller that leaves the
        // maximum at 0 or 1 keeps it hidden.
        Progress->setVisible(Progress->maximum() > 1);
        lblCaption->setText(QStringLiteral("Aguarde..."));
    } else {
        Progress->hide();
    }
    // Paints before the caller's long work starts.
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::hideEvent(QHideEvent *event)
{
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
    QWidget::hideEvent(event);
}

void TfrmAguardeVista::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Fundo);
    QLinearGradient brilho(0, 0, 0, height());
    brilho.setColorAt(0, QColor(255, 255, 255, 90));
    brilho.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(rect(), brilho);
    p.setPen(Fundo.darker(150));
    // The rectangle is shrunk by one pixel so the border is drawn inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The small picture at the top left: an hourglass.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 90, 40), 2));
    p.setBrush(QColor(240, 240, 220));
    // Six points forming two triangles that meet at (18,20).
    const QPolygon ampulheta({QPoint(10, 10), QPoint(26, 10), QPoint(18, 20), QPoint(26, 30), QPoint(10, 30),
                              QPoint(18, 20)});
    p.drawPolygon(ampulheta);
}
