#include "render/quvosg/HardwareSkinningAttribute.h"

namespace quvosg {

HardwareSkinningAttribute::HardwareSkinningAttribute(bool enabled) : enabled(enabled)
{
}

HardwareSkinningAttribute::HardwareSkinningAttribute(const HardwareSkinningAttribute& other,
                                                     const osg::CopyOp& copyop)
    : osg::StateAttribute(other, copyop), enabled(other.enabled)
{
}

HardwareSkinningAttribute::~HardwareSkinningAttribute() = default;

HardwareSkinningAttribute* HardwareSkinningAttribute::instance(bool enabled)
{
    static const osg::ref_ptr<HardwareSkinningAttribute> on = new HardwareSkinningAttribute(true);
    static const osg::ref_ptr<HardwareSkinningAttribute> off = new HardwareSkinningAttribute(false);
    return enabled ? on.get() : off.get();
}

int HardwareSkinningAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(HardwareSkinningAttribute, other)
    if (enabled == rhs.enabled)
        return 0;
    return enabled ? 1 : -1;
}

} // namespace quvosg
