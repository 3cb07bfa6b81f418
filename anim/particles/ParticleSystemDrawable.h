#pragma once
// quvfx::ParticleSystemDrawable: hands a particle system's vertex records to
// OpenGL as points, which the particle composer's shaders turn into squares.
// A system has a default drawable and, when it sorts, one per render stage,
// each with its own back-to-front index list; all share the system's vertex
// records. The drawable reports no bounding box: it is never culled by the
// view frustum and takes no part in the near and far planes.
//
// The system owns its drawables and detaches them when it goes; render
// lists may still hold one for a frame, and a detached drawable (or a
// clone) draws nothing.

#include <osg/Array>
#include <osg/Drawable>

#include <vector>

namespace osgUtil {
class CullVisitor;
} // namespace osgUtil

namespace quvfx {

class ParticleSystem;

class ParticleSystemDrawable : public osg::Drawable
{
public:
    // Draws nothing: a drawable without a system.
    ParticleSystemDrawable();
    // Draws the system; takes its name. Display lists off, dynamic data.
    explicit ParticleSystemDrawable(ParticleSystem* system);
    // The copy has no system.
    ParticleSystemDrawable(const ParticleSystemDrawable& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ParticleSystemDrawable)

    // The live particles as points: through the index list when it sorts;
    // without depth writes while blending is on. Nothing without a system or
    // live particles. Unit 0 gets a white texture when nothing is applied there.
    void drawImplementation(osg::RenderInfo& renderInfo) const override;
    using osg::Drawable::accept;
    using osg::Drawable::supports;
    bool supports(const osg::PrimitiveFunctor&) const override { return true; }
    // Reports the live points to the statistics; nothing to other functors.
    void accept(osg::PrimitiveFunctor& functor) const override;
    // No valid box.
    osg::BoundingBox computeBoundingBox() const override { return osg::BoundingBox(); }

    // Orders the index list back to front for the visitor's eye, once per
    // frame number, within about 1 ms; an unfinished order is continued in
    // the next frames.
    void sortByDistance(osgUtil::CullVisitor& visitor);

    // The system drawn; null once detached or in a clone.
    ParticleSystem* getSystem() const { return _system; }
    // Forgets the system (its destruction or release).
    void detach() { _system = nullptr; }
    // The index list; null until the first sort.
    const osg::UIntArray* getIndices() const { return _indices.get(); }
    unsigned getIndexCount() const { return _indexCount; }

protected:
    ~ParticleSystemDrawable() override = default;

private:
    // Makes the index list hold 0 .. count - 1, keeping the order of the survivors.
    void keepIndicesInStep(unsigned count);

    ParticleSystem* _system = nullptr;
    unsigned _indexCount = 0;
    osg::ref_ptr<osg::UIntArray> _indices;
    std::vector<float> _distances;
    int _lastSortFrame = -1;
};

} // namespace quvfx
