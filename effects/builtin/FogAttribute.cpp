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

quvfx::FogAttribute* getOrCreateFogAttribute(osg::StateSet* stateSet)
{
    osg::StateAttribute* current = stateSet->getAttribute(osg::StateAttribute::FOG);
    if (auto* existing = dynamic_cast<quvfx::FogAttribute*>(current))
        return existing;
    osg::ref_ptr<quvfx::FogAttribute> fog = new quvfx::FogAttribute;
    if (auto* plain = dynamic_cast<osg::Fog*>(current))
    {
        fog->setDensity(plain->getDensity());
        fog->setStart(plain->getStart());
        fog->setEnd(plain->getEnd());
        fog->setColor(plain->getColor());
        fog->setFogCoordinateSource(plain->getFogCoordinateSource());
        fog->setUseRadialFog(plain->getUseRadialFog());
        fog->setMode(plain->getMode());
    }
    stateSet->setAttribute(fog.get());
    return fog.get();
}
