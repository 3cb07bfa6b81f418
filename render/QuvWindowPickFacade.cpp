// The facade members that pick through a window. They run without the yield
// bracket: a script thread let in meanwhile could change the graph under the
// traversal.

#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "scene/NodeQueries.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvObjectData.h"

#include <set>
#include <utility>
#include <vector>

namespace {

// The facade always picks among nodes with the pick bit.
constexpr unsigned kPickMask = 0x1;

QuvWindow* windowOf(int id) { return QuvEngineState::get().context().windows.get(id); }

using RectHits = std::vector<osgUtil::PolytopeIntersector::Intersection>;

// Appends the engine node of each hit, once per node, or with perDrawable
// once per (path, drawable); whether an id was appended.
bool appendRectIds(const RectHits& hits, std::list<int>& ids, bool perDrawable)
{
    std::set<int> nodes;
    std::set<std::pair<osg::NodePath, const osg::Drawable*>> drawables;
    bool appended = false;
    for (const auto& hit : hits)
    {
        const int id = findNodeIdInPath(hit.nodePath, QuvNodeData::TARGET);
        if (perDrawable && !drawables.insert({hit.nodePath, hit.drawable.get()}).second)
            continue;
        if (id < 0 || (!perDrawable && !nodes.insert(id).second))
            continue;
        ids.push_back(id);
        appended = true;
    }
    return appended;
}

bool pickRect(int window, int parent, std::list<int>& ids, float x1, float y1, float x2, float y2, int eye,
              bool perDrawable)
{
    QuvWindow* w = windowOf(window);
    RectHits hits;
    if (!w || !w->PickRect(x1, y1, x2, y2, parent, kPickMask, hits, eye))
        return false;
    return appendRectIds(hits, ids, perDrawable);
}

} // namespace

bool Quv::Window_Pick(int window, int parent, std::list<QuvIntersectInfo>& results, float x, float y, int eye,
                      int flags)
{
    QuvWindow* w = windowOf(window);
    // A hidden window answers false even when the list held records before.
    if (!w || !w->GetVisible(0) || !w->GetObjectActive())
        return false;
    if (x < 0.0f && y < 0.0f)
        if (QuvViewer* viewer = QuvEngineState::get().viewer.get())
            viewer->getMousePosition(x, y, false);
    QuvPickHits hits;
    if (w->Pick(x, y, parent, kPickMask, hits, eye, static_cast<unsigned>(flags), nullptr))
        for (const auto& hit : hits)
        {
            QuvIntersectInfo info;
            if (info.set(hit, flags, -1))
                results.push_back(info);
        }
    return !results.empty();
}

bool Quv::Window_PickRect(int window, int parent, std::list<int>& ids, float x1, float y1, float x2, float y2,
                          int eye)
{
    return pickRect(window, parent, ids, x1, y1, x2, y2, eye, false);
}

bool Quv::Window_PickRectDetail(int window, int parent, std::list<int>& ids, float x1, float y1, float x2, float y2,
                                int eye)
{
    return pickRect(window, parent, ids, x1, y1, x2, y2, eye, true);
}
