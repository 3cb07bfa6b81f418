// Placement of particle systems for the particle-file fuzz target. The target
// reads and writes systems that stand in no scene, so no world matrix is ever
// more than the identity, and the engine's matrix utilities (which reach the
// scene, GUI and link classes) are not linked.

#include "core/MatrixUtils.h"

namespace MatrixUtils {

osg::Quat getQuat(const osg::Matrixf& m)
{
    return m.getRotate();
}

osg::Quat getQuat(const osg::Matrixd& m)
{
    return m.getRotate();
}

osg::Matrixd getWorldMatrix(osg::Node*)
{
    return osg::Matrixd();
}

osg::Matrixd getNodePathMatrix(const osg::NodePath&)
{
    return osg::Matrixd();
}

} // namespace MatrixUtils
