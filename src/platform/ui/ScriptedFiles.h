#pragma once

#include "platform/ui/Ports.h"

#include <QList>
#include <QQueue>

namespace ui {

// The file dialogs for tests: every dialog is recorded as asked for and
// answered with the next scripted name (an empty one, or none left, is a
// cancel).
class ScriptedFiles : public FilePort
{
public:
    struct Dialog
    {
        bool save;
        QString title;
        QString filter;
    };

    QString saveFileName(const QString &title, const QString &filter, const QString & = {}) override
    {
        return next({true, title, filter});
    }
    QString openFileName(const QString &title, const QString &filter) override
    {
        return next({false, title, filter});
    }

    void answer(const QString &name) { m_answers.enqueue(name); }
    const QList<Dialog> &dialogs() const { return m_dialogs; }

private:
    QString next(const Dialog &dialog)
    {
        m_dialogs.append(dialog);
        return m_answers.isEmpty() ? QString() : m_answers.dequeue();
    }

    QList<Dialog> m_dialogs;
    QQueue<QString> m_answers;
};

} // namespace ui
