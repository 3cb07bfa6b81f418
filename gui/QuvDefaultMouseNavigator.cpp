#include "gui/QuvDefaultMouseNavigator.h"

#include "core/Quv.h"
#include "render/QuvView.h"

#include <osg/ref_ptr>

namespace {
QuvView* navigatedView(const QuvCameraInfo& info) { return Quv::instance(false)->View_Get(info.getView()); }
} // namespace

void QuvDefaultMouseNavigator::setReset(QuvCameraInfo& info)
{
    QuvView* view = navigatedView(info);
    if (!view)
        return;
    float t[3];
    view->GetTranslation(t);
    _resetTranslation.set(t[0], t[1] - view->GetEyeheight(), t[2]);
    float q[4];
    view->GetRotationQuat(q, 8);
    _resetHead.set(q[0], q[1], q[2], q[3]);
}

void QuvDefaultMouseNavigator::reset(QuvCameraInfo& info)
{
    osg::ref_ptr<QuvView> view = navigatedView(info);
    if (!view)
        return;
    const osg::Vec3f& t = _resetTranslation;
    view->SetTranslation(t.x(), t.y(), t.z(), 2, 4, true);
    view->SetRotationQuat(_resetHead.x(), _resetHead.y(), _resetHead.z(), _resetHead.w(), 8, 0);
    float v[3];
    view->GetVelocity(v, 0);
    view->SetVelocity(0.0f, v[1], 0.0f, 0);
    view->updateClusterLink();
}
