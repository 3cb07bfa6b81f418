#include "render/quvosg/WorldEnvironmentTexMat.h"

#include <osg/GL>
#include <osg/State>

namespace quvosg {

WorldEnvironmentTexMat::WorldEnvironmentTexMat() : scale(1.0f, 1.0f, 1.0f)
{
}

WorldEnvironmentTexMat::WorldEnvironmentTexMat(const osg::Vec3f& scale) : scale(scale)
{
}

WorldEnvironmentTexMat::WorldEnvironmentTexMat(const WorldEnvironmentTexMat& other, const osg::CopyOp& copyop)
    : osg::TexMat(other, copyop), scale(other.scale)
{
}

WorldEnvironmentTexMat::~WorldEnvironmentTexMat() = default;

void WorldEnvironmentTexMat::apply(osg::State& state) const
{
    const osg::Quat view = state.getInitialViewMatrix().getRotate();
    const osg::Matrixd matrix = osg::Matrixd::rotate(view.inverse()) * osg::Matrixd::scale(scale);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixd(matrix.ptr());
    glMatrixMode(GL_MODELVIEW);
}

} // namespace quvosg
