/*
 * Answers test boxes and choices from two queues, recording each request first, so a test can
 * check it even after the script has run out.
 */
#include "platform/ui/ScriptedMessages.h"

namespace ui {

Button ScriptedMessages::show(const MessageBox &box)
{
    m_boxes.append(box);
    return m_answers.isEmpty() ? box.defaultButton : m_answers.dequeue();
}

int ScriptedMessages::choose(const Choice &choice)
{
    m_choices.append(choice);
    if (m_choiceAnswers.isEmpty())
        return choice.defaultOption;
    // An option text the question does not offer falls back to the default option, not to the
    // cancel option.
    const int i = int(choice.options.indexOf(m_choiceAnswers.dequeue()));
    return i >= 0 ? i : choice.defaultOption;
}

void ScriptedMessages::answerChoice(const QString &option)
{
    m_choiceAnswers.enqueue(option);
}

void ScriptedMessages::answer(Button button)
{
    m_answers.enqueue(button);
}

void ScriptedMessages::answer(std::initializer_list<Button> buttons)
{
    for (Button b : buttons)
        m_answers.enqueue(b);
}

QStringList ScriptedMessages::texts() const
{
    QStringList result;
    for (const MessageBox &box : m_boxes)
        result.append(box.text);
    return result;
}

void ScriptedMessages::clear()
{
    m_boxes.clear();
    // Clears the scripts too, so answers left from one step do not carry into the next.
    m_answers.clear();
    m_choices.clear();
    m_choiceAnswers.clear();
}

} // namespace ui
