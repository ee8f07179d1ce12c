#include "platform/ui/ConsoleMessages.h"

#include "platform/os/StopSignals.h"

namespace ui {

namespace {

QString lines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString buttonName(Button b)
{
    switch (b) {
    case Button::Ok: return QStringLiteral("OK");
    case Button::Yes: return QStringLiteral("Sim");
    case Button::No: return QStringLiteral("Não");
    case Button::Cancel: return QStringLiteral("Cancelar");
    }
    return {};
}

} // namespace

ConsoleMessages::ConsoleMessages(std::optional<bool> presetAnswer, std::FILE *out)
    : m_preset(presetAnswer), m_out(out)
{
}

Button ConsoleMessages::show(const MessageBox &box)
{
    Button answer = box.defaultButton;
    const bool question = box.buttons.contains(Button::Yes) && box.buttons.contains(Button::No);
    if (question && m_preset)
        answer = *m_preset ? Button::Yes : Button::No;
    // Once a stop was asked, what fails is what the stop broke (a cancelled
    // statement, a refused connection): no box would say anything true.
    if (os::stopRequested() != 0)
        return question ? Button::No : answer;

    QString out = box.caption + QLatin1Char('\n') + lines(box.text) + QLatin1Char('\n');
    if (box.buttons.size() > 1)
        out += QLatin1String("> ") + buttonName(answer) + QLatin1Char('\n');
    std::fputs(out.toUtf8().constData(), m_out);
    std::fflush(m_out);
    return answer;
}

} // namespace ui
