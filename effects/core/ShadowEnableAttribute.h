#pragma once
// quvfx::ShadowEnableAttribute: switches the Shadow mode of shader
// compositions off or on below a node, as a state attribute of type 2002
// (member 0). Two shared attributes exist, one per value; they live until the
// process ends. It is stored in OpenSceneGraph's own files (.osgt, .osgb) as
// "quvfx::ShadowEnableAttribute" with the property "Enabled" (default true),
// a wrapper this library registers when it loads.

#include <osg/StateAttribute>

namespace osg {
class State;
} // namespace osg

namespace quvfx {

class ShadowEnableAttribute : public osg::StateAttribute
{
public:
    // The attribute type of every shadow switch.
    static constexpr int TYPE = 2002;

    explicit ShadowEnableAttribute(bool enabled = true) : enabled(enabled) {}
    ShadowEnableAttribute(const ShadowEnableAttribute& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::StateAttribute(other, copyop), enabled(other.enabled)
    {
    }

    META_StateAttribute(quvfx, ShadowEnableAttribute, static_cast<osg::StateAttribute::Type>(TYPE))

    // The shared attribute of the value (the same object on every call; any thread).
    static ShadowEnableAttribute* instance(bool enabled);

    // 0 for the same object; then by run-time type, then false before true.
    int compare(const osg::StateAttribute& other) const override;

    // The file wrapper's accessors.
    void setEnabled(bool value) { enabled = value; }
    bool getEnabled() const { return enabled; }

    bool enabled;

protected:
    ~ShadowEnableAttribute() override = default;
};

// The enabled flag of the shadow switch last applied to the state; true when
// none is (or the attribute of type 2002 is of another class).
bool isShadowEnabled(const osg::State& state);

} // namespace quvfx
