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
    // Questions with their own buttons are recorded apart and answered by
    // the text of the next scripted option (the default option when the
    // script has run out, or names no option of the question).
    int choose(const Choice &choice) override;
    void answerChoice(const QString &option);
    const QList<Choice> &choices() const { return m_choices; }

    void answer(Button button);                    // appended to the script
    void answer(std::initializer_list<Button> buttons);
    int pendingAnswers() const { return int(m_answers.size()); }

    const QList<MessageBox> &boxes() const { return m_boxes; }
    QStringList texts() const;
    const MessageBox &last() const { return m_boxes.constLast(); } // at least one box shown
    void clear(); // forgets the boxes, the questions and the scripts

private:
    QList<MessageBox> m_boxes;
    QQueue<Button> m_answers;
    QList<Choice> m_choices;
    QQueue<QString> m_choiceAnswers;
};

} // namespace ui
