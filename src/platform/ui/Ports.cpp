/*
 * Holds the program-wide ports and the helpers that reach them. The message helpers build a
 * MessageBox and pass it to the one virtual show. The file helpers go through the installed
 * FilePort and treat its absence as a cancel. The ports live in one function-local static, so the
 * terminal defaults exist before any entry installs its own.
 */
#include "platform/ui/Ports.h"

#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/NoWait.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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
    // Only Yes is true; No, Cancel, or a port that answers with a default of No, all read as
    // false.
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
    // Copies the pointers only; the objects they point to must outlive every later call to
    // ports().
    current() = p;
}

QString extensionOf(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    // For "Texto|*.txt;*.csv" the trimmed second part "*.txt;*.csv" is cut at the first semicolon
    // or space to "*.txt", giving "txt"; with no bar the part is empty, and so is the result.
    const QString first = parts.value(1).trimmed().section(QRegularExpression(QStringLiteral("[; ]")), 0, 0);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = first.mid(2);
    return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

QString saveFileName(const QString &title, const QString &filter, const QString &suggested)
{
    FilePort *files = ports().files;
    QString name = files ? files->saveFileName(title, filter, suggested) : QString();
    if (name.isEmpty())
        return name;
    // A name typed without an extension gets the filter's.
    if (const QString extension = extensionOf(filter); !extension.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + extension;
    if (QFileInfo::exists(name)) {
        MessagePort *messages = ports().messages;
        const QString question = QStringLiteral("O arquivo \"") + QDir::toNativeSeparators(name)
                                 + QStringLiteral("\" já existe.\rDeseja substituí-lo?");
        // With no message port an existing file is never replaced: the choice becomes a cancel.
        if (!messages || !messages->askYesNo(question, QStringLiteral("Confirmar"), Button::No))
            return {};
    }
    return name;
}

QString openFileName(const QString &title, const QString &filter)
{
    FilePort *files = ports().files;
    return files ? files->openFileName(title, filter) : QString();
}

QString savedFileText(const QString &path)
{
    return QStringLiteral("Arquivo salvo em \"") + QDir::toNativeSeparators(path) + QStringLiteral("\".");
}

} // namespace ui
