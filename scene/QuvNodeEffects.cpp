// QuvNode members that put programmable state on a node or its named
// sub-nodes and take it away: assembly programs, shaders, uniforms, effects
// and composers, the projector effect and effects named only by their Type.

#include "scene/QuvNode.h"

#include "effects/builtin/GeneratedEffects.h"
#include "effects/core/EffectCache.h"
#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvUniform.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/OptionalName.h"
#include "scene/ProgramOperations.h"
#include "scene/ProjectorCallbacks.h"

#include <osg/Notify>

namespace {

// The projector's matrix: project with a 90-degree square frustum, then shift
// and halve into texture space (0 to 1).
osg::Matrixd projectorMatrix()
{
    return osg::Matrixd::perspective(90.0, 1.0, 0.1, 1.0) * osg::Matrixd::translate(1.0, 1.0, 1.0) *
           osg::Matrixd::scale(0.5, 0.5, 0.5);
}

// The model's first projector callback, made and added when it has none.
quvosg::MatrixUniformUpdateCallback& projectorOf(osg::Node& model)
{
    quvosg::MatrixUniformUpdateCallback* found = nullptr;
    quvosg::forEachProjector(&model, [&](quvosg::MatrixUniformUpdateCallback& callback) {
        if (!found)
            found = &callback;
    });
    if (found)
        return *found;
    auto* made = new quvosg::MatrixUniformUpdateCallback(1);
    made->setName(quvosg::kProjectorName);
    made->setMatrix(projectorMatrix());
    model.addCullCallback(made);
    return *made;
}

} // namespace

void QuvNode::SetVertexProgram(osg::VertexProgram* program, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeVertexProgram(startNode(flags), nameOrEmpty(name), flags, program);
}

void QuvNode::SetFragmentProgram(osg::FragmentProgram* program, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeFragmentProgram(startNode(flags), nameOrEmpty(name), flags, program);
}

void QuvNode::SetShader(QuvShader* shader, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeShader(startNode(flags), nameOrEmpty(name), flags, shader);
}

void QuvNode::RemoveShader(QuvShader* shader, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    removeNodeShader(startNode(flags), nameOrEmpty(name), flags, shader);
}

void QuvNode::SetUniform(QuvUniform* uniform, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeUniform(startNode(flags), nameOrEmpty(name), flags, uniform ? uniform->getUniform() : nullptr);
}

void QuvNode::RemoveUniform(QuvUniform* uniform, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    removeNodeUniform(startNode(flags), nameOrEmpty(name), flags, uniform ? uniform->getUniform() : nullptr);
}

void QuvNode::ClearUniform(const char* uniform, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    clearNodeUniforms(startNode(flags), nameOrEmpty(name), flags, nameOrEmpty(uniform));
}

// With the projector name the effect's matrix property named after the node
// id joins the model's projector callback (made on first use).
void QuvNode::SetEffect(QuvEffect* effect, const char* name, int flags)
{
    if (!effect)
        return;
    if (quvosg::isProjectorName(name))
    {
        if (!_model)
            return;
        const std::string property = "quvfx_ProjectorMatrix" + std::to_string(_id);
        osg::Uniform* uniform = effect->getEffect()->getProperty(property);
        if (!uniform)
        {
            osg::notify(osg::WARN) << "** WARNING: Projector effect does not contain property named '" << property
                                   << "'" << std::endl;
            return;
        }
        projectorOf(*_model).addUniform(uniform);
        return;
    }
    flags = effectiveFlags(flags);
    setNodeEffect(startNode(flags), nameOrEmpty(name), flags, effect->getAttribute());
}

void QuvNode::RemoveEffect(QuvEffect* effect, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    removeNodeAttribute(startNode(flags), nameOrEmpty(name), flags, effect ? effect->getAttribute() : nullptr);
}

void QuvNode::SetEffectComposer(QuvEffectComposer* composer, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeEffectComposer(startNode(flags), nameOrEmpty(name), flags, composer ? composer->getAttribute() : nullptr);
}

void QuvNode::RemoveEffectComposer(QuvEffectComposer* composer, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    removeNodeAttribute(startNode(flags), nameOrEmpty(name), flags, composer ? composer->getAttribute() : nullptr);
}

void QuvNode::GenerateEffects(QuvEffectComposer* composer, int composerFlags, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    applyGeneratedEffects(startNode(flags), composer ? composer->getAttribute() : nullptr,
                          &quvfx::EffectCache::instance(), composerFlags, nameOrEmpty(name).c_str(), flags);
}

// With the projector name every projector callback of the model goes.
void QuvNode::ClearEffect(const char* effect, const char* name, int flags)
{
    if (quvosg::isProjectorName(name))
    {
        if (_model)
            quvosg::removeCullCallbacks(
                *_model, [](osg::Callback& callback) { return quvosg::asProjector(&callback) != nullptr; });
        return;
    }
    flags = effectiveFlags(flags);
    clearNodeEffects(startNode(flags), nameOrEmpty(name), flags, nameOrEmpty(effect));
}

// An effect that names only its Type, from the effect cache; nothing when the
// text yields no effect.
void QuvNode::DisableEffect(const char* effectType, const char* name, int flags)
{
    const std::string text = "Effect {\nType " + nameOrEmpty(effectType) + "\n}";
    // Held here: the cache only observes its attributes.
    const osg::ref_ptr<quvfx::EffectAttribute> attribute = quvfx::EffectCache::instance().getEffect(text);
    if (!attribute)
        return;
    flags = effectiveFlags(flags);
    setNodeEffect(startNode(flags), nameOrEmpty(name), flags, attribute.get());
}
