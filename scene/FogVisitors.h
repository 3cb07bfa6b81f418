#pragma once
// The fog operations of a node or its named sub-nodes: mode and distances, and
// colour. A fog already in reach is changed and set again with its modes (so
// fog is switched on there); a match under which none exists gets a new
// osg::Fog (its own defaults) at its root. Always set with modes, ON and the
// override bit.

#include "scene/StateSetVisitor.h"

#include <osg/Vec4f>

namespace osg {
class Fog;
} // namespace osg

// The shared search of the two fog visitors.
class FogVisitor : public quvosg::StateSetVisitor
{
public:
    FogVisitor(const std::string& name, unsigned options);

    // Changes and re-sets an existing fog; false without one.
    bool handleStateSet(osg::StateSet& stateSet) override;
    // Changes and sets the state set's fog, made when missing.
    void fallbackStateSet(osg::StateSet& stateSet) override;

    // Writes the visitor's part into the fog.
    virtual void change(osg::Fog& fog) const = 0;

private:
    void changeAndSet(osg::StateSet& stateSet, osg::Fog& fog) const;
};

class SetFogModeVisitor : public FogVisitor
{
public:
    SetFogModeVisitor(const std::string& name, unsigned options, int mode, float start, float end, float density);
    void change(osg::Fog& fog) const override;

    int mode;
    float start;
    float end;
    float density;
};

class SetFogColorVisitor : public FogVisitor
{
public:
    SetFogColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& color);
    void change(osg::Fog& fog) const override;

    osg::Vec4f color;
};
