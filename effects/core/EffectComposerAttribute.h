#pragma once
// quvfx::EffectComposerAttribute: puts an effect composer on a subgraph, as a
// state attribute of type 2000 (member 0), so a state set holds one composer.
// The composer is the attribute's shader component, which is how the
// graphics state hands it to the shader composer while drawing.
//
// Attributes order by run-time type, then by the composer they hold: two
// state sets holding different composers are different state, and the
// optimizer's state sharing and the loader's shared-state manager keep them
// apart.

#include "effects/core/EffectComposer.h"

#include <osg/StateAttribute>
#include <osg/ref_ptr>

namespace osg {
class StateSet;
} // namespace osg

namespace quvfx {

class EffectComposerAttribute : public osg::StateAttribute
{
public:
    // The attribute type of every composer attribute.
    static constexpr int TYPE = 2000;

    // An attribute holding a new, empty composer (not loaded).
    EffectComposerAttribute();
    // An attribute holding the composer (null: a new, empty one).
    explicit EffectComposerAttribute(EffectComposer* composer);
    // Shares the composer.
    EffectComposerAttribute(const EffectComposerAttribute& other,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_StateAttribute(quvfx, EffectComposerAttribute, static_cast<osg::StateAttribute::Type>(TYPE))

    // 0 for the same object; then by run-time type, then by composer.
    int compare(const osg::StateAttribute& other) const override;
    // Sets the attribute on the state set with the override value; nothing for a null state set.
    void setOnStateSet(osg::StateSet* stateSet, osg::StateAttribute::OverrideValue value);

    // Never null.
    osg::ref_ptr<EffectComposer> composer;

protected:
    ~EffectComposerAttribute() override = default;
};

} // namespace quvfx
