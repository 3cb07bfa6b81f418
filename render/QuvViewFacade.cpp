// The facade members that make, remove and drive views.

#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "events/QuvHotspot.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvWindow.h"
#include "scene/NodeQueries.h"
#include "scene/QuvLight.h"

#include <osg/Notify>

#include <algorithm>
#include <initializer_list>

namespace {

// f(view) with a reference held for the call; nothing for an unknown id.
template <class F>
void withView(int id, F&& f)
{
    if (osg::ref_ptr<QuvView> view = engineContext().views.get(id))
        f(*view);
}

void fill(float* out, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), out); }

// Gives the new view its own head light, entered in the current node table.
void addOwnHeadLight(Quv& engine, QuvView& view)
{
    osg::ref_ptr<QuvLight> light = new QuvLight(&view);
    addChildWithoutCycle(light->getModel(), light->getTransform());
    const int id = engineContext().nodes.addObject(light.get());
    view.SetHeadLight(light.get(), id);
    engine.ResourceContext_AddResource(light.get());
}

// View 0 of a later context shows the main view's head light, entered in this
// context's node table under an id of its own.
void shareMainHeadLight(QuvView& view)
{
    QuvContext* main = engineState().contexts.get(0);
    QuvView* mainView = main ? main->views.get(0) : nullptr;
    QuvLight* light = mainView ? mainView->GetHeadLight() : nullptr;
    if (!light)
        return;
    view.SetHeadLight(light, engineContext().nodes.add(light));
}

} // namespace

int Quv::AddView(int scene)
{
    QuvContext& c = engineContext();
    if (!c.scenes.valid(scene))
        return -1;
    osg::ref_ptr<QuvView> view = new QuvView;
    const int id = c.views.addObject(view.get());
    View_SetScene(id, scene, 3);
    ResourceContext_AddResource(view.get());
    if (id != 0 || engineState().currentContextId == 0)
        addOwnHeadLight(*this, *view);
    else
        shareMainHeadLight(*view);
    return id;
}

bool Quv::View_Remove(int id)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvView> view = c.views.get(id);
    if (!view)
        return false;
    if (id == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot delete main view" << std::endl;
        return false;
    }
    if (view->GetHeadLight())
        Node_Remove(view->GetHeadLightId(), false);
    if (c.viewManager && c.viewManager->viewIndex == id)
        c.viewManager->viewIndex = -1;
    QuvView* mainView = c.views.get(0);
    if (QuvHotspot* tester = QuvHotspot::find())
        if (tester->getView() == view.get())
            tester->setView(mainView);
    c.windows.forEach([&view, mainView](int, QuvWindow* window) {
        if (window->GetView() == view.get())
            window->SetView(mainView);
    });
    Linkable_Unlink(view.get());
    return quvRemoveFromTable(*this, c.views, id);
}

QuvView* Quv::View_Get(int view) { return engineContext().views.get(view); }

void Quv::View_SetScene(int view, int scene, int which)
{
    QuvScene* target = engineContext().scenes.get(scene);
    if (!target)
        return;
    withView(view, [target, which](QuvView& v) { v.SetScene(target, which); });
}

int Quv::View_GetScene(int view, int eye)
{
    QuvView* v = engineContext().views.get(view);
    if (!v)
        return -1;
    QuvScene* scene = eye == 2 ? v->getRightScene() : v->getLeftScene();
    return scene ? scene->GetID() : -1;
}

void Quv::View_GetTranslation(int view, float* out)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withView(view, [out](QuvView& v) { v.GetTranslation(out); });
}

void Quv::View_SetTranslation(int view, float x, float y, float z, unsigned mode, int type)
{
    withView(view, [=](QuvView& v) { v.SetTranslation(x, y, z, mode, type, false); });
}

void Quv::View_SetLookAt(int view, float x, float y, float z, float roll, unsigned bits)
{
    withView(view, [=](QuvView& v) { v.SetLookAt(x, y, z, roll, bits); });
}

void Quv::View_SetRotationAxisAngle(int view, float x, float y, float z, float angle, unsigned bits, int type)
{
    withView(view, [=](QuvView& v) { v.SetRotationAxisAngle(x, y, z, angle, bits, type); });
}

void Quv::View_SetRotationQuat(int view, float x, float y, float z, float w, unsigned bits, int type)
{
    withView(view, [=](QuvView& v) { v.SetRotationQuat(x, y, z, w, bits, type); });
}

void Quv::View_SetRotationEuler(int view, float yaw, float pitch, float roll, unsigned bits, int type)
{
    withView(view, [=](QuvView& v) { v.SetRotationEuler(yaw, pitch, roll, bits, type); });
}

void Quv::View_GetRotationEuler(int view, float* out, unsigned bits)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withView(view, [out, bits](QuvView& v) { v.GetRotationEuler(out, bits); });
}

void Quv::View_GetRotationQuat(int view, float* out, unsigned bits)
{
    fill(out, {0.0f, 0.0f, 0.0f, 1.0f});
    withView(view, [out, bits](QuvView& v) { v.GetRotationQuat(out, bits); });
}

void Quv::View_GetRotationAxisAngle(int view, float* out, unsigned bits)
{
    fill(out, {0.0f, 1.0f, 0.0f, 0.0f});
    withView(view, [out, bits](QuvView& v) { v.GetRotationAxisAngle(out, bits); });
}

void Quv::View_GetLookVector(int view, float* out, unsigned bits)
{
    fill(out, {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f});
    withView(view, [out, bits](QuvView& v) { v.GetLookVector(out, bits); });
}

void Quv::View_GetMatrix(int view, float* out, unsigned bits)
{
    fill(out, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    withView(view, [out, bits](QuvView& v) { v.GetMatrix(out, bits); });
}

void Quv::View_SetMatrix(int view, const float* m, unsigned bits, int type)
{
    withView(view, [=](QuvView& v) { v.SetMatrix(m, bits, type); });
}

void Quv::View_Reset(int view, unsigned bits)
{
    withView(view, [bits](QuvView& v) { v.Reset(bits); });
}

void Quv::View_SetEyeHeight(int view, float height, bool alsoPosition)
{
    withView(view, [=](QuvView& v) { v.SetEyeheight(height, alsoPosition); });
}

void Quv::View_SetVelocity(int view, float x, float y, float z, int type)
{
    withView(view, [=](QuvView& v) { v.SetVelocity(x, y, z, type); });
}

void Quv::View_GetVelocity(int view, float* out, int type)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withView(view, [out, type](QuvView& v) { v.GetVelocity(out, type); });
}

void Quv::View_SetGravity(int view, float gravity)
{
    withView(view, [gravity](QuvView& v) { v.SetGravity(gravity); });
}

void Quv::View_SetStepSize(int view, float size)
{
    withView(view, [size](QuvView& v) { v.SetStepSize(size); });
}

void Quv::View_SetCollisionBuffer(int view, float buffer)
{
    withView(view, [buffer](QuvView& v) { v.SetCollisionBuffer(buffer); });
}

void Quv::View_SetCollision(int view, bool on)
{
    withView(view, [on](QuvView& v) { v.SetCollision(on); });
}

void Quv::View_MoveRelative(int view, int mode)
{
    withView(view, [mode](QuvView& v) { v.MoveRelative(mode); });
}

void Quv::View_Move(int view, float x, float y, float z, unsigned mode)
{
    withView(view, [=](QuvView& v) { v.Move(x, y, z, mode); });
}

int Quv::View_GetHeadLight(int view)
{
    QuvView* v = engineContext().views.get(view);
    if (!v || !v->GetHeadLight())
        return -1;
    // The id given in AddView, as long as this context's table still holds the light there.
    const int id = v->GetHeadLightId();
    return engineContext().nodes.get(id) == v->GetHeadLight() ? id : -1;
}
