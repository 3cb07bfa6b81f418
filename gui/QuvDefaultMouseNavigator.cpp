#include "gui/QuvDefaultMouseNavigator.h"

#include "core/EventIds.h"
#include "core/Quv.h"
#include "render/QuvView.h"

#include <osg/ref_ptr>

#include <cmath>

namespace {

constexpr float kDeadZone = 0.05f;
constexpr float kSpeed = 6.0f;       // units per second at full deflection
constexpr float kTurnRate = 170.0f;  // degrees per second at full deflection

constexpr int kLeftButton = 1, kRightButton = 4;
constexpr unsigned kHead = 8;
constexpr int kWorld = 0, kOwnFrame = 3, kAbsolute = 0, kAbsolutePosition = 4;

osg::ref_ptr<QuvView> navigatedView(const QuvCameraInfo& info)
{
    return Quv::instance(false)->View_Get(info.getView());
}

bool deflected(float value) { return std::fabs(value) > kDeadZone; }

// The speed of a deflection: none inside the dead zone.
float speedOf(float value) { return deflected(value) ? kSpeed * value : 0.0f; }

// The turn of a frame in degrees; the product with the frame time is taken in
// double precision.
float turnOf(float value, double elapsed) { return static_cast<float>(kTurnRate * value * elapsed); }

void turn(QuvView& view, float x, float y, float z, float degrees)
{
    view.SetRotationAxisAngle(x, y, z, degrees, kHead, kOwnFrame);
}

} // namespace

void QuvDefaultMouseNavigator::setReset(QuvCameraInfo& info)
{
    osg::ref_ptr<QuvView> view = navigatedView(info);
    if (!view)
        return;
    float t[3];
    view->GetTranslation(t);
    _resetPosition.set(t[0], t[1] - view->GetEyeheight(), t[2]);
    float q[4];
    view->GetRotationQuat(q, kHead);
    _resetHead.set(q[0], q[1], q[2], q[3]);
    view->updateClusterLink();
}

void QuvDefaultMouseNavigator::reset(QuvCameraInfo& info)
{
    osg::ref_ptr<QuvView> view = navigatedView(info);
    if (!view)
        return;
    const osg::Vec3f& t = _resetPosition;
    view->SetTranslation(t.x(), t.y(), t.z(), 2, kAbsolutePosition, true);
    view->SetRotationQuat(_resetHead.x(), _resetHead.y(), _resetHead.z(), _resetHead.w(), kHead, kAbsolute);
    stop(*view);
    view->updateClusterLink();
}

bool QuvDefaultMouseNavigator::handleEvent(const quv::Event& event, QuvCameraInfo& info)
{
    osg::ref_ptr<QuvView> view = navigatedView(info);
    if (!view)
        return false;
    switch (event.id)
    {
    case MOUSEDOWN_EVENT:
    case MOUSEUP_EVENT:
        followPointer(event);
        _buttons = event.getMask();
        if (event.id == MOUSEUP_EVENT && _buttons == 0)
            stop(*view);
        break;
    case MOUSE_MOVE_EVENT:
        followPointer(event);
        break;
    case UPDATE_EVENT:
        navigate(*view, event.getElapsed());
        break;
    default:
        break;
    }
    view->updateClusterLink();
    return false;
}

void QuvDefaultMouseNavigator::followPointer(const quv::Event& event)
{
    _x = 2.0f * event.getX() - 1.0f;
    _y = 2.0f * event.getY() - 1.0f;
}

void QuvDefaultMouseNavigator::navigate(QuvView& view, double elapsed)
{
    float v[3];
    if (_buttons == kLeftButton)
    {
        view.GetVelocity(v, kOwnFrame);
        view.SetVelocity(v[0], v[1], speedOf(_y), kOwnFrame);
        if (deflected(_x))
            turn(view, 0.0f, 1.0f, 0.0f, turnOf(_x, elapsed));
    }
    else if (_buttons == kRightButton)
    {
        view.GetVelocity(v, kOwnFrame);
        view.SetVelocity(speedOf(_x), speedOf(_y), v[2], kOwnFrame);
    }
    else if ((_buttons & kLeftButton) && (_buttons & kRightButton))
    {
        stop(view);
        if (deflected(_y))
            turn(view, -1.0f, 0.0f, 0.0f, turnOf(_y, elapsed));
        if (deflected(_x))
            turn(view, 0.0f, 0.0f, -1.0f, turnOf(_x, elapsed));
    }
}

void QuvDefaultMouseNavigator::stop(QuvView& view)
{
    float v[3];
    view.GetVelocity(v, kWorld);
    view.SetVelocity(0.0f, view.GetCollision() ? v[1] : 0.0f, 0.0f, kWorld);
}
