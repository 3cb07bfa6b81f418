#pragma once
// QuvRenderNodeCullCallback: the cull callback a node installs on its transform that
// draws a node only in, or everywhere but, a list of render-to-texture nodes.
// Stand-in: the callback's fields and cull test are not built yet.

#include <osg/NodeCallback>

class QuvRenderNodeCullCallback : public osg::NodeCallback
{
};
