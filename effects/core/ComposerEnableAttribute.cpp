#include "effects/core/ComposerEnableAttribute.h"

#include <osg/ref_ptr>

namespace quvfx {

ComposerEnableAttribute* ComposerEnableAttribute::instance(bool enabled)
{
    // Function statics: the loader's worker may ask first, at the same time as the main thread.
    static osg::ref_ptr<ComposerEnableAttribute> on = new ComposerEnableAttribute(true);
    static osg::ref_ptr<ComposerEnableAttribute> off = new ComposerEnableAttribute(false);
    return enabled ? on.get() : off.get();
}

int ComposerEnableAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(ComposerEnableAttribute, other)
    COMPARE_StateAttribute_Parameter(enabled)
    return 0;
}

} // namespace quvfx
