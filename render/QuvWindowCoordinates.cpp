// Conversions between display, window, eye and world coordinates, and the
// window's culling test.

#include "render/QuvWindow.h"

#include "core/FloatToInt.h"
#include "core/MatrixUtils.h"
#include "render/QuvWindowPrivate.h"
#include "scene/ComputeBBVisitor.h"
#include "scene/QuvNode.h"
#include "scene/QuvTransform.h"

#include <osg/Polytope>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSideBySide = 0x40;
constexpr int kTopAndBottom = 0x4;
constexpr int kTurnedInterlace = 0x10000;
constexpr int kRightEyeOnly = 0x20000;
constexpr int kLeftEyeOnly = 0x40000;

// a / b, and 0 where the side b is 0 pixels long (never inf or NaN).
float fraction(float a, int b) { return b != 0 ? a / static_cast<float>(b) : 0.0f; }

struct IntRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The scene view's viewport, each value truncated to an integer.
IntRect viewportOf(const QuvWindowPrivate& p)
{
    IntRect r;
    if (const osg::Viewport* viewport = p.sceneView->getViewport())
    {
        r.x = static_cast<int>(viewport->x());
        r.y = static_cast<int>(viewport->y());
        r.width = static_cast<int>(viewport->width());
        r.height = static_cast<int>(viewport->height());
    }
    return r;
}

// The window's top-left corner and size, in pixels for pixels 1 and as
// fractions of the native window otherwise.
struct Placement
{
    float left, top, width, height;
};

Placement placementOf(const QuvWindowPrivate& p, int pixels)
{
    if (pixels == 1)
        return {static_cast<float>(p.positionPixels[0]), static_cast<float>(p.positionPixels[1]),
                static_cast<float>(p.sizePixels[0]), static_cast<float>(p.sizePixels[1])};
    return {p.positionFraction[0], p.positionFraction[1], p.sizeFraction[0], p.sizeFraction[1]};
}

void turnQuarter(float& x, float& y)
{
    const float oldX = x;
    x = 1.0f - y;
    y = oldX;
}

// The unit frustum's sides (no near or far plane) in the frame whose points
// the matrix takes to clip space.
bool frustumHolds(const osg::Matrixd& toClip, const osg::BoundingBox& box)
{
    osg::Polytope sides;
    sides.setToUnitFrustum(false, false);
    sides.transformProvidingInverse(toClip);
    return sides.contains(box);
}

} // namespace

void QuvWindow::getNativeSize(int& width, int& height) const
{
    width = height = 0;
    if (_p->renderSurface.valid())
        _p->renderSurface->getWindowSize(width, height);
    width = std::max(width, 0);
    height = std::max(height, 0);
}

bool QuvWindow::DisplayToWindow(float x, float y, float& ox, float& oy, int pixels, int eye) const
{
    const QuvWindowPrivate& p = *_p;
    if (pixels != 0)
    {
        x = quv::roundHalfAway(x);
        y = quv::roundHalfAway(y);
    }
    else
    {
        int width = 0, height = 0;
        getNativeSize(width, height);
        x *= static_cast<float>(width);
        y *= static_cast<float>(height);
    }
    const IntRect v = viewportOf(p);
    ox = x - static_cast<float>(v.x);
    oy = y - static_cast<float>(v.y);
    const bool inside = ox >= 0.0f && ox < static_cast<float>(v.width) && oy >= 0.0f && oy < static_cast<float>(v.height);
    if (pixels == 0)
    {
        ox = fraction(ox, v.width);
        oy = fraction(oy, v.height);
    }
    AdjustEyeCoordsForWindow(ox, oy, eye, pixels);
    return inside;
}

bool QuvWindow::WindowToDisplay(float x, float y, float& ox, float& oy, int pixels) const
{
    const QuvWindowPrivate& p = *_p;
    const IntRect v = viewportOf(p);
    if (pixels != 0)
    {
        x = quv::roundHalfAway(x);
        y = quv::roundHalfAway(y);
    }
    else
    {
        x *= static_cast<float>(v.width);
        y *= static_cast<float>(v.height);
    }
    ox = static_cast<float>(v.x) + x;
    oy = static_cast<float>(v.y) + y;
    int width = 0, height = 0;
    getNativeSize(width, height);
    const bool inside = ox >= 0.0f && ox < static_cast<float>(width) && oy >= 0.0f && oy < static_cast<float>(height);
    if (pixels == 0)
    {
        ox = fraction(ox, width);
        oy = fraction(oy, height);
    }
    return inside;
}

void QuvWindow::AdjustEyeCoordsForWindow(float& x, float& y, int eye, int pixels) const
{
    const QuvWindowPrivate& p = *_p;
    if (eye != 1 && eye != 2)
        return;
    const bool left = eye == 1;
    switch (p.stereoMode)
    {
    case kTopAndBottom:
        if (pixels == 0)
            y = left ? (y - 0.5f) * 2.0f : y * 2.0f;
        else if (pixels == 1 && left)
            y -= static_cast<float>(p.sizePixels[1]) / 2.0f;
        break;
    case kSideBySide:
        if (pixels == 0)
            x = left ? x * 2.0f : (x - 0.5f) * 2.0f;
        else if (pixels == 1 && !left)
            x -= static_cast<float>(p.sizePixels[0]) / 2.0f;
        break;
    case kTurnedInterlace: turnQuarter(x, y); break;
    default: break;
    }
}

void QuvWindow::AdjustEyeCoordsForDisplay(float& x, float& y, int eye, int pixels) const
{
    const QuvWindowPrivate& p = *_p;
    if (eye != 1 && eye != 2)
        return;
    const bool left = eye == 1;
    const Placement w = placementOf(p, pixels);
    const float bottom = w.top - w.height;
    switch (p.stereoMode)
    {
    case kTopAndBottom:
        if (pixels == 0 || pixels == 1)
            y = left ? bottom + (y - bottom - w.height / 2.0f) * 2.0f : bottom + (y - bottom) * 2.0f;
        break;
    case kSideBySide:
        if (pixels == 0 || pixels == 1)
            x = left ? w.left + (x - w.left) * 2.0f : w.left + (x - w.left - w.width / 2.0f) * 2.0f;
        break;
    case kTurnedInterlace: turnQuarter(x, y); break;
    default: break;
    }
}

int QuvWindow::EyeFromDisplayCoords(float x, float y, int pixels) const
{
    const QuvWindowPrivate& p = *_p;
    const Placement w = placementOf(p, pixels);
    switch (p.stereoMode)
    {
    case 0: return 3;
    case kRightEyeOnly: return 2;
    case kSideBySide:
        if (pixels == 0)
            return x - w.left - w.width / 2.0f >= 0.0f ? 2 : 1;
        if (pixels == 1)
            return x >= w.left + w.width / 2.0f ? 2 : 1;
        return 1;
    case kTopAndBottom:
        if (pixels == 0)
            return y - (w.top - w.height) - w.height / 2.0f < 0.0f ? 2 : 1;
        if (pixels == 1)
            return y < w.top - w.height / 2.0f ? 2 : 1;
        return 1;
    default: return 1;
    }
}

void QuvWindow::WorldToScreen(float x, float y, float z, float* out3, int eye, int pixels) const
{
    const QuvWindowPrivate& p = *_p;
    const osg::Matrixd view = eyeViewMatrix(eye);
    const osg::Vec3d world(x, y, -z);
    const osg::Vec3d n = world * (view * eyeProjectionMatrix(eye));
    out3[0] = static_cast<float>((n.x() + 1.0) / 2.0);
    out3[1] = static_cast<float>((n.y() + 1.0) / 2.0);
    if (pixels == 1)
    {
        out3[0] *= static_cast<float>(p.sizePixels[0]);
        out3[1] *= static_cast<float>(p.sizePixels[1]);
    }
    const osg::Matrixd camera = osg::Matrixd::inverse(view);
    const osg::Vec3d axis(camera(2, 0), camera(2, 1), camera(2, 2));
    const double length2 = axis * axis;
    out3[2] = length2 > 0.0 ? static_cast<float>(-((world - camera.getTrans()) * axis) / length2) : 0.0f;
}

void QuvWindow::ScreenToWorld(float x, float y, float* out6, int eye, int pixels) const
{
    const QuvWindowPrivate& p = *_p;
    AdjustEyeCoordsForDisplay(x, y, eye, pixels);
    if (pixels == 0)
    {
        int width = 0, height = 0;
        getNativeSize(width, height);
        x *= static_cast<float>(width);
        y *= static_cast<float>(height);
    }
    osg::Matrixd projection = eyeProjectionMatrix(eye);
    MatrixUtils::clampProjection(projection, 0.0001, std::max(GetFarClip(3), 1.0));
    const osg::Matrixd toWorld = osg::Matrixd::inverse(eyeViewMatrix(eye) * projection);
    const IntRect v = viewportOf(p);
    const double u = fraction(x - static_cast<float>(v.x), v.width) * 2.0 - 1.0;
    const double w = fraction(y - static_cast<float>(v.y), v.height) * 2.0 - 1.0;
    const osg::Vec3d nearPoint = osg::Vec3d(u, w, -1.0) * toWorld;
    const osg::Vec3d farPoint = osg::Vec3d(u, w, 1.0) * toWorld;
    const double line[6] = {nearPoint.x(), nearPoint.y(), -nearPoint.z(), farPoint.x(), farPoint.y(), -farPoint.z()};
    for (int i = 0; i < 6; ++i)
        out6[i] = static_cast<float>(line[i]);
}

bool QuvWindow::IsNodeCulled(QuvNode* node, const char* subnode, int eye) const
{
    const QuvWindowPrivate& p = *_p;
    QuvTransform* transform = node ? node->getTransform() : nullptr;
    if (!transform)
        return false;
    const osg::BoundingBox box = computeBoundingBox(transform, subnode ? subnode : "", 0, osg::Matrixd(), 0);
    const osg::Matrixd parents = MatrixUtils::getParentWorldMatrix(transform);
    auto holds = [&](int e) { return frustumHolds(parents * eyeViewMatrix(e) * eyeProjectionMatrix(e), box); };

    if (eye != 1 && eye != 2 && p.stereoMode != 0)
    {
        if (p.stereoMode == kRightEyeOnly)
            eye = 2;
        else if (p.stereoMode == kLeftEyeOnly)
            eye = 1;
        else
            return !holds(1) && !holds(2);
    }
    return !holds(eye);
}
