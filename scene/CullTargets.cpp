#include "scene/CullTargets.h"

#include "render/QuvRenderNodeData.h"
#include "render/QuvWindowData.h"

#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

QuvWindowData* getWindowData(osg::NodeVisitor* visitor)
{
    return visitor ? dynamic_cast<QuvWindowData*>(visitor->getUserData()) : nullptr;
}

QuvRenderNodeData* getRenderNodeData(osg::NodeVisitor* visitor)
{
    if (!visitor || visitor->getVisitorType() != osg::NodeVisitor::CULL_VISITOR)
        return nullptr;
    auto* cull = dynamic_cast<osgUtil::CullVisitor*>(visitor);
    osgUtil::RenderStage* stage = cull ? cull->getCurrentRenderStage() : nullptr;
    osg::Camera* camera = stage ? stage->getCamera() : nullptr;
    return camera ? dynamic_cast<QuvRenderNodeData*>(camera->getUserData()) : nullptr;
}
