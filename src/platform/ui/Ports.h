#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace ui {

// A silent abandon: the operation stops and no message follows
// (the message, if any, was already shown).
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

enum class Icon { None, Information, Warning, Error, Question };
enum class Button { Ok, Yes, No, Cancel };

struct MessageBox
{
    QString caption;
    QString text;
    Icon icon = Icon::Information;
    QList<Button> buttons{Button::Ok};
    Button defaultButton = Button::Ok;
    bool ownedByWindow = true; // false: a box with no owner window
};

// A question whose buttons carry their own texts ("361", "Creche", ...).
struct Choice
{
    QString caption;
    QString text;
    Icon icon = Icon::Question;
    QStringList options;    // the buttons, in order
    int defaultOption = 0;
    int cancelOption = -1;  // what Esc, or a port that cannot ask, answers
};

// Message boxes. The logic never shows a dialog itself.
class MessagePort
{
public:
    virtual ~MessagePort() = default;
    virtual Button show(const MessageBox &box) = 0;
    // The index of the option chosen. A port with no such box (the terminal)
    // answers with the cancel option.
    virtual int choose(const Choice &choice) { return choice.cancelOption; }

    void inform(const QString &text, const QString &caption = QStringLiteral("Atenção"));
    void warn(const QString &text, const QString &caption = QStringLiteral("Atenção"));
    void error(const QString &text, const QString &caption);
    bool askYesNo(const QString &text, const QString &caption, Button defaultButton = Button::Yes);
};

// The user cancelled long work (see WaitPort::runCancellable): it stopped
// with nothing written. The window's event handler shows `message`.
class Cancelled : public std::exception
{
public:
    explicit Cancelled(QString message = QStringLiteral("Operação cancelada: nada foi gravado."))
        : m_message(std::move(message))
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "Operation cancelled"; }

private:
    QString m_message;
};

// "The program ends": thrown after a fatal message so that the stack unwinds
// (connections close in order) up to the entry point or the desktop's event
// filter, which then quits with `status`. Nothing catches it on the way.
class ProgramEnd : public std::exception
{
public:
    explicit ProgramEnd(int status = 1) : m_status(status) {}
    int status() const { return m_status; }
    const char *what() const noexcept override { return "Program ended"; }

private:
    int m_status;
};
[[noreturn]] void endProgram(int status = 1);

// The windows that checks open modally to let the user fix what is missing.
enum class FixWindow {
    RelacionaSiope366,
    Recursos,
    Vinculo,
    EdInfantil,
    EdInfantilSeguinte, // the function 365 marks of the next fiscal year
    // The relationship editor on one kind of code (also opened by the list
    // of pending problems).
    RelacionarReceita,
    RelacionarDeducao,
    RelacionarDespesa,
};
// Where a fix window opens: on the following year's tab, on the row of
// `row` (a ficha or a code; empty: the first row).
struct FixPlace
{
    bool nextYear = false;
    QString row;
    bool operator==(const FixPlace &) const = default;
};
class WindowPort
{
public:
    virtual ~WindowPort() = default;
    virtual void openModal(FixWindow window) = 0;
    // A port that cannot place a window opens it as it is.
    virtual void openModalAt(FixWindow window, const FixPlace &place)
    {
        (void)place;
        openModal(window);
    }
};

// The waiting window of long operations.
class WaitPort
{
public:
    virtual ~WaitPort() = default;
    virtual void show(const QString &caption = {}, const QString &message = {}) = 0;
    virtual void hide() = 0;
    // Long work while the window shows (see WaitScope::run): here it runs
    // on the caller's thread; the desktop runs it on another one and keeps
    // its windows painting meanwhile.
    virtual void run(const std::function<void()> &work) { work(); }
    // The same, and the window offers "Cancelar" (and Esc): the work's
    // running statement is then stopped (os::requestCancel) and it fails
    // with Cancelled. A port with no window runs it as run() does.
    virtual void runCancellable(const std::function<void()> &work) { run(work); }
};

// File choice: the open and save dialogs. `filter` is "Description|*.ext";
// `suggested`, the name the save dialog starts with; an empty name is a
// cancel.
class FilePort
{
public:
    virtual ~FilePort() = default;
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &suggested = {}) = 0;
    virtual QString openFileName(const QString &title, const QString &filter) = 0;
};

// The program-wide set of ports, installed once at start.
struct Ports
{
    MessagePort *messages = nullptr;
    WindowPort *windows = nullptr;
    WaitPort *wait = nullptr;
    FilePort *files = nullptr; // none: every file choice is a cancel
};
Ports &ports();
void installPorts(const Ports &p);

// The file choices through the installed port; with none, a cancel (an
// empty name). A name chosen for saving without an extension gets the
// filter's first one; when that file exists, the message port asks whether
// to replace it (a "Não" is a cancel).
QString saveFileName(const QString &title, const QString &filter, const QString &suggested = {});
// The first extension of a filter "Description|*.ext;..." ("ext"), or an
// empty text when it has none ("*.*", "*").
QString extensionOf(const QString &filter);
QString openFileName(const QString &title, const QString &filter);
// "Arquivo salvo em \"<path>\"." once a file the user chose was written,
// so that the user knows where to find it.
QString savedFileText(const QString &path);

} // namespace ui
