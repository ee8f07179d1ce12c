#include "platform/ui/ScriptedMessages.h"

namespace ui {

Button ScriptedMessages::show(const MessageBox &box)
{
    m_boxes.append(box);
    return m_answers.isEmpty() ? box.defaultButton : m_answers.dequeue();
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
    m_answers.clear();
}

} // namespace ui
