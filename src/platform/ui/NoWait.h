#pragma once

#include "platform/ui/Ports.h"

namespace ui {

// The waiting window where there is no window: tests and the command line.
class NoWait : public WaitPort
{
public:
    void show(const QString & = {}, const QString & = {}) override {}
    void hide() override {}
};

} // namespace ui
