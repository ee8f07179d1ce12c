#include "platform/ui/Ports.h"

#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/NoWait.h"

namespace ui {

void MessagePort::inform(const QString &text, const QString &caption)
{
    show({caption, text, Icon::Information, {Button::Ok}, Button::Ok});
}

void MessagePort::warn(const QString &text, const QString &caption)
{
    show({caption, text, Icon::Warning, {Button::Ok}, Button::Ok});
}

void MessagePort::error(const QString &text, const QString &caption)
{
    show({caption, text, Icon::Error, {Button::Ok}, Button::Ok});
}

bool MessagePort::askYesNo(const QString &text, const QString &caption, Button defaultButton)
{
    return show({caption, text, Icon::Question, {Button::Yes, Button::No}, defaultButton}) == Button::Yes;
}

void endProgram(int status)
{
    throw ProgramEnd(status);
}

namespace {

// Until the entry installs its own, messages go to the terminal and the
// waiting window is not shown; there is no default for the fix windows.
Ports &current()
{
    static ConsoleMessages console;
    static NoWait noWait;
    static Ports p{&console, nullptr, &noWait};
    return p;
}

} // namespace

Ports &ports()
{
    return current();
}

void installPorts(const Ports &p)
{
    current() = p;
}

QString saveFileName(const QString &title, const QString &filter, const QString &suggested)
{
    FilePort *files = ports().files;
    return files ? files->saveFileName(title, filter, suggested) : QString();
}

QString openFileName(const QString &title, const QString &filter)
{
    FilePort *files = ports().files;
    return files ? files->openFileName(title, filter) : QString();
}

} // namespace ui
