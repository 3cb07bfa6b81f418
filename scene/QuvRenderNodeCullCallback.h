#pragma once
// QuvRenderNodeCullCallback: the cull callback a node installs on its transform
// that draws the node only in, or everywhere but, a list of render-to-texture
// nodes (ids), or only inside render nodes. A removed render node leaves every
// list (IdListCullCallback::forget).

#include "scene/IdListCullCallback.h"

class QuvRenderNodeCullCallback : public IdListCullCallback<QuvRenderNodeCullCallback>
{
public:
    QuvRenderNodeCullCallback() = default;
    // Copies the render-node-only flag, the mode and the list; registered too.
    QuvRenderNodeCullCallback(const QuvRenderNodeCullCallback& other, const osg::CopyOp& copyop)
        : osg::Object(other, copyop), osg::Callback(other, copyop), IdListCullCallback(other, copyop),
          renderNodeOnly(other.renderNodeOnly)
    {
    }

    META_Object(quv, QuvRenderNodeCullCallback)

    // Traverses unless the render node culled for is ruled out; the main
    // views pass the list and count as render nodes whose flag is set.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    // When set, the node is drawn only inside render nodes whose flag is clear.
    bool renderNodeOnly = false;

protected:
    ~QuvRenderNodeCullCallback() override = default;
};
