#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "events/QuvHotspot.h"
#include "render/QuvView.h"
#include "scene/QuvNode.h"

void Quv::Hotspot_Add(int id, int type, int node, float a, float b, float c, float d, float e, float f)
{
    QuvContext& context = QuvEngineState::get().context();
    QuvHotspot* tester = QuvHotspot::findOrCreate(context.views.get(0));
    tester->add(id, type, context.nodes.get(node), a, b, c, d, e, f);
}

void Quv::Hotspot_Remove(int id)
{
    if (QuvHotspot* tester = QuvHotspot::find())
        tester->remove(id);
}

void Quv::Hotspot_Update(const quv::Event&)
{
    if (QuvHotspot* tester = QuvHotspot::find())
        tester->update();
}
