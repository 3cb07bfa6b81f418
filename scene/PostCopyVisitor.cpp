#include "scene/PostCopyVisitor.h"

#include "scene/QuvObjectData.h"

#include <osg/Geode>
#include <osg/UserDataContainer>
#include <osg/ref_ptr>

namespace {

// Without DEEP_COPY_USERDATA a copy shares its source's user-data container;
// clearing the record there would take the id from the source as well, so the
// copy gets a container of its own first.
void dropEngineRecord(osg::Object& object)
{
    if (!dynamic_cast<const QuvObjectData*>(object.getUserData()))
        return;
    osg::UserDataContainer* container = object.getUserDataContainer();
    if (container->referenceCount() > 1)
        object.setUserDataContainer(osg::clone(container, osg::CopyOp::SHALLOW_COPY));
    object.setUserData(nullptr);
}

} // namespace

PostCopyVisitor::PostCopyVisitor(const osg::CopyOp& copyop)
    : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _copyop(copyop)
{
}

void PostCopyVisitor::apply(osg::Node& node)
{
    if (_copyop.getCopyFlags() & osg::CopyOp::DEEP_COPY_NODES)
        dropEngineRecord(node);
    traverse(node);
}

void PostCopyVisitor::apply(osg::Geode& geode)
{
    if (_copyop.getCopyFlags() & osg::CopyOp::DEEP_COPY_NODES)
        dropEngineRecord(geode);
    if (_copyop.getCopyFlags() & osg::CopyOp::DEEP_COPY_DRAWABLES)
        for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
            if (osg::Drawable* drawable = geode.getDrawable(i))
                dropEngineRecord(*drawable);
    traverse(geode);
}

osg::Node* cloneSceneGraph(const osg::Node* node, const osg::CopyOp& copyop)
{
    if (!node)
        return nullptr;
    osg::ref_ptr<osg::Node> copy = dynamic_cast<osg::Node*>(node->clone(copyop));
    if (!copy)
        return nullptr;
    PostCopyVisitor visitor(copyop);
    copy->accept(visitor);
    return copy.release();
}
