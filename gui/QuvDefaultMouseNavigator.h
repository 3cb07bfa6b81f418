#pragma once
// QuvDefaultMouseNavigator: the built-in camera navigator of each context,
// the view manager's handler until a script installs its own. While mouse
// buttons are held, the pointer's offset from the window centre drives the
// navigated view once per frame (UPDATE_EVENT):
//   left only      forward and back by y, turning about the view's up axis by x;
//   right only     sideways by x and up and down by y, keeping the forward speed;
//   left and right no motion, pitching by y and rolling by x.
// Full deflection gives 6 units per second and 170 degrees per second;
// deflections up to 0.05 count as none. Releasing every button stops the
// horizontal motion. An operation whose view does not exist does nothing.
// Main thread only.

#include "render/QuvViewManager.h"

#include <osg/Quat>
#include <osg/Vec3f>

class QuvView;

class QuvDefaultMouseNavigator : public QuvViewHandler
{
public:
    // Keeps the navigated view's translation, its height less the eye
    // height, and its head rotation; reports the view to the cluster.
    void setReset(QuvCameraInfo& info) override;
    // Puts the kept pose back (the eye height added to the height), stops the
    // view and reports it to the cluster. Without an earlier setReset the
    // view goes to the origin at eye height, facing ahead.
    void reset(QuvCameraInfo& info) override;
    // Follows the mouse buttons and pointer, and on UPDATE_EVENT sets the
    // view's velocity and turns it; false in every case (never consumed).
    bool handleEvent(const quv::Event& event, QuvCameraInfo& info) override;

    // The speed factors of mouse navigation, 1.0 each at first; kept for the
    // facade, they do not scale the motion.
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

    // The pressed-button mask of the last mouse-down or mouse-up event (1
    // left, 2 middle, 4 right).
    int getButtons() const { return _buttons; }
    // The pointer mapped to -1 .. 1 across the window (x right, y up).
    float getPointerX() const { return _x; }
    float getPointerY() const { return _y; }

private:
    // Stores the event's pointer position mapped to -1 .. 1.
    void followPointer(const quv::Event& event);
    // One frame of navigation by the held buttons.
    void navigate(QuvView& view, double elapsed);
    // Clears the world velocity, keeping the vertical part only while the
    // view collides (so a falling view goes on falling).
    static void stop(QuvView& view);

    int _buttons = 0;
    float _x = 0.0f;
    float _y = 0.0f;
    osg::Vec3f _resetPosition;
    osg::Quat _resetHead;
    float _speedX = 1.0f;
    float _speedY = 1.0f;
};
