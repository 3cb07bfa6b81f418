#pragma once
// quvfx::EffectAttribute: puts one effect on a subgraph. Its attribute type is
// the effect's Type id (10000 and up; -1 without an effect), so a state set
// holds one effect per Type; two attributes of one Type compare equal.
// Stand-in: effects are not built yet, so the attribute keeps no effect and its type is -1.

#include <osg/StateAttribute>

namespace quvfx {

class Effect;

class EffectAttribute : public osg::StateAttribute
{
public:
    // An attribute without an effect (type -1).
    EffectAttribute() = default;
    // An attribute for the effect.
    explicit EffectAttribute(Effect* effect);
    EffectAttribute(const EffectAttribute& other, const osg::CopyOp& copyop)
        : osg::StateAttribute(other, copyop), typeId(other.typeId)
    {
    }

    osg::Object* cloneType() const override { return new EffectAttribute; }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new EffectAttribute(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const EffectAttribute*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvfx"; }
    const char* className() const override { return "EffectAttribute"; }
    // The effect's Type id.
    Type getType() const override { return static_cast<Type>(typeId); }

    // 0 for the same object; then by run-time type, then by Type id only.
    int compare(const osg::StateAttribute& other) const override;

    int typeId = -1;

protected:
    ~EffectAttribute() override = default;
};

} // namespace quvfx
