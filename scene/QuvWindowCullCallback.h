#pragma once
// QuvWindowCullCallback: the cull callback a node installs on its transform that
// draws a node only in, or everywhere but, a list of windows.
// Stand-in: the callback's fields and cull test are not built yet.

#include <osg/NodeCallback>

class QuvWindowCullCallback : public osg::NodeCallback
{
};
