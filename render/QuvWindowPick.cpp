// Picking through a window: a line under a display position through the
// window's layers, or the box a display rectangle spans.

#include "render/QuvWindow.h"

#include "core/QuvNotifyHandler.h"
#include "gui/QuvGUICanvas.h"
#include "render/QuvScene.h"
#include "render/QuvWindowPickSurface.h"
#include "render/QuvWindowPrivate.h"

#include <osg/Polytope>
#include <osgUtil/IntersectionVisitor>

#include <algorithm>

namespace {

constexpr int kScreenLayer = -3;
constexpr int kOverlay = -4;

// Bits of QuvGUICanvas::collectPickSurfaces' mode: canvases taking events only, or all.
constexpr int kCanvasesWithEvents = 6;
constexpr int kAllCanvases = 1;

// A line pick's root: present, not empty and, when asked, with children taking events.
bool qualifies(const osg::Group* root, bool needEvents)
{
    return root && root->getNumChildren() > 0 && (!needEvents || hasEventChildren(root));
}

} // namespace

bool QuvWindow::preparePick(float x, float y, int& eye, QuvScene*& scene) const
{
    const QuvWindowPrivate& p = *_p;
    if (!p.visible || !GetObjectActive())
        return false;
    for (QuvScene* shown : shownScenes())
        if (shown)
            shown->Visible(p.screenVisible ? 1 : 0, kScreenLayer, false);
    if (eye < 0)
        eye = EyeFromDisplayCoords(x, y, 0);
    scene = GetScene(eye);
    return true;
}

bool QuvWindow::Pick(float x, float y, int parent, unsigned mask, QuvPickHits& hits, int eye, unsigned flags,
                     QuvPickSurfaceList* surfaces) const
{
    const QuvWindowPrivate& p = *_p;
    QuvScene* scene = nullptr;
    if (!preparePick(x, y, eye, scene))
        return false;
    QuvWindow* self = const_cast<QuvWindow*>(this);
    const bool needEvents = (flags & QuvPickSurface::EVENT_CHILDREN) != 0;

    QuvPickSurfaceList layers;
    bool drawingOrder = true;
    if (parent == kScreenLayer)
    {
        if (p.overlayVisible && qualifies(p.overlay.get(), needEvents))
            layers.push_back(new QuvWindowPickSurface(self, p.overlay.get(), eye, false));
        osg::Group* screen = scene ? scene->GetScreenRoot() : nullptr;
        if (p.screenVisible && qualifies(screen, needEvents))
            layers.push_back(new QuvWindowPickSurface(self, screen, eye, true));
        if (QuvGUICanvas::hasCanvases() && scene)
        {
            osg::ref_ptr<QuvWindowPickSurface> world =
                new QuvWindowPickSurface(self, scene->GetWorldRoot(), eye, false);
            const int mode = needEvents ? kCanvasesWithEvents : kAllCanvases;
            for (osg::Group* root : {scene->GetWorldRoot(), p.worldNode.get()})
                if (qualifies(root, needEvents))
                    QuvGUICanvas::collectPickSurfaces(root, mask, mode, world.get(), layers);
        }
    }
    else if (parent == kOverlay)
    {
        if (p.overlayVisible && qualifies(p.overlay.get(), needEvents))
            layers.push_back(new QuvWindowPickSurface(self, p.overlay.get(), eye, false));
    }
    else
    {
        drawingOrder = false;
        osg::Group* world = scene ? scene->GetWorldRoot() : nullptr;
        if (qualifies(world, needEvents))
            layers.push_back(new QuvWindowPickSurface(self, world, eye, false));
    }
    if (layers.empty())
        return false;

    const std::size_t before = hits.size();
    const unsigned layerFlags = flags | (drawingOrder ? QuvPickSurface::DRAWING_ORDER : 0u);
    for (const osg::ref_ptr<QuvPickSurface>& layer : layers)
    {
        const std::size_t had = hits.size();
        layer->pick(x, y, mask, layerFlags, hits);
        if (surfaces)
            surfaces->insert(surfaces->end(), hits.size() - had, layer);
    }
    return hits.size() > before;
}

bool QuvWindow::PickRect(float x1, float y1, float x2, float y2, int parent, unsigned mask,
                         std::vector<osgUtil::PolytopeIntersector::Intersection>& hits, int eye) const
{
    const QuvWindowPrivate& p = *_p;
    QuvScene* scene = nullptr;
    if (!preparePick(x1, y1, eye, scene))
        return false;

    std::vector<osg::Group*> roots;
    if (parent == kScreenLayer || parent == kOverlay)
    {
        if (p.overlayVisible && p.overlay.valid())
            roots.push_back(p.overlay.get());
        osg::Group* screen = scene ? scene->GetScreenRoot() : nullptr;
        if (parent == kScreenLayer && p.screenVisible && screen)
            roots.push_back(screen);
    }
    else if (scene)
        roots.push_back(scene->GetWorldRoot());
    if (roots.empty())
        return false;

    const osg::Viewport* viewport = p.sceneView->getViewport();
    const osg::Matrixd window = viewport ? viewport->computeWindowMatrix() : osg::Matrixd();
    AdjustEyeCoordsForDisplay(x1, y1, eye, 0);
    AdjustEyeCoordsForDisplay(x2, y2, eye, 0);
    int width = 0, height = 0;
    getNativeSize(width, height);
    const double X1 = x1 * static_cast<double>(width - 1), X2 = x2 * static_cast<double>(width - 1);
    const double Y1 = y1 * static_cast<double>(height - 1), Y2 = y2 * static_cast<double>(height - 1);
    // In window coordinates: inside the rectangle and in front of the near plane.
    osg::Polytope box;
    box.add(osg::Plane(1.0, 0.0, 0.0, -std::min(X1, X2)));
    box.add(osg::Plane(-1.0, 0.0, 0.0, std::max(X1, X2)));
    box.add(osg::Plane(0.0, 1.0, 0.0, -std::min(Y1, Y2)));
    box.add(osg::Plane(0.0, -1.0, 0.0, std::max(Y1, Y2)));
    box.add(osg::Plane(0.0, 0.0, 1.0, 0.0));
    const osg::Matrixd viewProjection = eyeViewMatrix(eye) * eyeProjectionMatrix(eye);

    const std::size_t before = hits.size();
    for (osg::Group* root : roots)
    {
        const osg::Camera* camera = root->asCamera();
        osg::Polytope inRoot;
        inRoot.setAndTransformProvidingInverse(box, camera ? camera->getProjectionMatrix() * window
                                                           : viewProjection * window);
        osg::ref_ptr<osgUtil::PolytopeIntersector> intersector = new osgUtil::PolytopeIntersector(inRoot);
        intersector->setIntersectionLimit(osgUtil::Intersector::LIMIT_ONE_PER_DRAWABLE);
        osgUtil::IntersectionVisitor visitor(intersector.get());
        visitor.setTraversalMask(mask);
        {
            // Only this thread is quieted while the traversal warns.
            QuvNotifyHandler::QuietScope quiet;
            root->accept(visitor);
        }
        const osgUtil::PolytopeIntersector::Intersections& found = intersector->getIntersections();
        hits.insert(hits.end(), found.begin(), found.end());
    }
    return hits.size() > before;
}
