#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "effects/textures/QuvTexture.h"
#include "events/plugins/LoadedInstance.h"
#include "events/plugins/QuvModifier.h"
#include "render/QuvScene.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvFacadeLookup.h"

#include <osgDB/DynamicLibrary>

#include <cstdio>

namespace {

QuvModifier* modifierOf(int id) { return QuvEngineState::get().context().modifiers.get(id); }

} // namespace

// One instance per library: a further call answers its id without calling the library.
int Quv::AddModifier(const char* name)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(name);
    if (!library)
        return -1;
    QuvContext& context = QuvEngineState::get().context();
    if (QuvModifier* loaded = loadedInstance(context.modifiers, library.get(), [](auto&) { return true; }))
        return loaded->GetID();
    osg::ref_ptr<QuvModifier> modifier = QuvModifier::load(library.get());
    if (!modifier || !modifier->initialize())
        return -1;
    QuvGlobalState::get().addCapturedLibrary(name);
    std::printf("%-25s\t%s\n", modifier->getRecord().name, modifier->getRecord().description);
    std::fflush(stdout);
    return context.modifiers.addObject(modifier.get());
}

void Quv::Modifier_SetParams(int id, int command, const char* text, float a, float b, float c, float d)
{
    if (QuvModifier* modifier = modifierOf(id))
        modifier->setParams(command, text, a, b, c, d);
}

void Quv::Modifier_ModifyNode(int id, int node)
{
    osg::ref_ptr<QuvModifier> modifier = modifierOf(id);
    osg::ref_ptr<QuvNode> target = quvFindNode(node);
    if (modifier && target)
        modifier->modifyNode(*target);
}

void Quv::Modifier_ModifyScene(int id, int scene)
{
    osg::ref_ptr<QuvModifier> modifier = modifierOf(id);
    osg::ref_ptr<QuvScene> target = quvFindScene(scene);
    if (modifier && target)
        modifier->modifyScene(*target, QuvEngineState::get().viewer.get());
}

void Quv::Modifier_ModifyTexture(int id, int texture, int kind)
{
    osg::ref_ptr<QuvModifier> modifier = modifierOf(id);
    osg::ref_ptr<QuvTexture> target = modifier ? Tex_Get(texture, kind) : nullptr;
    if (target)
        modifier->modifyTexture(*target);
}

void Quv::Modifier_Command(int id)
{
    if (osg::ref_ptr<QuvModifier> modifier = modifierOf(id))
        modifier->sendCommand();
}

float* Quv::Modifier_GetData(int id, int& count)
{
    QuvModifier* modifier = modifierOf(id);
    if (!modifier)
        return nullptr;
    count = modifier->getDataCount();
    return modifier->getData();
}
