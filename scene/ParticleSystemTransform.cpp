#include "scene/ParticleSystemTransform.h"

#include <osgDB/DotOsgWrapper>
#include <osgDB/ObjectWrapper>
#include <osgUtil/CullVisitor>

namespace quv {

ParticleSystemTransform::ParticleSystemTransform(const ParticleSystemTransform& other, const osg::CopyOp& copyop)
    : osg::Transform(other, copyop)
{
}

void ParticleSystemTransform::accept(osg::NodeVisitor& visitor)
{
    if (!visitor.validNodeMask(*this))
        return;
    visitor.pushOntoNodePath(this);
    visitor.apply(static_cast<osg::Transform&>(*this));
    visitor.popFromNodePath();
}

bool ParticleSystemTransform::computeLocalToWorldMatrix(osg::Matrixd& matrix, osg::NodeVisitor* visitor) const
{
    if (auto* cull = dynamic_cast<osgUtil::CullVisitor*>(visitor))
    {
        osg::NodePath above = cull->getNodePath();
        if (!above.empty())
            above.pop_back();
        _inverseParentMatrix = osg::Matrixd::inverse(osg::computeLocalToWorld(above, true));
    }
    matrix.preMult(_inverseParentMatrix);
    return true;
}

} // namespace quv

namespace {

// Nothing of its own is stored. Reading reports nothing read, so that the
// reader skips a field it does not know instead of offering it again forever.
bool readNothing(osg::Object&, osgDB::Input&) { return false; }
bool writeNothing(const osg::Object&, osgDB::Output&) { return true; }

osgDB::RegisterDotOsgWrapperProxy dotOsgWrapper(new quv::ParticleSystemTransform, "ParticleSystemTransform",
                                                "Object Node Transform ParticleSystemTransform Group",
                                                &readNothing, &writeNothing);

osg::Object* createTransform() { return new quv::ParticleSystemTransform; }

void addNoProperties(osgDB::ObjectWrapper*) {}

osgDB::RegisterWrapperProxy serializerWrapper(
    &createTransform, "quv::ParticleSystemTransform",
    "osg::Object osg::Node osg::Group osg::Transform quv::ParticleSystemTransform", &addNoProperties);

} // namespace
