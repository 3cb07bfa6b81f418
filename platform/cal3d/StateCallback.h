#pragma once
// osgCal3D::StateCallback: what a model tells about its animations. The two
// notices are raised on the thread that advances or stops the animation (the
// main thread), after the mixer's own step, so a receiver may start, stop or
// remove animations and models. The animation object stays valid for the
// call only; Model::getAnimationID turns it into an animation index.

#include <osg/Referenced>

class CalAnimation;
class CalModel;

namespace osgCal3D {

class StateCallback : public osg::Referenced
{
public:
    // The animation ended: an action reached its end (a locked action holds
    // its last pose from then on), or an action or cycle stopped by a call
    // finished its fade (userTriggered true).
    virtual void animationEnded(CalModel* model, CalAnimation* animation, bool userTriggered) = 0;
    // The animation began to fade out: an action entered its fade-out time,
    // or a call started to stop it (userTriggered true).
    virtual void animationFadingOut(CalModel* model, CalAnimation* animation, bool userTriggered) = 0;

protected:
    ~StateCallback() override = default;
};

} // namespace osgCal3D
