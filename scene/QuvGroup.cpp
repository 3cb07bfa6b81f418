#include "scene/QuvGroup.h"

#include "scene/NodeQueries.h"
#include "scene/PostCopyVisitor.h"
#include "scene/QuvCopyFlags.h"

QuvGroup::QuvGroup() : QuvGroup(new osg::Group) {}

QuvGroup::QuvGroup(osg::Group* group) : _group(group)
{
    _model = _group;
}

QuvGroup::~QuvGroup()
{
    _group = nullptr;
}

int QuvGroup::GetType() const
{
    return 11;
}

QuvNode* QuvGroup::Copy()
{
    osg::ref_ptr<osg::Node> copy = cloneSceneGraph(_group.get(), osg::CopyOp(kModelCopyFlags));
    osg::Group* group = copy ? copy->asGroup() : nullptr;
    return group ? new QuvGroup(group) : nullptr;
}

QuvNode* QuvGroup::Clone()
{
    return new QuvGroup(_group.get());
}

void QuvGroup::AddChildNode(osg::Node* child, const char* /*name*/)
{
    addChildWithoutCycle(child, _group.get());
}

void QuvGroup::RemoveChildNode(osg::Node* child)
{
    while (child && _group->removeChild(child))
    {
    }
}
