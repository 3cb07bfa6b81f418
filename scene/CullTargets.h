#pragma once
// What a cull callback learns about the view it is culled for: the window
// (the QuvWindowData on each window's cull visitor) and the render-to-texture
// node (the QuvRenderNodeData on its camera, read through the cull visitor's
// current render stage). Main views' cameras carry no render-node record.

namespace osg {
class NodeVisitor;
} // namespace osg

class QuvRenderNodeData;
class QuvWindowData;

// The window a visitor culls for; null for a visitor without window data.
QuvWindowData* getWindowData(osg::NodeVisitor* visitor);

// The render node a cull visitor renders; null for other visitors and for
// the main views.
QuvRenderNodeData* getRenderNodeData(osg::NodeVisitor* visitor);
