#pragma once
// quvfx::EffectAttribute: puts one effect on a subgraph. Its attribute type is
// the effect's Type id (10000 and up; -1 for an effect that never loaded), so
// a state set holds one effect per Type and placing another of that Type
// replaces it. The effect is the attribute's shader component, which is how
// the graphics state hands it to the shader composer while drawing.
//
// Attributes order by run-time type, then Type id, then the effect they
// hold: two state sets holding different effects of one Type are different
// state, and the optimizer's state sharing and the loader's shared-state
// manager keep them apart.

#include "effects/core/Effect.h"

#include <osg/StateAttribute>
#include <osg/ref_ptr>

namespace osg {
class StateSet;
} // namespace osg

namespace quvfx {

class EffectAttribute : public osg::StateAttribute
{
public:
    // An attribute holding a new, empty effect (type -1).
    EffectAttribute();
    // An attribute holding the effect, of its Type id (null: as the default constructor).
    explicit EffectAttribute(Effect* effect);
    // Shares the effect.
    EffectAttribute(const EffectAttribute& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // An attribute holding a new, empty effect, of this attribute's Type id.
    osg::Object* cloneType() const override;
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new EffectAttribute(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const EffectAttribute*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvfx"; }
    const char* className() const override { return "EffectAttribute"; }
    // The Type id.
    Type getType() const override { return static_cast<Type>(typeId); }

    // 0 for the same object; then by run-time type, Type id and effect.
    int compare(const osg::StateAttribute& other) const override;

    // Gives the geometry below the state set the tangents the effect asks for
    // (Effect::prepareTangents), then sets the attribute on the state set with
    // the override value. Nothing for a null state set.
    void setOnStateSet(osg::StateSet* stateSet, osg::StateAttribute::OverrideValue value);

    int typeId = -1;
    // Never null.
    osg::ref_ptr<Effect> effect;

protected:
    ~EffectAttribute() override = default;
};

} // namespace quvfx
