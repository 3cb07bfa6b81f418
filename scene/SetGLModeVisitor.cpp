#include "scene/SetGLModeVisitor.h"

#include "scene/TextureVisitor.h"

#include <osg/GL>

SetGLModeVisitor::SetGLModeVisitor(const std::string& name, unsigned options, int glMode, bool on, int textureUnit)
    : StateSetVisitor(name, options), enabled(on), textureMode(isTextureMode(glMode)), mode(glMode),
      unit(textureUnit)
{
}

SetGLModeVisitor::SetGLModeVisitor(const std::string& name, unsigned options, int glMode, int textureUnit)
    : SetGLModeVisitor(name, options, glMode, false, textureUnit)
{
    placeMode = false;
    createStateSets = false;
}

bool SetGLModeVisitor::isTextureMode(int mode)
{
    switch (mode)
    {
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_Q:
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_TEXTURE_3D:
    case GL_TEXTURE_RECTANGLE:
    case GL_TEXTURE_CUBE_MAP:
        return true;
    default:
        return false;
    }
}

bool SetGLModeVisitor::handleStateSet(osg::StateSet& stateSet)
{
    const auto glMode = static_cast<osg::StateAttribute::GLMode>(mode);
    if (!textureMode)
    {
        stateSet.removeMode(glMode);
        return false;
    }
    unsigned first, end;
    quvosg::textureUnitRange(stateSet, unit, first, end);
    for (unsigned u = first; u < end; ++u)
        stateSet.removeTextureMode(u, glMode);
    return false;
}

void SetGLModeVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    if (!placeMode)
        return;
    const auto glMode = static_cast<osg::StateAttribute::GLMode>(mode);
    const osg::StateAttribute::GLModeValue value =
        overrideValue | (enabled ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
    if (!textureMode)
    {
        stateSet.setMode(glMode, value);
        return;
    }
    unsigned first, end;
    quvosg::textureUnitRange(stateSet, unit, first, end);
    for (unsigned u = first; u < end; ++u)
        stateSet.setTextureMode(u, glMode, value);
}
