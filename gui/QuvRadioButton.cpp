#include "gui/QuvRadioButton.h"

QuvRadioButton::QuvRadioButton(const char* group) : QuvCheckbox(false)
{
    SetFilename(group ? group : "");
    setGroup(group);
    SetObjectName("RadioButton");
}

QuvRadioButton::~QuvRadioButton() = default;

void QuvRadioButton::Reset()
{
    QuvGUINode::Reset();
    setState(getDefaultSelected());
}

int QuvRadioButton::GetType() const { return 8; }

void QuvRadioButton::setState(bool checked)
{
    if (checked == getState())
        return;
    select(checked);
}

bool QuvRadioButton::handleInput(QuvGUIInput& input)
{
    if (input.button != 1)
        return false;
    if (input.type == QuvGUIInput::PRESS)
    {
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = 0;
        return true;
    }
    if (input.type != QuvGUIInput::RELEASE || !getFocus())
        return false;
    if (input.hitDrawable && !getState())
    {
        setState(true);
        sendButtonEvent(*this, 1);
    }
    input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
    input.flags = 0;
    return true;
}
