// The Avatar_ members of the facade: animations, meshes, morphs and the
// configuration variables of an avatar node.

#include "core/Quv.h"

#include "anim/QuvAvatar.h"
#include "anim/QuvAvatarLookup.h"
#include "core/FiniteArguments.h"

#include <cmath>

namespace {

// f(model) for the avatar's character model; the fallback for a bad id (and
// while the avatar is still empty).
template <class R, class F>
R withModel(int id, R fallback, F&& f)
{
    QuvAvatar* avatar = quvFindAvatar(id);
    osgCal3D::Model* model = avatar ? avatar->getCharacterModel() : nullptr;
    return model ? f(*model) : fallback;
}

template <class F>
void withModel(int id, F&& f)
{
    QuvAvatar* avatar = quvFindAvatar(id);
    if (osgCal3D::Model* model = avatar ? avatar->getCharacterModel() : nullptr)
        f(*model);
}

// Appends name(i) for i from 0 to count - 1.
template <class Count, class Name>
void appendNames(std::list<std::string>& names, Count count, Name name)
{
    for (int i = 0; i < count(); ++i)
    {
        const char* text = name(i);
        names.push_back(text ? text : "");
    }
}

} // namespace

void Quv::Avatar_SetLOD(int id, float level)
{
    // The level sizes the count of faces and vertices the character draws.
    if (!quv::acceptFinite("Avatar_SetLOD", {level}))
        return;
    withModel(id, [&](osgCal3D::Model& model) { model.setLOD(level); });
}

void Quv::Avatar_SetSpeed(int id, float speed, int animation)
{
    QuvAvatar* avatar = quvFindAvatar(id);
    if (!avatar)
        return;
    // A negative or NaN speed stands the avatar still; an infinite one would
    // run its cycle clock to infinity for good.
    if (!(speed > 0.0f))
        speed = 0.0f;
    else if (!quv::acceptFinite("Avatar_SetSpeed", {speed}))
        return;
    if (animation == -1)
    {
        avatar->setGlobalSpeed(speed);
        return;
    }
    osgCal3D::Model* model = avatar->getCharacterModel();
    if (!model)
        return;
    if (animation == 0)
        model->setAnimationCycleSpeed(speed);
    else
        model->setAnimationActionSpeed(animation - 1, speed);
}

float Quv::Avatar_GetSpeed(int id, int animation)
{
    QuvAvatar* avatar = quvFindAvatar(id);
    if (!avatar)
        return 0.0f;
    if (animation == -1)
        return avatar->getGlobalSpeed();
    osgCal3D::Model* model = avatar->getCharacterModel();
    if (!model)
        return 0.0f;
    return animation == 0 ? model->getAnimationCycleSpeed() : model->getAnimationActionSpeed(animation - 1);
}

void Quv::Avatar_SetUpdateRate(int id, float rate)
{
    if (!quv::acceptFinite("Avatar_SetUpdateRate", {rate}))
        return;
    withModel(id, [&](osgCal3D::Model& model) { model.updateRate = rate; });
}

bool Quv::Avatar_ForceAnimationLoad(int id, int animation)
{
    return withModel(id, false, [&](osgCal3D::Model& model) { return model.EnsureAnimationLoaded(animation - 1); });
}

void Quv::Avatar_ExecuteState(int id, int animation, float delayIn, float delayOut, float weightTarget,
                              bool autoLock, float startTime, float speed)
{
    withModel(id, [&](osgCal3D::Model& model) {
        model.startAction(animation - 1, delayIn, delayOut, weightTarget, autoLock, startTime, speed);
    });
}

void Quv::Avatar_BlendState(int id, int animation, float weight, float delay)
{
    withModel(id, [&](osgCal3D::Model& model) { model.startCycle(animation - 1, weight, delay); });
}

void Quv::Avatar_SetState(int id, int animation, float delay)
{
    withModel(id, [&](osgCal3D::Model& model) { model.setCycle(animation == 0 ? -1 : animation - 1, delay); });
}

void Quv::Avatar_ClearState(int id, int animation, float delay)
{
    withModel(id, [&](osgCal3D::Model& model) { model.stopAnimation(animation - 1, delay); });
}

void Quv::Avatar_ClearCycle(int id, int animation, float delay)
{
    withModel(id, [&](osgCal3D::Model& model) { model.stopCycle(animation - 1, delay); });
}

void Quv::Avatar_ClearAction(int id, int animation, float delay)
{
    withModel(id, [&](osgCal3D::Model& model) { model.stopAction(animation - 1, delay); });
}

float Quv::Avatar_GetDuration(int id, int animation)
{
    return withModel(id, 0.0f, [&](osgCal3D::Model& model) { return model.getDuration(animation - 1); });
}

void Quv::Avatar_SetAnimationTime(int id, int animation, float time)
{
    if (!quv::acceptFinite("Avatar_SetAnimationTime", {time}))
        return;
    withModel(id, [&](osgCal3D::Model& model) {
        if (animation == 0)
            model.setAnimationCycleTime(time);
        else
            model.setAnimationActionTime(animation - 1, time);
    });
}

float Quv::Avatar_GetAnimationTime(int id, int animation)
{
    return withModel(id, 0.0f, [&](osgCal3D::Model& model) {
        return animation == 0 ? model.getAnimationCycleTime() : model.getAnimationActionTime(animation - 1);
    });
}

bool Quv::Avatar_GetActionRunning(int id, int animation)
{
    return withModel(id, false, [&](osgCal3D::Model& model) {
        return animation == 0 ? model.getActionRunning() : model.getActionRunning(animation - 1);
    });
}

bool Quv::Avatar_GetCycleRunning(int id, int animation)
{
    return withModel(id, false, [&](osgCal3D::Model& model) {
        return animation == 0 ? model.getCycleRunning() : model.getCycleRunning(animation - 1);
    });
}

int Quv::Avatar_GetAnimation(int id, const char* name)
{
    return withModel(id, -1, [&](osgCal3D::Model& model) {
        const int index = model.getAnimationID(name ? name : "");
        return index < 0 ? index : index + 1;
    });
}

void Quv::Avatar_GetAnimationNames(int id, std::list<std::string>& names)
{
    withModel(id, [&](osgCal3D::Model& model) {
        appendNames(names, [&] { return model.getAnimationCount(); }, [&](int i) { return model.getAnimationName(i); });
    });
}

int Quv::Avatar_GetMesh(int id, const char* name)
{
    return withModel(id, -1, [&](osgCal3D::Model& model) { return model.getMeshID(name ? name : ""); });
}

void Quv::Avatar_GetMeshNames(int id, std::list<std::string>& names)
{
    withModel(id, [&](osgCal3D::Model& model) {
        appendNames(names, [&] { return model.getMeshCount(); }, [&](int i) { return model.getMeshName(i); });
    });
}

void Quv::Avatar_SetMeshMorph(int id, int morph, float weight)
{
    withModel(id, [&](osgCal3D::Model& model) { model.setMorph(morph, weight); });
}

float Quv::Avatar_GetMeshMorph(int id, int morph)
{
    return withModel(id, 0.0f, [&](osgCal3D::Model& model) { return model.getMorph(morph); });
}

int Quv::Avatar_GetMorphID(int id, const char* name)
{
    return withModel(id, -1, [&](osgCal3D::Model& model) { return model.getMorphID(name ? name : ""); });
}

void Quv::Avatar_GetMorphNames(int id, std::list<std::string>& names)
{
    withModel(id, [&](osgCal3D::Model& model) {
        appendNames(names, [&] { return model.getMorphCount(); }, [&](int i) { return model.getMorphName(i); });
    });
}

void Quv::Avatar_ClearMorph(int id)
{
    withModel(id, [&](osgCal3D::Model& model) { model.clearMorph(); });
}

const char* Quv::Avatar_GetConfigVariable(int id, const char* name, const char* defaultValue)
{
    QuvAvatar* avatar = quvFindAvatar(id);
    osgCal3D::CoreModel* core = avatar ? avatar->getCoreModel() : nullptr;
    return core && name ? core->getVariable(name, defaultValue) : defaultValue;
}
