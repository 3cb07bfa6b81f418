#pragma once
// quv::TexMatAnimationPathCallback: animates a texture matrix from an
// animation path (texture-matrix animations of 3ds Max exports). In each
// update traversal it advances the held callback once per frame and, unless
// that is paused, sets the matrix of the path's point at the callback's time
// (scale, then rotation, then translation, as a path's control point gives).

#include <osg/AnimationPath>
#include <osg/StateAttributeCallback>

namespace quv {

class TexMatAnimationPathCallback : public osg::StateAttributeCallback
{
public:
    // Holds the callback (null allowed).
    explicit TexMatAnimationPathCallback(osg::AnimationPathCallback* callback = nullptr);
    // Shares the same callback.
    TexMatAnimationPathCallback(const TexMatAnimationPathCallback& other, const osg::CopyOp& copyop);

    META_Object(quv, TexMatAnimationPathCallback)

    // Acts only with a callback that has a path, in an update traversal with a
    // frame stamp, on a TEXMAT attribute.
    void operator()(osg::StateAttribute* attribute, osg::NodeVisitor* visitor) override;

    // The held callback, or null.
    osg::AnimationPathCallback* getCallback() const { return _callback.get(); }

protected:
    ~TexMatAnimationPathCallback() override;

private:
    osg::ref_ptr<osg::AnimationPathCallback> _callback;
};

} // namespace quv
