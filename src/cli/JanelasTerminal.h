#pragma once

#include "platform/ui/Ports.h"

#include <QTextStream>

// On the command line a check cannot open the window that fixes what it
// found: it says which menu entry of the desktop module does.
class JanelasTerminal : public ui::WindowPort
{
public:
    explicit JanelasTerminal(QTextStream &out) : m_out(out) {}
    void openModal(ui::FixWindow janela) override;
    // The relationship editor's kind and year: also the command that fixes it.
    void openModalAt(ui::FixWindow janela, const ui::FixPlace &lugar) override;

private:
    QTextStream &m_out;
};
