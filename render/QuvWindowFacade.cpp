// The facade members that make, remove, order and drive windows. Each finds
// its window by id in the current context and forwards; on a bad id a setter
// does nothing and a getter answers its fallback, with out-parameters filled
// before the check.

#include "core/Quv.h"

#include "core/FiniteArguments.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "gui/QuvGUIHandler.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "scene/QuvNode.h"

#include <osg/Matrixf>
#include <osg/Notify>

#include <algorithm>
#include <initializer_list>

namespace {

QuvWindow* findWindow(int id) { return engineContext().windows.get(id); }

// f(window) for the window of the id; nothing for a bad id.
template <class F>
void withWindow(int id, F&& f)
{
    if (QuvWindow* window = findWindow(id))
        f(*window);
}

// f(window) for the window of the id; the fallback for a bad id.
template <class R, class F>
R windowResult(int id, R fallback, F&& f)
{
    QuvWindow* window = findWindow(id);
    return window ? f(*window) : fallback;
}

void fill(float* out, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), out); }

void fillIdentity(float* out16)
{
    const osg::Matrixf identity;
    std::copy(identity.ptr(), identity.ptr() + 16, out16);
}

bool hasWindows(const QuvContext& c)
{
    for (int id = 0; id < c.windows.size(); ++id)
        if (c.windows.valid(id))
            return true;
    return false;
}

// Takes the window's focus away from the view manager and the GUI.
void dropFocus(QuvWindow& window)
{
    QuvViewManager* manager = engineContext().viewManager.get();
    if (manager && manager->window.get() == &window)
        manager->setWindow(nullptr);
    QuvGUIHandler* gui = QuvGUIHandler::find();
    if (gui && gui->getFocusOwner() == &window)
        gui->setFocus(nullptr, nullptr);
    // The window's hover set names it by a plain pointer.
    if (gui)
        gui->forgetHoverObject(&window);
}

} // namespace

// ---- Making, removing and ordering ------------------------------------------------

int Quv::AddWindow(int view)
{
    QuvContext& c = engineContext();
    QuvView* shown = c.views.get(view);
    if (!shown)
        return -1;
    osg::ref_ptr<QuvWindow> window = new QuvWindow(shown, QuvEngineState::get().viewer.get());
    window->SetComputeStats(Stats_GetEnabled());
    c.windowOrder.add(window.get(), 0);
    if (!hasWindows(c))
    {
        window->SetPosition(0.0f, 1.0f, 0);
        window->SetSize(1.0f, 1.0f, 0);
    }
    ResourceContext_AddResource(window.get());
    return c.windows.addObject(window.get());
}

bool Quv::Window_Remove(int id)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvWindow> window = c.windows.get(id);
    if (!window)
        return false;
    if (id == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot delete main window" << std::endl;
        return false;
    }
    dropFocus(*window);
    std::vector<osg::ref_ptr<quv::Linkable>> linkables;
    window->GetLinkableList(linkables);
    for (const auto& linkable : linkables)
        Linkable_Unlink(linkable.get());
    QuvNode::notifyWindowRemove(id);
    c.windowOrder.remove(window.get());
    return quvRemoveFromTable(*this, c.windows, id);
}

void Quv::Window_SetDrawOrder(int id, int order)
{
    withWindow(id, [order](QuvWindow& w) {
        QuvPriorityList<QuvWindow>& list = engineContext().windowOrder;
        osg::ref_ptr<QuvWindow> keep = &w;
        list.remove(&w);
        list.add(&w, order);
    });
}

int Quv::Window_GetDrawOrder(int id)
{
    return windowResult(id, 0, [](QuvWindow& w) {
        for (const auto& entry : engineContext().windowOrder)
            if (entry.object.get() == &w)
                return entry.priority;
        return 0;
    });
}

QuvWindow* Quv::Window_Get(int id) { return findWindow(id); }

// ---- Scenes, view and layers --------------------------------------------------------

void Quv::Window_SetScene(int id, int scene, int eyes)
{
    QuvScene* shown = engineContext().scenes.get(scene);
    if (!shown)
        return;
    withWindow(id, [&](QuvWindow& w) { w.SetScene(shown, eyes); });
}

int Quv::Window_GetScene(int id, int eye)
{
    return windowResult(id, -1, [eye](QuvWindow& w) {
        QuvScene* scene = w.GetScene(eye);
        return scene ? scene->GetID() : -1;
    });
}

void Quv::Window_SetView(int id, int view)
{
    QuvView* shown = engineContext().views.get(view);
    if (!shown)
        return;
    withWindow(id, [&](QuvWindow& w) { w.SetView(shown); });
}

int Quv::Window_GetView(int id)
{
    return windowResult(id, -1, [](QuvWindow& w) { return w.GetView() ? w.GetView()->GetID() : -1; });
}

void Quv::Window_SetViewLinkable(int id, quv::Linkable* linkable, int frame, int eyes)
{
    withWindow(id, [&](QuvWindow& w) { w.SetViewLinkable(linkable, frame, eyes); });
}

quv::Linkable* Quv::Window_GetViewLinkable(int id, int eye)
{
    return windowResult(id, static_cast<quv::Linkable*>(nullptr),
                        [eye](QuvWindow& w) { return w.GetViewLinkable(eye); });
}

void Quv::Window_SetVisible(int id, int value, int layer)
{
    withWindow(id, [&](QuvWindow& w) { w.SetVisible(value, layer); });
}

bool Quv::Window_GetVisible(int id, int layer)
{
    return windowResult(id, false, [layer](QuvWindow& w) { return w.GetVisible(layer); });
}

void Quv::Window_GetNodeList(int id, std::list<int>& ids, int parent, bool all)
{
    withWindow(id, [&](QuvWindow& w) { w.GetOverlayNodeList(ids, parent, all); });
}

void Quv::Window_SetCullMask(int id, unsigned mask, int eyes, int op)
{
    withWindow(id, [&](QuvWindow& w) { w.SetCullMask(mask, eyes, op); });
}

unsigned Quv::Window_GetCullMask(int id, int eye)
{
    return windowResult(id, 0u, [eye](QuvWindow& w) { return w.GetCullMask(eye); });
}

void Quv::Window_SetDefaultCanvas(int id, int canvas)
{
    withWindow(id, [canvas](QuvWindow& w) {
        QuvNode* node = engineContext().nodes.get(canvas);
        w.SetDefaultCanvas(node && node->GetType() == 19 ? canvas : -1);
    });
}

int Quv::Window_GetDefaultCanvas(int id)
{
    return windowResult(id, -1, [](QuvWindow& w) { return w.GetDefaultCanvas(); });
}

// ---- Viewport and clearing ------------------------------------------------------------

void Quv::Window_SetPos(int id, float x, float y, int mode)
{
    withWindow(id, [&](QuvWindow& w) { w.SetPosition(x, y, mode); });
}

void Quv::Window_GetPos(int id, float* xy, int mode)
{
    fill(xy, {0.0f, 0.0f});
    withWindow(id, [&](QuvWindow& w) { w.GetPosition(xy, mode); });
}

void Quv::Window_SetSize(int id, float width, float height, int mode)
{
    // The size becomes the window's viewport and the buffers drawn for it.
    if (!quv::acceptFinite("Window_SetSize", {width, height}))
        return;
    withWindow(id, [&](QuvWindow& w) { w.SetSize(width, height, mode); });
}

void Quv::Window_GetSize(int id, float* size, int mode)
{
    fill(size, {0.0f, 0.0f});
    withWindow(id, [&](QuvWindow& w) { w.GetSize(size, mode); });
}

void Quv::Window_SetClearColor(int id, float r, float g, float b, float a)
{
    withWindow(id, [&](QuvWindow& w) { w.SetClearColor(r, g, b, a); });
}

void Quv::Window_GetClearColor(int id, float* rgba)
{
    fill(rgba, {0.0f, 0.0f, 0.0f, 1.0f});
    withWindow(id, [&](QuvWindow& w) { w.GetClearColor(rgba); });
}

void Quv::Window_SetClearMask(int id, int mask, int op)
{
    withWindow(id, [&](QuvWindow& w) { w.SetClearMask(mask, op); });
}

int Quv::Window_GetClearMask(int id)
{
    return windowResult(id, 0, [](QuvWindow& w) { return w.GetClearMask(); });
}

// ---- Projection and camera ----------------------------------------------------------------

void Quv::Window_SetClip(int id, double nearClip, double farClip, int eyes)
{
    withWindow(id, [&](QuvWindow& w) { w.SetClip(nearClip, farClip, eyes); });
}

void Quv::Window_SetFOV(int id, double fov, double aspect)
{
    withWindow(id, [&](QuvWindow& w) { w.SetFOV(fov, aspect); });
}

void Quv::Window_SetNearFarRatio(int id, float ratio)
{
    withWindow(id, [&](QuvWindow& w) { w.SetNearFarRatio(ratio); });
}

double Quv::Window_GetNearClip(int id, int eye)
{
    return windowResult(id, 0.0, [eye](QuvWindow& w) { return w.GetNearClip(eye); });
}

double Quv::Window_GetFarClip(int id, int eye)
{
    return windowResult(id, 0.0, [eye](QuvWindow& w) { return w.GetFarClip(eye); });
}

double Quv::Window_GetVerticalFOV(int id, int eye)
{
    return windowResult(id, 40.0, [eye](QuvWindow& w) { return w.GetVerticalFOV(eye); });
}

double Quv::Window_GetHorizontalFOV(int id, int eye)
{
    return windowResult(id, 40.0, [eye](QuvWindow& w) { return w.GetHorizontalFOV(eye); });
}

double Quv::Window_GetAspectRatio(int id, int eye)
{
    return windowResult(id, 1.0, [eye](QuvWindow& w) { return w.GetAspectRatio(eye); });
}

bool Quv::Window_GetAutoAspectRatio(int id)
{
    return windowResult(id, false, [](QuvWindow& w) { return w.GetAutoAspectRatio(); });
}

bool Quv::Window_GetAutoClip(int id)
{
    return windowResult(id, false, [](QuvWindow& w) { return w.GetAutoClip(); });
}

void Quv::Window_GetProjectionMatrix(int id, float* m16, int eye)
{
    fillIdentity(m16);
    withWindow(id, [&](QuvWindow& w) { w.GetProjectionMatrix(m16, eye); });
}

void Quv::Window_GetViewMatrix(int id, float* m16, int eye)
{
    fillIdentity(m16);
    withWindow(id, [&](QuvWindow& w) { w.GetViewMatrix(m16, eye); });
}

void Quv::Window_SetFrustum(int id, float left, float right, float bottom, float top, float nearClip, float farClip,
                            int eye)
{
    withWindow(id, [&](QuvWindow& w) { w.SetFrustum(left, right, bottom, top, nearClip, farClip, eye); });
}

void Quv::Window_SetOrtho(int id, float left, float right, float bottom, float top, float nearClip, float farClip,
                          int eye)
{
    withWindow(id, [&](QuvWindow& w) { w.SetOrtho(left, right, bottom, top, nearClip, farClip, eye); });
}

void Quv::Window_SetProjectionMatrix(int id, const float* m16, int eye)
{
    withWindow(id, [&](QuvWindow& w) { w.SetProjectionMatrix(m16, eye); });
}

void Quv::Window_SetCropRect(int id, float x0, float y0, float x1, float y1, int layer)
{
    withWindow(id, [&](QuvWindow& w) { w.SetCropRect(x0, y0, x1, y1, layer); });
}

void Quv::Window_GetCropRect(int id, float* rect, int layer)
{
    fill(rect, {0.0f, 0.0f, 1.0f, 1.0f});
    withWindow(id, [&](QuvWindow& w) { w.GetCropRect(rect, layer); });
}

void Quv::Window_SetViewOffset(int id, const float* m16, int eyes, int order)
{
    withWindow(id, [&](QuvWindow& w) { w.SetViewOffset(m16, eyes, order); });
}

void Quv::Window_GetViewOffset(int id, float* m16, int eye)
{
    fillIdentity(m16);
    withWindow(id, [&](QuvWindow& w) { w.GetViewOffset(m16, eye); });
}

int Quv::Window_GetViewOffsetMultOrder(int id, int eye)
{
    return windowResult(id, 0, [eye](QuvWindow& w) { return w.GetViewOffsetMultOrder(eye); });
}

// ---- Coordinates ----------------------------------------------------------------------------

bool Quv::Window_DisplayToWindow(int id, float x, float y, float& ox, float& oy, int pixels, int eye)
{
    ox = oy = -1.0f;
    return windowResult(id, false, [&](QuvWindow& w) { return w.DisplayToWindow(x, y, ox, oy, pixels, eye); });
}

bool Quv::Window_WindowToDisplay(int id, float x, float y, float& ox, float& oy, int pixels)
{
    ox = oy = -1.0f;
    return windowResult(id, false, [&](QuvWindow& w) { return w.WindowToDisplay(x, y, ox, oy, pixels); });
}

void Quv::Window_ScreenToWorld(int id, float x, float y, float* line6, int eye, int pixels)
{
    std::fill(line6, line6 + 6, 0.0f);
    withWindow(id, [&](QuvWindow& w) { w.ScreenToWorld(x, y, line6, eye, pixels); });
}

void Quv::Window_WorldToScreen(int id, float x, float y, float z, float* out3, int eye, int pixels)
{
    std::fill(out3, out3 + 3, 0.0f);
    withWindow(id, [&](QuvWindow& w) { w.WorldToScreen(x, y, z, out3, eye, pixels); });
}

bool Quv::Window_IsChildCulled(int id, int node, const char* subnode, int eye)
{
    return windowResult(id, false, [&](QuvWindow& w) {
        QuvNode* target = engineContext().nodes.get(node);
        return target ? w.IsNodeCulled(target, subnode, eye) : false;
    });
}

// ---- Stereo ------------------------------------------------------------------------------------

void Quv::Window_SetStereoMode(int id, int flags)
{
    withWindow(id, [flags](QuvWindow& w) { w.SetStereoMode(flags); });
}

int Quv::Window_GetStereoMode(int id)
{
    return windowResult(id, 0, [](QuvWindow& w) { return w.GetStereoMode(); });
}

void Quv::Window_SetStereoSwap(int id, int value)
{
    withWindow(id, [value](QuvWindow& w) { w.SetStereoSwap(value); });
}

int Quv::Window_GetStereoSwap(int id)
{
    return windowResult(id, 0, [](QuvWindow& w) { return w.GetStereoSwap(); });
}

void Quv::Window_SetStereoIPD(int id, float ipd)
{
    withWindow(id, [ipd](QuvWindow& w) { w.SetStereoIPD(ipd); });
}

float Quv::Window_GetStereoIPD(int id)
{
    return windowResult(id, 0.0f, [](QuvWindow& w) { return w.GetStereoIPD(); });
}

void Quv::Window_SetStereoIPDVector(int id, const float* xyz, int order)
{
    withWindow(id, [&](QuvWindow& w) { w.SetStereoIPDVector(xyz, order); });
}

bool Quv::Window_GetStereoIPDVector(int id, float* xyz)
{
    fill(xyz, {0.0f, 0.0f, 0.0f});
    return windowResult(id, false, [xyz](QuvWindow& w) { return w.GetStereoIPDVector(xyz); });
}

int Quv::Window_GetStereoIPDVectorMultOrder(int id)
{
    return windowResult(id, 0, [](QuvWindow& w) { return w.GetStereoIPDVectorMultOrder(); });
}

void Quv::Window_SetScreenDistance(int id, float distance)
{
    withWindow(id, [distance](QuvWindow& w) { w.SetScreenDistance(distance); });
}

float Quv::Window_GetScreenDistance(int id)
{
    return windowResult(id, 0.0f, [](QuvWindow& w) { return w.GetScreenDistance(); });
}

void Quv::Window_SetFusionDistance(int id, float value, int mode)
{
    withWindow(id, [&](QuvWindow& w) { w.SetFusionDistance(value, mode); });
}

float Quv::Window_GetFusionDistance(int id)
{
    return windowResult(id, 0.0f, [](QuvWindow& w) { return w.GetFusionDistance(); });
}

int Quv::Window_GetFusionDistanceMode(int id)
{
    return windowResult(id, 0, [](QuvWindow& w) { return w.GetFusionDistanceMode(); });
}

void Quv::Window_SetStereoOverlap(int id, double overlap)
{
    withWindow(id, [overlap](QuvWindow& w) { w.SetStereoOverlap(overlap); });
}

void Quv::Window_SetStereoOffsetHUD(int id, float pixels)
{
    withWindow(id, [pixels](QuvWindow& w) { w.SetStereoOffsetHUD(pixels); });
}

float Quv::Window_GetStereoOffsetHUD(int id)
{
    return windowResult(id, 0.0f, [](QuvWindow& w) { return w.GetStereoOffsetHUD(); });
}
