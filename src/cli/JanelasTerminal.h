#pragma once

#include "platform/ui/Ports.h"

#include <QTextStream>

// On the command line a check cannot open the window that fixes what it
// found: it says which menu entry of the desktop module does, and the whole
// command that does it from a terminal.
class JanelasTerminal : public ui::WindowPort
{
public:
    // `bimestre`: of the run, for the command that lists everything that
    // stops it (0: the command does not generate).
    explicit JanelasTerminal(QTextStream &out, int bimestre = 0) : m_out(out), m_bimestre(bimestre) {}
    void openModal(ui::FixWindow janela) override;
    // With the year and the first ficha or code found: the command for it.
    void openModalAt(ui::FixWindow janela, const ui::FixPlace &lugar) override;

private:
    QTextStream &m_out;
    int m_bimestre;
};
