#include "effects/builtin/FogAttribute.h"

namespace quvfx {

FogAttribute::FogAttribute()
{
    osg::Fog::setMode(EXP2);
    setDensity(0.01f);
    setStart(0.0f);
    setEnd(200.0f);
    setColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    updateEffect();
}

void FogAttribute::setMode(Mode mode)
{
    if (mode == getMode())
        return;
    osg::Fog::setMode(mode);
    updateEffect();
}

void FogAttribute::updateEffect() {}

} // namespace quvfx
