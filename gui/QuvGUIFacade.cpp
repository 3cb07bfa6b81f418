// The widget, canvas, radio-group and theme members of the facade.

#include "core/Quv.h"

#include "core/EventIds.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "events/QuvInputHandler.h"
#include "gui/QuvCanvasPickSurface.h"
#include "gui/QuvGUICanvas.h"
#include "gui/QuvGUIGroup.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvTheme.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvIntersectInfo.h"

#include <memory>

namespace {

constexpr int kClampToEdge = 33071;

QuvGUINode* findGUINode(int id) { return dynamic_cast<QuvGUINode*>(quvFindNode(id)); }

QuvGUICanvas* findCanvas(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 19 ? dynamic_cast<QuvGUICanvas*>(node) : nullptr;
}

// Loads the image as a 2D texture (once per file name) with clamped edges; -1 when it does not load.
int clampedTexture(Quv& engine, const char* file, float anisotropy)
{
    const int texture = engine.AddTexture(file, 1, 16);
    if (QuvTexture* loaded = engine.Tex_Get(texture, 0))
    {
        loaded->SetWrap(0, kClampToEdge);
        loaded->SetWrap(1, kClampToEdge);
        if (anisotropy > 0.0f)
            loaded->SetAnisotropy(anisotropy);
    }
    return texture;
}

// Puts the canvas over the window and shows it in a screen mode.
void setScreenMode(Quv& engine, int id, int window, int mode, float fov)
{
    if (QuvEngineState::get().context().windows.valid(window))
        engine.Node_SetParent(id, -5, window, nullptr);
    if (QuvGUICanvas* canvas = findCanvas(id))
        canvas->setRenderScreen(mode, fov);
}

} // namespace

// ---- GUI groups and canvases -------------------------------------------------------------

int Quv::AddGUIGroup(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    osg::ref_ptr<QuvGUIGroup> group = new QuvGUIGroup;
    return AddNode(group.get(), index, parent);
}

int Quv::AddGUICanvas(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    osg::ref_ptr<QuvGUICanvas> canvas = new QuvGUICanvas;
    const int id = AddNode(canvas.get(), index, parent);
    if (id < 0)
        return id;
    const int texture = clampedTexture(*this, "images/cursor.png", 8.0f);
    if (texture >= 0)
        Node_SetTexture(id, texture, "canvas_cursor", 0, 0, nullptr, 0, -1);
    return id;
}

// ---- Widget members ------------------------------------------------------------------------

void Quv::GUI_SetEnabled(int id, int enabled)
{
    if (QuvGUINode* node = findGUINode(id))
        node->setEnabled(enabled == -1 ? !node->getEnabled() : enabled != 0);
}

int Quv::GUI_GetEnabled(int id)
{
    QuvGUINode* node = findGUINode(id);
    return node && node->getEnabled() ? 1 : 0;
}

void Quv::GUI_SetLength(int id, float length)
{
    if (QuvGUINode* node = findGUINode(id))
        node->setLength(length);
}

float Quv::GUI_GetLength(int id)
{
    QuvGUINode* node = findGUINode(id);
    return node ? node->getLength() : 0.0f;
}

bool Quv::GUI_GetFocus(int id)
{
    QuvGUINode* node = findGUINode(id);
    return node && node->getFocus();
}

bool Quv::GUI_GetHover(int id)
{
    QuvGUINode* node = findGUINode(id);
    return node && node->getHover();
}

void Quv::GUI_SetTexture(int id, const char* file, const char* name)
{
    if (!file || !*file)
        return;
    const int texture = clampedTexture(*this, file, 0.0f);
    if (texture >= 0)
        Node_SetTexture(id, texture, name, 0, 0, nullptr, 0, -1);
}

void Quv::GUI_SetTheme(int id, const QuvTheme* theme)
{
    if (QuvGUINode* node = findGUINode(id))
        node->setTheme(theme);
}

void Quv::GUI_SetFocus(int id, bool focus)
{
    QuvGUIHandler* handler = QuvGUIHandler::find();
    QuvGUINode* node = findGUINode(id);
    if (!handler || !node)
        return;
    if (!focus)
    {
        handler->setFocus(nullptr, nullptr);
        return;
    }
    osg::ref_ptr<QuvPickSurface> owner = QuvPickSurface::findParentPickSurface(node->getTransform());
    if (owner)
        handler->setFocus(node, owner.get());
}

int Quv::GUI_GetFocusedNode()
{
    QuvGUIHandler* handler = QuvGUIHandler::find();
    const int id = handler ? handler->getFocusedNodeId() : -1;
    return quvFindNode(id) ? id : -1;
}

void Quv::GUI_SetModal(int id, int modal)
{
    QuvGUIHandler* handler = QuvGUIHandler::find();
    if (QuvNode* node = quvFindNode(id); handler && node)
        handler->setModal(node, modal != 0);
}

int Quv::GUI_GetModalNode()
{
    QuvGUIHandler* handler = QuvGUIHandler::find();
    QuvNode* modal = handler ? handler->getModalNode() : nullptr;
    return modal && quvFindNode(modal->GetID()) == modal ? modal->GetID() : -1;
}

// ---- Canvases ----------------------------------------------------------------------------------

void Quv::Canvas_SetRenderWorldOverlay(int id, int width, int height, float fov, float distance)
{
    if (QuvGUICanvas* canvas = findCanvas(id))
        canvas->setRenderWorldOverlay(width, height, fov, distance);
}

void Quv::Canvas_SetRenderWorld(int id, int width, int height, float worldWidth, float worldHeight)
{
    if (QuvGUICanvas* canvas = findCanvas(id))
        canvas->setRenderWorld(width, height, worldWidth, worldHeight);
}

void Quv::Canvas_SetRenderScreenOrtho(int id, int window)
{
    setScreenMode(*this, id, window, QuvGUICanvas::SCREEN_ORTHO, 0.0f);
}

void Quv::Canvas_SetRenderScreenPerspective(int id, float fov, int window)
{
    setScreenMode(*this, id, window, QuvGUICanvas::SCREEN_PERSPECTIVE, fov);
}

void Quv::Canvas_SetMouseStyle(int id, int style, int operation)
{
    if (QuvGUICanvas* canvas = findCanvas(id))
        canvas->setMouseStyle(style, operation);
}

int Quv::Canvas_GetMouseStyle(int id)
{
    QuvGUICanvas* canvas = findCanvas(id);
    return canvas ? canvas->getMouseStyle() : 0;
}

int Quv::Canvas_GetRenderMode(int id)
{
    QuvGUICanvas* canvas = findCanvas(id);
    return canvas ? canvas->getRenderMode() : 0;
}

int Quv::Canvas_SendMouseButtonEvent(int id, int button, int down)
{
    QuvGUICanvas* canvas = findCanvas(id);
    QuvGUIHandler* handler = QuvGUIHandler::find();
    if (!canvas || !handler)
        return 0;
    if (handler->getFocusNode() && handler->getFocusOwner() != canvas)
        return 0;
    osg::ref_ptr<QuvPickSurface> surface = new QuvCanvasPickSurface(canvas, nullptr);
    std::unique_ptr<quv::Event> event(down ? QuvInputHandler::makeMouseDownEvent(button, 0.0f, 0.0f)
                                           : QuvInputHandler::makeMouseUpEvent(button, 0.0f, 0.0f));
    osg::ref_ptr<QuvGUIHandler> held = handler;
    held->dispatch(*event, surface.get());
    return (event->stop ? 1 : 0) + (event->handled ? 2 : 0);
}

bool Quv::Canvas_Pick(int id, float x, float y, int mode, int flags, std::list<QuvIntersectInfo>& hits)
{
    // The pick walks the canvas's graph, which a script thread let in could
    // change under it: it runs with the bracket closed.
    QuvGUICanvas* canvas = findCanvas(id);
    if (!canvas)
        return false;
    if (canvas->GetVisible(nullptr, 0))
    {
        if (mode == 65)
        {
            const osg::Vec4f rect = canvas->getRect();
            x = rect[0] + (rect[2] - rect[0]) * x;
            y = rect[1] + (rect[3] - rect[1]) * y;
        }
        osg::ref_ptr<QuvPickSurface> surface = new QuvCanvasManualPickSurface(canvas, x, y);
        QuvPickHits found;
        surface->pick(x, y, 1u, static_cast<unsigned>(flags) | QuvPickSurface::DRAWING_ORDER, found);
        for (const auto& hit : found)
        {
            QuvIntersectInfo info;
            if (info.set(hit, flags, -1))
                hits.push_back(info);
        }
    }
    return !hits.empty();
}

void Quv::Canvas_LineToCursor(int id, float x0, float y0, float z0, float x1, float y1, float z1, int mode,
                              bool move, float* out)
{
    if (out)
        out[0] = out[1] = 0.0f;
    QuvGUICanvas* canvas = findCanvas(id);
    if (!canvas || !out)
        return;
    const int renderMode = canvas->getRenderMode();
    if (renderMode == QuvGUICanvas::SCREEN_ORTHO || renderMode == QuvGUICanvas::SCREEN_PERSPECTIVE)
    {
        const osg::Vec2f cursor = canvas->getCursorPosition(mode == 65);
        out[0] = cursor.x();
        out[1] = cursor.y();
        return;
    }
    osg::Vec2f pixels;
    // The facade's z points the other way.
    if (!canvas->lineToCanvas(osg::Vec3d(x0, y0, -z0), osg::Vec3d(x1, y1, -z1), pixels))
        return;
    if (move)
        canvas->setCursorPosition(pixels.x(), pixels.y(), false, true);
    if (mode == 65)
    {
        const osg::Vec4f rect = canvas->getRect();
        const float width = rect[2] - rect[0], height = rect[3] - rect[1];
        pixels.set(width != 0.0f ? (pixels.x() - rect[0]) / width : 0.0f,
                   height != 0.0f ? (pixels.y() - rect[1]) / height : 0.0f);
    }
    out[0] = pixels.x();
    out[1] = pixels.y();
}

// ---- Theme ---------------------------------------------------------------------------------------

void Quv::Theme_GetColor(int slot, float* rgba) { QuvTheme::get().getColor(slot, rgba); }

void Quv::Theme_SetColor(int slot, float r, float g, float b, float a) { QuvTheme::get().setColor(slot, r, g, b, a); }

void Quv::Theme_UpdateObjects()
{
    std::vector<osg::ref_ptr<QuvGUINode>> widgets;
    QuvEngineState::get().context().nodes.forEach([&widgets](int, QuvNode* node) {
        if (auto* widget = dynamic_cast<QuvGUINode*>(node))
            widgets.push_back(widget);
    });
    for (const osg::ref_ptr<QuvGUINode>& widget : widgets)
        widget->setTheme(&QuvTheme::get());
}
