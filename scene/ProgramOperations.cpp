#include "scene/ProgramOperations.h"

#include "scene/EffectVisitors.h"
#include "scene/SetAttributeVisitor.h"
#include "scene/ShaderVisitors.h"
#include "scene/UniformVisitors.h"

#include <osg/FragmentProgram>
#include <osg/VertexProgram>

void setNodeVertexProgram(osg::Node* root, const std::string& name, int flags, osg::VertexProgram* program)
{
    quvosg::replaceNodeAttribute(root, name, flags, program, osg::StateAttribute::VERTEXPROGRAM, true);
}

void setNodeFragmentProgram(osg::Node* root, const std::string& name, int flags, osg::FragmentProgram* program)
{
    quvosg::replaceNodeAttribute(root, name, flags, program, osg::StateAttribute::FRAGMENTPROGRAM, true);
}

void setNodeShader(osg::Node* root, const std::string& name, int flags, QuvShader* shader)
{
    SetShaderVisitor visitor(name, static_cast<unsigned>(flags), shader);
    quvosg::visitFrom(root, visitor);
}

void removeNodeShader(osg::Node* root, const std::string& name, int flags, QuvShader* shader)
{
    if (!shader)
        return;
    RemoveShaderVisitor visitor(name, static_cast<unsigned>(flags), shader);
    quvosg::visitFrom(root, visitor);
}

void setNodeUniform(osg::Node* root, const std::string& name, int flags, osg::Uniform* uniform)
{
    if (!uniform)
        return;
    SetUniformVisitor visitor(name, static_cast<unsigned>(flags), uniform);
    quvosg::visitFrom(root, visitor);
}

void removeNodeUniform(osg::Node* root, const std::string& name, int flags, osg::Uniform* uniform)
{
    if (!uniform)
        return;
    RemoveUniformVisitor visitor(name, static_cast<unsigned>(flags), uniform);
    quvosg::visitFrom(root, visitor);
}

void clearNodeUniforms(osg::Node* root, const std::string& name, int flags, const std::string& uniformName)
{
    ClearUniformVisitor visitor(name, static_cast<unsigned>(flags), uniformName);
    quvosg::visitFrom(root, visitor);
}

void setNodeEffect(osg::Node* root, const std::string& name, int flags, quvfx::EffectAttribute* effect)
{
    if (!effect)
        return;
    SetEffectVisitor visitor(name, static_cast<unsigned>(flags), effect);
    quvosg::visitFrom(root, visitor);
}

void setNodeEffectComposer(osg::Node* root, const std::string& name, int flags,
                           quvfx::EffectComposerAttribute* composer)
{
    if (!composer)
        return;
    SetComposerVisitor visitor(name, static_cast<unsigned>(flags), composer);
    quvosg::visitFrom(root, visitor);
}

void removeNodeAttribute(osg::Node* root, const std::string& name, int flags, osg::StateAttribute* attribute)
{
    if (!attribute)
        return;
    RemoveAttributeVisitor visitor(name, static_cast<unsigned>(flags), attribute);
    quvosg::visitFrom(root, visitor);
}

void clearNodeEffects(osg::Node* root, const std::string& name, int flags, const std::string& effectName)
{
    ClearEffectVisitor visitor(name, static_cast<unsigned>(flags), effectName);
    quvosg::visitFrom(root, visitor);
}
