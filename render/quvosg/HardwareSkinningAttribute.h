#pragma once
// quvosg::HardwareSkinningAttribute: a marker in state sets that tells the
// shader composition whether a model is skinned on the GPU. It changes no GL
// state. Two shared instances (on, off) serve every state set.

#include <osg/StateAttribute>

namespace quvosg {

class HardwareSkinningAttribute : public osg::StateAttribute
{
public:
    // Attribute type id, above the library's own.
    static constexpr osg::StateAttribute::Type TYPE = static_cast<osg::StateAttribute::Type>(1002);

    explicit HardwareSkinningAttribute(bool enabled = false);
    // Copies `enabled`.
    HardwareSkinningAttribute(const HardwareSkinningAttribute& other,
                              const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_StateAttribute(quvosg, HardwareSkinningAttribute, TYPE)

    // The shared instance for that value, made on first use and kept until the process ends.
    static HardwareSkinningAttribute* instance(bool enabled);

    // Orders by dynamic type, then disabled before enabled.
    int compare(const osg::StateAttribute& other) const override;
    // Nothing: the attribute is read by the shader composition.
    void apply(osg::State&) const override {}

    bool enabled;

protected:
    ~HardwareSkinningAttribute() override;
};

} // namespace quvosg
