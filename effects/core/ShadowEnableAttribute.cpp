#include "effects/core/ShadowEnableAttribute.h"

#include "effects/core/SwitchAttribute.h"

#include <osg/State>

namespace quvfx {

ShadowEnableAttribute* ShadowEnableAttribute::instance(bool enabled)
{
    return sharedSwitch<ShadowEnableAttribute>(enabled);
}

int ShadowEnableAttribute::compare(const osg::StateAttribute& other) const
{
    return compareSwitches(*this, other);
}

bool isShadowEnabled(const osg::State& state)
{
    const auto* shadow = dynamic_cast<const ShadowEnableAttribute*>(
        state.getLastAppliedAttribute(static_cast<osg::StateAttribute::Type>(ShadowEnableAttribute::TYPE)));
    return shadow ? shadow->enabled : true;
}

} // namespace quvfx
