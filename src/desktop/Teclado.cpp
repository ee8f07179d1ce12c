/*
 * Keyboard helpers for tab widgets and item views. teclasDeAbas attaches five shortcuts to a tab
 * widget, and each one steps forward or back through irParaAba. linhaAtualAoEntrar installs an
 * event filter that, on keyboard focus, makes the first row current when there is none.
 */
#include "desktop/Teclado.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

namespace desktop {

namespace {

void irParaAba(QTabWidget *abas, int passo)
{
    const int total = abas->count();
    // Starting at 1 and stopping before `total` skips the current tab; when no other tab is
    // visible and enabled, nothing changes.
    for (int i = 1; i < total; ++i) {
        // Adding `total` keeps the index non-negative when stepping back: with 4 tabs, current 0
        // and step -1, i=1 gives (0-1+4)%4 = 3.
        const int indice = (abas->currentIndex() + passo * i + total) % total;
        if (abas->isTabVisible(indice) && abas->isTabEnabled(indice)) {
            abas->setCurrentIndex(indice);
            if (QWidget *pagina = abas->currentWidget())
                pagina->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void atalho(QTabWidget *abas, const QKeySequence &teclas, int passo)
{
    auto *s = new QShortcut(teclas, abas);
    // The shortcut fires while focus is on the tab widget or anything inside it.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, abas, [abas, passo] { irParaAba(abas, passo); });
}

class LinhaAoEntrar : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // A mouse click sets its own current row, so only keyboard and other focus reasons pick
        // row 0.
        if (evento->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(evento)->reason() != Qt::MouseFocusReason) {
            auto *grade = static_cast<QAbstractItemView *>(objeto);
            if (!grade->currentIndex().isValid() && grade->model() && grade->model()->rowCount() > 0)
                grade->setCurrentIndex(grade->model()->index(0, 0));
        }
        // Returning false lets the focus event still reach the grid.
        return false;
    }
};

} // namespace

void linhaAtualAoEntrar(QAbstractItemView *grade)
{
    // The filter is parented to the grid and is deleted with it.
    grade->installEventFilter(new LinhaAoEntrar(grade));
}

void teclasDeAbas(QTabWidget *abas)
{
    atalho(abas, QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    atalho(abas, QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    atalho(abas, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    atalho(abas, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    atalho(abas, QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

} // namespace desktop
