#include "scene/QuvWindowCullCallback.h"

#include "render/QuvRenderNodeData.h"
#include "render/QuvWindowData.h"
#include "scene/CullTargets.h"

#include <osg/Node>
#include <osg/NodeVisitor>

void QuvWindowCullCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    const QuvWindowData* window = getWindowData(visitor);
    bool drawn = !window || passes(window->id);
    if (!drawn && renderNodeException)
    {
        const QuvRenderNodeData* renderNode = getRenderNodeData(visitor);
        drawn = renderNode && !renderNode->mainCamera;
    }
    if (drawn)
        traverse(node, visitor);
}
