#pragma once
// quvfx::EffectComposerAttribute: puts an effect composer on a subgraph, as a
// state attribute of type 2000 (member 0). Any two compare equal: a state set
// holds one composer, whichever it is.
// Stand-in: effect composers are not built yet, so the attribute holds none.

#include <osg/StateAttribute>

namespace quvfx {

class EffectComposerAttribute : public osg::StateAttribute
{
public:
    // The attribute type of every composer attribute.
    static constexpr int TYPE = 2000;

    EffectComposerAttribute() = default;
    EffectComposerAttribute(const EffectComposerAttribute& other, const osg::CopyOp& copyop)
        : osg::StateAttribute(other, copyop)
    {
    }

    META_StateAttribute(quvfx, EffectComposerAttribute, static_cast<osg::StateAttribute::Type>(TYPE))

    // 0 for the same object; otherwise by run-time type only.
    int compare(const osg::StateAttribute& other) const override;
    // Sets the attribute on the state set with the override value.
    void setOnStateSet(osg::StateSet* stateSet, osg::StateAttribute::OverrideValue value);

protected:
    ~EffectComposerAttribute() override = default;
};

} // namespace quvfx
