#include "effects/core/ComposerEnableAttribute.h"

#include "effects/core/ShaderComposer.h"
#include "effects/core/SwitchAttribute.h"

#include <osg/State>

namespace quvfx {

ComposerEnableAttribute* ComposerEnableAttribute::instance(bool enabled)
{
    return sharedSwitch<ComposerEnableAttribute>(enabled);
}

int ComposerEnableAttribute::compare(const osg::StateAttribute& other) const
{
    return compareSwitches(*this, other);
}

void ComposerEnableAttribute::apply(osg::State& state) const
{
    if (auto* composer = dynamic_cast<ShaderComposer*>(state.getShaderComposer()))
        composer->enabled = enabled;
}

} // namespace quvfx
