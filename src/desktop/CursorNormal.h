#pragma once

#include <QApplication>

namespace desktop {

// The ordinary pointer while a box or a modal window shows during a long
// operation (a wait cursor set), and the wait cursor back afterwards.
class CursorNormal
{
public:
    CursorNormal() : m_ativo(QApplication::overrideCursor() != nullptr)
    {
        if (m_ativo)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~CursorNormal()
    {
        if (m_ativo)
            QApplication::restoreOverrideCursor();
    }
    CursorNormal(const CursorNormal &) = delete;
    CursorNormal &operator=(const CursorNormal &) = delete;

private:
    bool m_ativo;
};

} // namespace desktop
