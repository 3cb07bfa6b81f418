#pragma once
// quvfx::FogAttribute: the engine's fog state attribute, an osg::Fog that also
// carries the fog effect of its mode as its shader component, made from the
// template file "fx/fog.quvfx" (template "Fog", data sets "FogModeLinear",
// "FogModeExp", "FogModeExp2"). Mode, density, start, end and colour are
// those of osg::Fog; only a change of mode rebuilds the effect. Without the
// template file it works as plain fog.
//
// Copies made through the osg::Object cloning operations are fog attributes
// sharing the effect, so a copied scene stays fogged in composed programs.
// Class and library names stay those of osg::Fog: scene files hold a plain fog,
// which getOrCreateFogAttribute converts on loading.

#include <osg/Fog>
#include <osg/StateSet>
#include <osg/ref_ptr>

namespace quvfx {

class EffectAttribute;

class FogAttribute : public osg::Fog
{
public:
    // Mode GL_EXP2, density 0.01, start 0, end 200, colour (0, 0, 0, 1).
    FogAttribute();
    // Every value of the fog, then the effect of its mode.
    explicit FogAttribute(const osg::Fog& fog);
    // Every value and the effect of the other.
    FogAttribute(const FogAttribute& other, const osg::CopyOp& copyop);

    // A fog attribute with the defaults above.
    osg::Object* cloneType() const override { return new FogAttribute; }
    // A fog attribute sharing the effect.
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new FogAttribute(*this, copyop); }

    // Stores the mode and rebuilds the effect when it differs; the same mode does nothing.
    void setMode(Mode mode);

protected:
    ~FogAttribute() override;

private:
    // Rebuilds the fog effect of the current mode; on any failure the effect stays.
    void updateEffect();

    // The effect cache's attribute of the effect: held so that fogs of one
    // mode keep sharing it (the cache itself holds none).
    osg::ref_ptr<EffectAttribute> _effectAttribute;
};

} // namespace quvfx

// The state set's fog as a quvfx::FogAttribute: the one it holds, else one
// copying the values of its plain osg::Fog, else a new default one; a new one
// is set on the state set in place of the old fog.
quvfx::FogAttribute* getOrCreateFogAttribute(osg::StateSet* stateSet);
