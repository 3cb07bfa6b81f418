#include "scene/QuvLimitCullCallback.h"

#include "render/QuvRenderNodeData.h"
#include "render/QuvWindowData.h"
#include "scene/CullTargets.h"

#include <osg/FrameStamp>
#include <osg/Node>
#include <osg/NodeVisitor>

QuvLimitCullCallback::QuvLimitCullCallback(const QuvLimitCullCallback& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::NodeCallback(other, copyop),
      limitBits(other.limitBits)
{
}

bool QuvLimitCullCallback::firstInWindow(osg::NodeVisitor* visitor, bool newFrame)
{
    const QuvWindowData* window = getWindowData(visitor);
    if (!window)
        return true;
    if (newFrame)
        windowsDrawn.clear();
    return windowsDrawn.insert(window->id).second;
}

void QuvLimitCullCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    const unsigned previous = lastFrame;
    const osg::FrameStamp* stamp = visitor->getFrameStamp();
    const unsigned current = stamp ? stamp->getFrameNumber() : 0;
    lastFrame = current;

    if (limitBits & ONCE_PER_FRAME)
    {
        if (previous == current)
            return;
    }
    else if ((limitBits & ONCE_PER_WINDOW) && !firstInWindow(visitor, previous != current))
    {
        return;
    }
    if (limitBits & (NOT_IN_MAIN_VIEWS | NOT_IN_CLEAR_RENDER_NODES))
    {
        // The main views count as render nodes whose flag is set.
        const QuvRenderNodeData* renderNode = getRenderNodeData(visitor);
        const bool flag = renderNode ? renderNode->mainCamera : true;
        if ((limitBits & NOT_IN_MAIN_VIEWS) && flag)
            return;
        if ((limitBits & NOT_IN_CLEAR_RENDER_NODES) && !flag)
            return;
    }
    traverse(node, visitor);
}
