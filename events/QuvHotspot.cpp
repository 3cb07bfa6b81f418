#include "events/QuvHotspot.h"

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "events/QuvEventManager.h"
#include "render/QuvView.h"
#include "scene/QuvNode.h"

#include <cmath>
#include <vector>

namespace {
// The hub owns the tester; this only finds it, and the tester clears it when it goes.
QuvHotspot* theTester = nullptr;

bool insideRect(float x, float z, float cx, float cz, float hx, float hz)
{
    return std::fabs(x - cx) < hx && std::fabs(z - cz) < hz;
}

bool outsideRect(float x, float z, float cx, float cz, float hx, float hz)
{
    return std::fabs(x - cx) > hx || std::fabs(z - cz) > hz;
}

float distance2D(float x, float z, float cx, float cz)
{
    const float dx = x - cx;
    const float dz = z - cz;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

QuvHotspot* QuvHotspot::find() { return theTester; }

QuvHotspot* QuvHotspot::findOrCreate(QuvView* view)
{
    if (!theTester)
        QuvEventManager::get().addHandler(UPDATE_EVENT, new QuvHotspot(view), 10);
    return theTester;
}

QuvHotspot::QuvHotspot(QuvView* view) : _view(view) { theTester = this; }

QuvHotspot::~QuvHotspot()
{
    if (theTester == this)
        theTester = nullptr;
}

void QuvHotspot::setView(QuvView* view) { _view = view; }

void QuvHotspot::handleEvent(const quv::Event& event)
{
    if (event.id == UPDATE_EVENT)
        update();
}

void QuvHotspot::add(int id, int type, QuvNode* node, float a, float b, float c, float d, float e, float f)
{
    remove(id);
    _hotspots.push_back(Record{type, id, a, b, c, d, e, f, node});
}

void QuvHotspot::remove(int id)
{
    _hotspots.remove_if([id](const Record& record) { return record.id == id; });
}

bool QuvHotspot::fires(const Record& r, float x, float y, float z)
{
    float offset[3] = {0.0f, 0.0f, 0.0f};
    if (r.node.valid())
        r.node->GetPosition(offset, 4);
    const float cx = offset[0] + r.a;
    const float cz = offset[2] + r.b;
    const float dy = std::fabs(y - (offset[1] + r.f));
    switch (r.type)
    {
    case 1: return insideRect(x, z, cx, cz, r.c, r.d);
    case 2: return outsideRect(x, z, cx, cz, r.c, r.d);
    case 3: return distance2D(x, z, cx, cz) < r.c;
    case 4: return distance2D(x, z, cx, cz) > r.c;
    case 5: return insideRect(x, z, cx, cz, r.c, r.d) && dy < r.e;
    case 6: return outsideRect(x, z, cx, cz, r.c, r.d) || dy > r.e;
    default: return false;
    }
}

void QuvHotspot::update()
{
    if (!_view.valid() || _hotspots.empty() || !QuvEventManager::get().eventRegistered(HOTSPOT_EVENT))
        return;
    osg::ref_ptr<QuvHotspot> hold = this;
    float p[3];
    _view->GetTranslation(p);
    std::vector<int> fired;
    for (const Record& record : _hotspots)
        if (fires(record, p[0], p[1], p[2]))
            fired.push_back(record.id);
    // Every removal happens before the first event, so handlers see a list
    // without the fired hotspots and may add new ones with the same ids.
    for (int id : fired)
        remove(id);
    for (int id : fired)
        sendHotspotEvent(id, p[0], p[1], p[2]);
}

void sendHotspotEvent(int id, float x, float y, float z)
{
    HotSpotEvent event(id, x, y, z);
    QuvEventManager::get().sendEvent(event);
}
