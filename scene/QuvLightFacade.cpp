// The facade members of lights and light groups.

#include "core/Quv.h"

#include "scene/QuvFacadeLookup.h"
#include "scene/QuvLight.h"
#include "scene/QuvLightHandler.h"

namespace {

// The light of the id; null for an id that names nothing or a node of another kind.
QuvLight* findLight(int id)
{
    QuvNode* node = quvFindNode(id);
    return node && node->GetType() == 15 ? dynamic_cast<QuvLight*>(node) : nullptr;
}

template <class F>
void withLight(int id, F&& f)
{
    if (QuvLight* light = findLight(id))
        f(*light);
}

} // namespace

int Quv::AddLight(int group, int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    osg::ref_ptr<QuvLight> light = new QuvLight(group, quvFindScene(index));
    return AddNode(light.get(), index, parent);
}

void Quv::Light_SetPosition(int id, float x, float y, float z, float w)
{
    withLight(id, [&](QuvLight& light) { light.SetLightPosition(x, y, z, w); });
}

void Quv::Light_SetDirection(int id, float x, float y, float z)
{
    withLight(id, [&](QuvLight& light) { light.SetDirection(x, y, z); });
}

void Quv::Light_SetSpotExponent(int id, float exponent)
{
    withLight(id, [&](QuvLight& light) { light.SetSpotExponent(exponent); });
}

void Quv::Light_SetSpotCutoff(int id, float cutoff)
{
    withLight(id, [&](QuvLight& light) { light.SetSpotCutoff(cutoff); });
}

void Quv::Light_SetConstantAttenuation(int id, float value)
{
    withLight(id, [&](QuvLight& light) { light.SetConstantAttenuation(value); });
}

void Quv::Light_SetLinearAttenuation(int id, float value)
{
    withLight(id, [&](QuvLight& light) { light.SetLinearAttenuation(value); });
}

void Quv::Light_SetQuadraticAttenuation(int id, float value)
{
    withLight(id, [&](QuvLight& light) { light.SetQuadraticAttenuation(value); });
}

void Quv::Light_SetIntensity(int id, float intensity)
{
    withLight(id, [&](QuvLight& light) { light.SetIntensity(intensity); });
}

void Quv::Light_SetEnabled(int id, bool enabled)
{
    withLight(id, [&](QuvLight& light) { light.SetEnabled(enabled); });
}

bool Quv::Light_GetEnabled(int id)
{
    QuvLight* light = findLight(id);
    return light ? light->GetEnabled() : false;
}

int Quv::Light_GetNumber(int id) const
{
    QuvLight* light = findLight(id);
    return light ? light->GetNumber() : -1;
}

void Quv::Light_SetShadowMode(int id, int mode)
{
    withLight(id, [&](QuvLight& light) { light.SetShadowMode(mode); });
}

int Quv::Light_GetShadowMode(int id)
{
    QuvLight* light = findLight(id);
    return light ? light->GetShadowMode() : 0;
}

void Quv::Light_SetActiveGroup(int group)
{
    QuvLightHandler::instance().setActiveGroup(group);
}

int Quv::Light_GetActiveGroup()
{
    return QuvLightHandler::instance().getActiveGroup();
}
