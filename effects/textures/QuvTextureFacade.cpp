#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

// Stand-in: textures are not built yet; the texture only leaves its table.
bool Quv::Tex_Remove(int id, int) { return quvRemoveFromTable(*this, QuvEngineState::get().context().textures, id); }

// Stand-in: shaders are not built yet; the shader only leaves its table.
bool Quv::Shader_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().shaders, id); }

// Stand-in: uniforms are not built yet; the uniform only leaves its table.
bool Quv::Uniform_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().uniforms, id); }
