#include "gui/QuvGUIGroup.h"

#include "render/quvosg/PassiveMatrixTransform.h"
#include "scene/NodeQueries.h"

QuvGUIGroup::QuvGUIGroup() : _groupTransform(new quvosg::PassiveMatrixTransform)
{
    _groupTransform->setName("gui_group");
    _model = _groupTransform;
}

QuvGUIGroup::~QuvGUIGroup() = default;

int QuvGUIGroup::GetType() const { return 17; }

osg::MatrixTransform* QuvGUIGroup::getGroupTransform() const { return _groupTransform.get(); }

void QuvGUIGroup::AddChildNode(osg::Node* child, const char* /*name*/)
{
    addChildWithoutCycle(child, _groupTransform.get());
}

void QuvGUIGroup::RemoveChildNode(osg::Node* child)
{
    while (child && _groupTransform->removeChild(child))
    {
    }
}

void QuvGUIGroup::SetColor(float r, float g, float b, const char* name, int mode, int flags)
{
    QuvNode::SetColor(r, g, b, name, mode, flags);
}

void QuvGUIGroup::GetColor(float* out, const char* name, int mode, int flags)
{
    QuvNode::GetColor(out, name, mode, flags);
}

void QuvGUIGroup::SetAlpha(float alpha, const char* name, int flags)
{
    QuvNode::SetAlpha(alpha, name, flags);
}

float QuvGUIGroup::GetAlpha(const char* name, int flags)
{
    return QuvNode::GetAlpha(name, flags);
}

bool QuvGUIGroup::handleInput(QuvGUIInput& input)
{
    if (input.type == QuvGUIInput::PRESS && input.button == 1)
    {
        input.focusAction = QuvGUIInput::TAKE_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    }
    if (input.type == QuvGUIInput::RELEASE && input.button == 1 && getFocus())
    {
        input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
        input.flags = QuvGUIInput::SEND_BUTTON_EVENT;
        return true;
    }
    return false;
}
