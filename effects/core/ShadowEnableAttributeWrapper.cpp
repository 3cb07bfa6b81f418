// The file wrapper of quvfx::ShadowEnableAttribute, registered when the
// library loads, so OpenSceneGraph's .osgt and .osgb readers and writers
// know the class without a plug-in. The ASCII format writes "Enabled" only
// when it differs from true; the binary format always holds it.

#include "effects/core/ShadowEnableAttribute.h"

#include <osgDB/ObjectWrapper>
#include <osgDB/Serializer>

namespace {

osg::Object* createShadowEnableAttribute()
{
    return new quvfx::ShadowEnableAttribute(true);
}

void addProperties(osgDB::ObjectWrapper* wrapper)
{
    using C = quvfx::ShadowEnableAttribute;
    wrapper->addSerializer(
        new osgDB::PropByValSerializer<C, bool>("Enabled", true, &C::getEnabled, &C::setEnabled),
        osgDB::BaseSerializer::RW_BOOL);
}

osgDB::RegisterWrapperProxy shadowEnableWrapper(&createShadowEnableAttribute, "quvfx::ShadowEnableAttribute",
                                                "osg::Object osg::StateAttribute quvfx::ShadowEnableAttribute",
                                                &addProperties);

} // namespace
