#include "render/QuvWindowLinkable.h"

#include "core/FloatToInt.h"
#include "core/MatrixUtils.h"
#include "render/QuvWindow.h"
#include "render/QuvWindowPrivate.h"

#include <osg/Matrixf>

#include <cmath>

QuvWindowPosLinkable::QuvWindowPosLinkable(int kind, float fractionX, float fractionY)
    : _kind(kind), _fractionX(fractionX), _fractionY(fractionY)
{
}

bool QuvWindowPosLinkable::getPosition(float* out, int)
{
    out[0] = _pixelX;
    out[1] = _pixelY;
    out[2] = 0.0f;
    return true;
}

void QuvWindowPosLinkable::setWindowSize(float width, float height)
{
    _pixelX = quv::roundHalfAway(width * _fractionX);
    _pixelY = quv::roundHalfAway(height * _fractionY);
}

bool QuvWindowSizeLinkable::getScale(float* out, int)
{
    out[0] = _width;
    out[1] = _height;
    out[2] = 1.0f;
    return true;
}

void QuvWindowSizeLinkable::setWindowSize(float width, float height)
{
    _width = width;
    _height = height;
}

bool QuvWindowViewLinkable::getPosition(float* out, int mode)
{
    if (!getWindow())
        return false;
    osg::Matrixf m;
    getWindow()->GetViewMatrix(m.ptr(), mode);
    const osg::Vec3f t = m.getTrans();
    out[0] = t.x();
    out[1] = t.y();
    out[2] = t.z();
    return true;
}

bool QuvWindowViewLinkable::getOrientation(float* out, int mode)
{
    if (!getWindow())
        return false;
    osg::Matrixf m;
    getWindow()->GetViewMatrix(m.ptr(), mode);
    const osg::Quat q = MatrixUtils::getQuat(m);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(q[i]);
    return true;
}

// ---- The window's side --------------------------------------------------------

quv::Linkable* QuvWindow::GetLinkable(int kind)
{
    auto found = _p->linkables.find(kind);
    if (found != _p->linkables.end())
        return found->second.get();
    static const float anchors[9][2] = {{0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f},
                                        {1.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.0f}};
    osg::ref_ptr<QuvWindowLinkable> linkable;
    if (kind >= 9 && kind <= 17)
        linkable = new QuvWindowPosLinkable(kind, anchors[kind - 9][0], anchors[kind - 9][1]);
    else if (kind == 18)
        linkable = new QuvWindowSizeLinkable;
    else if (kind == 21)
        linkable = new QuvWindowViewLinkable;
    else
        return nullptr;
    linkable->SetID(GetID());
    linkable->setWindowSize(static_cast<float>(_p->eyeViewportPixels[0]),
                            static_cast<float>(_p->eyeViewportPixels[1]));
    linkable->setWindow(this);
    _p->linkables[kind] = linkable;
    return linkable.get();
}

void QuvWindow::GetLinkableList(std::vector<osg::ref_ptr<quv::Linkable>>& out) const
{
    out.reserve(out.size() + _p->linkables.size());
    for (const auto& entry : _p->linkables)
        out.push_back(entry.second.get());
}
