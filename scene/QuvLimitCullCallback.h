#pragma once
// QuvLimitCullCallback: the cull callback a node installs on its transform that
// draws a node at most once per frame or per window, or only inside or outside render nodes.
// Stand-in: the callback's fields and cull test are not built yet.

#include <osg/NodeCallback>

class QuvLimitCullCallback : public osg::NodeCallback
{
};
