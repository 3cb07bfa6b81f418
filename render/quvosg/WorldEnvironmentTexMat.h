#pragma once
// quvosg::WorldEnvironmentTexMat: the texture matrix of nodes with world-space
// environment (cube-map) reflection. Texture coordinates generated in eye
// space are turned back into world directions by the inverse rotation of the
// view, then scaled. Uses the fixed-function texture matrix (compatibility
// context).

#include <osg/TexMat>
#include <osg/Vec3f>

namespace quvosg {

class WorldEnvironmentTexMat : public osg::TexMat
{
public:
    // Scale (1, 1, 1).
    WorldEnvironmentTexMat();
    // The given scale (the appearance bit 0x1 uses (1, -1, -1)).
    explicit WorldEnvironmentTexMat(const osg::Vec3f& scale);
    // Copies matrix and scale.
    WorldEnvironmentTexMat(const WorldEnvironmentTexMat& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_StateAttribute(quvosg, WorldEnvironmentTexMat, TEXMAT)

    // Loads R(Q⁻¹) × S into the texture matrix, Q the rotation of the state's
    // initial view matrix and S the scale, then returns to model-view mode.
    void apply(osg::State& state) const override;

    osg::Vec3f scale;

protected:
    ~WorldEnvironmentTexMat() override;
};

} // namespace quvosg
