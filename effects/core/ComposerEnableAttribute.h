#pragma once
// quvfx::ComposerEnableAttribute: switches shader composition off or on below
// a node, as a state attribute of type 2001 (member 0). Applying it sets the
// enabled flag of the graphics state's quvfx::ShaderComposer. Two shared
// attributes exist, one per value; they live until the process ends.

#include <osg/StateAttribute>

namespace quvfx {

class ComposerEnableAttribute : public osg::StateAttribute
{
public:
    // The attribute type of every composer switch.
    static constexpr int TYPE = 2001;

    explicit ComposerEnableAttribute(bool enabled = true) : enabled(enabled) {}
    ComposerEnableAttribute(const ComposerEnableAttribute& other,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::StateAttribute(other, copyop), enabled(other.enabled)
    {
    }

    META_StateAttribute(quvfx, ComposerEnableAttribute, static_cast<osg::StateAttribute::Type>(TYPE))

    // The shared attribute of the value (the same object on every call; any thread).
    static ComposerEnableAttribute* instance(bool enabled);

    // 0 for the same object; then by run-time type, then false before true.
    int compare(const osg::StateAttribute& other) const override;
    // Switches the state's shader composer, when it is a quvfx::ShaderComposer.
    void apply(osg::State& state) const override;

    bool enabled;

protected:
    ~ComposerEnableAttribute() override = default;
};

} // namespace quvfx
