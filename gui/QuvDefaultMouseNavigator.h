#pragma once
// QuvDefaultMouseNavigator: the built-in camera navigator of each context. Its
// reset pose is the navigated view's translation (feet height) and head
// rotation.
// Stand-in: it does not navigate yet; handleEvent ignores every event.

#include "render/QuvViewManager.h"

#include <osg/Quat>
#include <osg/Vec3f>

class QuvDefaultMouseNavigator : public QuvViewHandler
{
public:
    // Keeps the navigated view's translation, y less the eye height, and its
    // head rotation; nothing when the view does not exist.
    void setReset(QuvCameraInfo& info) override;
    // Puts the kept pose back (translation plus the eye height, head
    // rotation), clears the horizontal velocity and reports the view to the
    // cluster; nothing when the view does not exist.
    void reset(QuvCameraInfo& info) override;
    // False: the event is not consumed.
    bool handleEvent(const quv::Event&, QuvCameraInfo&) override { return false; }
    // The speed factors of mouse navigation, 1.0 each at first.
    void setSpeedFactors(float x, float y)
    {
        _speedX = x;
        _speedY = y;
    }
    void getSpeedFactors(float& x, float& y) const
    {
        x = _speedX;
        y = _speedY;
    }

private:
    osg::Vec3f _resetTranslation;
    osg::Quat _resetHead;
    float _speedX = 1.0f;
    float _speedY = 1.0f;
};
