// What the model read path takes from the engine around it, without an
// engine: resource capture stays off and no option is set.

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "effects/core/ShaderComposer.h"
#include "scene/PseudoModes.h"

QuvGlobalState& QuvGlobalState::get()
{
    static QuvGlobalState* state = new QuvGlobalState;
    return *state;
}

void QuvGlobalState::addCapturedResource(const std::string&) {}

std::optional<std::string> QuvOptions::find(const char*) const { return std::nullopt; }

// Pseudo modes are switched on named parts of a placed model; a background
// model's automatic clipping is one of them.
void setNodeSpecialMode(osg::Node*, const std::string&, int, int, bool, int) {}

// The composer-enable attribute that the post-load walk puts on background
// models asks the state for the engine's shader composer; nothing composes here.
namespace quvfx {
ShaderComposer::ShaderComposer() = default;
ShaderComposer::ShaderComposer(const ShaderComposer& other, const osg::CopyOp& copyop)
    : osg::ShaderComposer(other, copyop)
{
}
ShaderComposer::~ShaderComposer() = default;
osg::Program* ShaderComposer::getOrCreateProgram(const osg::ShaderComponents&) { return nullptr; }
osg::Shader* ShaderComposer::composeMain(const Shaders&) { return nullptr; }
void ShaderComposer::addShaderToProgram(osg::Program*, const Shaders&) {}
} // namespace quvfx
