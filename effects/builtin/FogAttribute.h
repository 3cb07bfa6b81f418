#pragma once
// quvfx::FogAttribute: the engine's fog state attribute, an osg::Fog that also
// carries the fog effect of its mode. Mode, density, start, end and colour are
// those of osg::Fog; only a change of mode rebuilds the effect.
// Stand-in: the effect cache and its templates are not built yet, so no fog effect is made.

#include <osg/Fog>
#include <osg/StateSet>

namespace quvfx {

class FogAttribute : public osg::Fog
{
public:
    // Mode GL_EXP2, density 0.01, start 0, end 200, colour (0, 0, 0, 1).
    FogAttribute();

    // Stores the mode and rebuilds the effect when it differs; the same mode does nothing.
    void setMode(Mode mode);

protected:
    ~FogAttribute() override = default;

private:
    // Rebuilds the fog effect of the current mode.
    void updateEffect();
};

} // namespace quvfx

// The state set's fog as a quvfx::FogAttribute: the one it holds, else one
// copying the values of its plain osg::Fog, else a new default one; a new one
// is set on the state set in place of the old fog.
quvfx::FogAttribute* getOrCreateFogAttribute(osg::StateSet* stateSet);
