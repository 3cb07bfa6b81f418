#include "scene/TexMatAnimationPathCallback.h"

#include "anim/AnimationAdapters.h"

#include <osg/NodeVisitor>
#include <osg/TexMat>

namespace quv {

TexMatAnimationPathCallback::TexMatAnimationPathCallback(osg::AnimationPathCallback* callback)
    : _callback(callback)
{
}

TexMatAnimationPathCallback::TexMatAnimationPathCallback(const TexMatAnimationPathCallback& other,
                                                         const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::StateAttributeCallback(other, copyop),
      _callback(other._callback)
{
}

TexMatAnimationPathCallback::~TexMatAnimationPathCallback() = default;

void TexMatAnimationPathCallback::operator()(osg::StateAttribute* attribute, osg::NodeVisitor* visitor)
{
    if (!_callback || !_callback->getAnimationPath() || !attribute || !visitor)
        return;
    if (visitor->getVisitorType() != osg::NodeVisitor::UPDATE_VISITOR || !visitor->getFrameStamp())
        return;
    if (attribute->getType() != osg::StateAttribute::TEXMAT)
        return;
    auto* elapsed = dynamic_cast<ElapsedAnimationPathCallback*>(_callback.get());
    if (elapsed)
        elapsed->advanceTime(visitor);
    if (_callback->getPause())
        return;
    osg::Matrixd matrix;
    if (pathMatrix(*_callback, matrix))
        static_cast<osg::TexMat*>(attribute)->setMatrix(matrix);
}

} // namespace quv
