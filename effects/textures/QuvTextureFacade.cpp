#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "effects/textures/QuvTexture.h"
#include "scene/QuvAsyncLoadManager.h"

QuvTexture* Quv::Tex_Get(int id, int kind)
{
    // Stand-in: media and plug-in textures are not built yet; only the texture table (kind 0) answers.
    if (kind != 0)
        return nullptr;
    return dynamic_cast<QuvTexture*>(QuvEngineState::get().context().textures.get(id));
}

// Stand-in: textures are not built yet; the texture only leaves its table.
bool Quv::Tex_Remove(int id, int)
{
    QuvIDTable<quv::Object>& textures = QuvEngineState::get().context().textures;
    // The pending load announces status 0 while the texture still has its id.
    QuvAsyncLoadManager* loads = QuvAsyncLoadManager::find();
    if (quv::Object* texture = loads ? textures.get(id) : nullptr)
        loads->cancelLoad(texture);
    return quvRemoveFromTable(*this, textures, id);
}

// Stand-in: shaders are not built yet; the shader only leaves its table.
bool Quv::Shader_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().shaders, id); }

// Stand-in: uniforms are not built yet; the uniform only leaves its table.
bool Quv::Uniform_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().uniforms, id); }
