#include "scene/FogVisitors.h"

#include <osg/Fog>
#include <osg/StateSet>

FogVisitor::FogVisitor(const std::string& name, unsigned options) : StateSetVisitor(name, options) {}

void FogVisitor::changeAndSet(osg::StateSet& stateSet, osg::Fog& fog) const
{
    change(fog);
    stateSet.setAttributeAndModes(&fog, overrideValue | osg::StateAttribute::ON);
}

bool FogVisitor::handleStateSet(osg::StateSet& stateSet)
{
    auto* fog = dynamic_cast<osg::Fog*>(stateSet.getAttribute(osg::StateAttribute::FOG));
    if (fog)
        changeAndSet(stateSet, *fog);
    return fog != nullptr;
}

void FogVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    osg::ref_ptr<osg::Fog> fog = dynamic_cast<osg::Fog*>(stateSet.getAttribute(osg::StateAttribute::FOG));
    if (!fog)
        fog = new osg::Fog;
    changeAndSet(stateSet, *fog);
}

SetFogModeVisitor::SetFogModeVisitor(const std::string& name, unsigned options, int m, float s, float e, float d)
    : FogVisitor(name, options), mode(m), start(s), end(e), density(d)
{
}

void SetFogModeVisitor::change(osg::Fog& fog) const
{
    fog.setMode(static_cast<osg::Fog::Mode>(mode));
    fog.setStart(start);
    fog.setEnd(end);
    fog.setDensity(density);
}

SetFogColorVisitor::SetFogColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& c)
    : FogVisitor(name, options), color(c)
{
}

void SetFogColorVisitor::change(osg::Fog& fog) const
{
    fog.setColor(color);
}
