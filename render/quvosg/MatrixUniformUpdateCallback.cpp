#include "render/quvosg/MatrixUniformUpdateCallback.h"

#include <osg/FrameStamp>
#include <osg/Transform>

namespace quvosg {

MatrixUniformUpdateCallback::MatrixUniformUpdateCallback(int invert) : invert(invert)
{
}

MatrixUniformUpdateCallback::MatrixUniformUpdateCallback(const MatrixUniformUpdateCallback& other,
                                                         const osg::CopyOp& copyop)
    : osg::Object(other, copyop),
      osg::Callback(other, copyop),
      osg::NodeCallback(other, copyop),
      invert(other.invert),
      offset(other.offset),
      uniforms(other.uniforms)
{
}

MatrixUniformUpdateCallback::~MatrixUniformUpdateCallback() = default;

void MatrixUniformUpdateCallback::addUniform(osg::Uniform* uniform)
{
    if (uniform)
        uniforms.insert(uniform);
}

void MatrixUniformUpdateCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    const osg::FrameStamp* stamp = visitor->getFrameStamp();
    const int frame = stamp ? static_cast<int>(stamp->getFrameNumber())
                            : static_cast<int>(visitor->getTraversalNumber());
    if (!uniforms.empty() && frame != lastFrame)
    {
        lastFrame = frame;
        osg::Matrixd world = osg::computeLocalToWorld(visitor->getNodePath(), true);
        if (invert)
            world = osg::Matrixd::inverse(world);
        world = world * offset;
        for (const osg::ref_ptr<osg::Uniform>& uniform : uniforms)
            uniform->set(world);
    }
    traverse(node, visitor);
}

} // namespace quvosg
