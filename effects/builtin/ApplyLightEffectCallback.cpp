#include "effects/builtin/ApplyLightEffectCallback.h"

#include "render/quvosg/GraphUtils.h"

#include <osg/StateSet>

namespace quvfx {

ApplyLightEffectCallback::ApplyLightEffectCallback(int lightNumber) : _lightNumber(lightNumber) {}

void ApplyLightEffectCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osg::StateSet* stateSet = _enabled ? quvosg::cullRootStateSet(visitor) : nullptr;
    if (stateSet)
    {
        stateSet->setMode(static_cast<osg::StateAttribute::GLMode>(GL_LIGHT0 + _lightNumber), osg::StateAttribute::ON);
        if (_effectAttribute)
            stateSet->setAttribute(_effectAttribute.get(), osg::StateAttribute::ON);
    }
    traverse(node, visitor);
}

} // namespace quvfx
