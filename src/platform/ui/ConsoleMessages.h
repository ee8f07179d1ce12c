#pragma once

#include "platform/ui/Ports.h"

#include <cstdio>
#include <optional>

namespace ui {

// Message boxes on the terminal: caption and text are printed (each CR, LF
// or CR LF of the text is one line break), and a Yes/No question takes the
// answer given beforehand on the command line (--sim: true, --nao: false);
// with none, or for any other box, the default button is the answer.
class ConsoleMessages : public MessagePort
{
public:
    explicit ConsoleMessages(std::optional<bool> presetAnswer = std::nullopt, std::FILE *out = stderr);
    Button show(const MessageBox &box) override;

private:
    std::optional<bool> m_preset;
    std::FILE *m_out;
};

} // namespace ui
