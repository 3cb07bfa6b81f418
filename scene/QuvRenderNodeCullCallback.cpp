#include "scene/QuvRenderNodeCullCallback.h"

#include "render/QuvRenderNodeData.h"
#include "scene/CullTargets.h"

#include <osg/Node>
#include <osg/NodeVisitor>

void QuvRenderNodeCullCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    const QuvRenderNodeData* renderNode = getRenderNodeData(visitor);
    if (renderNode && !passes(renderNode->id))
        return;
    const bool flag = renderNode ? renderNode->mainCamera : true;
    if (renderNodeOnly && flag)
        return;
    traverse(node, visitor);
}
