#pragma once

#include "platform/ui/Ports.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace ui {

// Message boxes for tests: every box is recorded as asked for, and each one
// is answered with the next scripted button, or with its default button
// when the script has run out.
class ScriptedMessages : public MessagePort
{
public:
    Button show(const MessageBox &box) override;

    void answer(Button button);                    // appended to the script
    void answer(std::initializer_list<Button> buttons);
    int pendingAnswers() const { return int(m_answers.size()); }

    const QList<MessageBox> &boxes() const { return m_boxes; }
    QStringList texts() const;
    const MessageBox &last() const { return m_boxes.constLast(); } // at least one box shown
    void clear(); // forgets the boxes and the script

private:
    QList<MessageBox> m_boxes;
    QQueue<Button> m_answers;
};

} // namespace ui
