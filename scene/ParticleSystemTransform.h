#pragma once
// quv::ParticleSystemTransform: a transform that cancels every transform above
// it, so that what hangs below it is drawn in world coordinates however its
// parent moves. The hints put one between a particle system and each of its
// parents: particles already emitted stay where they are in the world while
// their emitter moves.
//
// The cancelling matrix is taken in the cull traversal; other traversals
// (bounds, intersections) use the one of the last cull, the identity before
// the first. The world-to-local matrix is osg::Transform's. Files: .osgt and .osgb through the serializer
// "quv::ParticleSystemTransform", .osg through the dot-osg wrapper
// "ParticleSystemTransform"; only the fields of the bases are stored.

#include <osg/Matrixd>
#include <osg/Transform>

namespace quv {

class ParticleSystemTransform : public osg::Transform
{
public:
    ParticleSystemTransform() = default;
    // Copies the transform part; the cancelling matrix starts at identity.
    ParticleSystemTransform(const ParticleSystemTransform& other,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new ParticleSystemTransform; }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new ParticleSystemTransform(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const ParticleSystemTransform*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "ParticleSystemTransform"; }
    // Visits as a transform when the visitor's mask test passes.
    void accept(osg::NodeVisitor& visitor) override;

    // A cull visitor first takes the inverse of the world matrix above this
    // transform; the matrix is then pre-multiplied by that inverse. True.
    bool computeLocalToWorldMatrix(osg::Matrixd& matrix, osg::NodeVisitor* visitor) const override;

    // The cancelling matrix of the last cull (identity before the first).
    const osg::Matrixd& getInverseParentMatrix() const { return _inverseParentMatrix; }

protected:
    ~ParticleSystemTransform() override = default;

private:
    mutable osg::Matrixd _inverseParentMatrix;
};

} // namespace quv
