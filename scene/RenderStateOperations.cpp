#include "scene/RenderStateOperations.h"

#include <osg/Node>
#include <osg/StateSet>

void setNodeGLMode(osg::Node* root, const char* name, int /*flags*/, int mode, bool value, int /*unit*/)
{
    if (!root || (name && *name))
        return;
    root->getOrCreateStateSet()->setMode(static_cast<osg::StateAttribute::GLMode>(mode),
                                         value ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}
