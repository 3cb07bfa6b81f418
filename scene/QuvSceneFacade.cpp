// The Scene_ members of the facade that act on one existing scene.

#include "core/Quv.h"

#include "events/physics/QuvPhysicsHost.h"
#include "scene/QuvFacadeLookup.h"

namespace {

constexpr int kPhysicsMode = -7;

} // namespace

QuvScene* Quv::Scene_Get(int id) { return quvFindScene(id); }

void Quv::Scene_SetVisible(int id, int value, int parent)
{
    quvWithScene(id, [&](QuvScene& scene) { scene.Visible(value, parent, true); });
}

// A hint walks the scene's graph, which a script thread let in could change
// under it: it runs with the bracket closed.
void Quv::Scene_Hint(int id, int hint)
{
    quvWithScene(id, [&](QuvScene& scene) { scene.Hint(hint); });
}

void Quv::Scene_SetFogColor(int id, float r, float g, float b, float a)
{
    quvWithScene(id, [&](QuvScene& scene) { scene.SetFogColor(r, g, b, a); });
}

void Quv::Scene_SetFog(int id, int mode, float start, float end, float density)
{
    quvWithScene(id, [&](QuvScene& scene) { scene.SetFog(mode, start, end, density); });
}

void Quv::Scene_GetStats(int id, QuvNodeStats& stats)
{
    quvWithScene(id, [&](QuvScene& scene) { scene.GetStats(stats); });
}

void Quv::Scene_GetNodeList(int id, int parent, std::list<int>& ids, bool all)
{
    quvWithScene(id, [&](QuvScene& scene) { scene.GetNodeList(parent, ids, all); });
}

void Quv::Scene_SetMode(int id, int mode, bool value, int operation, int parent)
{
    QuvScene* scene = quvFindScene(id);
    if (!scene)
        return;
    if (mode != kPhysicsMode)
    {
        scene->SetMode(mode, value, operation, parent);
        return;
    }
    if (Physics_Init())
        QuvPhysicsHost::get().engine()->setEnabled(value);
}
