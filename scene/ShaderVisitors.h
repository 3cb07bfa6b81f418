#pragma once
// Putting an engine shader on a named part of a model and taking it off.

#include "effects/textures/QuvShader.h"
#include "scene/NamedNodeVisitor.h"

#include <osg/ref_ptr>

// Every state set in reach loses its program (and the uniforms named like
// the shader's); drawables first get the tangent data the shader binds; then
// the match root gets the shader. A null shader only removes programs.
class SetShaderVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetShaderVisitor(const std::string& name, unsigned options, QuvShader* shader);

    // Clears the node's state set; never handled.
    bool handleNode(osg::Node& node) override;
    // Tangent data, then clears the drawable's state set; never handled.
    bool handleDrawable(osg::Drawable& drawable) override;
    // Applies the shader to the state set, made when missing.
    void fallbackNode(osg::Node& node) override;
    void fallbackDrawable(osg::Drawable& drawable) override;

    osg::ref_ptr<QuvShader> shader;

private:
    void apply(osg::StateSet& stateSet) const;
};

// Every state set in reach loses the shader's own program and uniforms;
// nothing is placed. Writes "remove shader" to standard output for every
// drawable state set it treats.
class RemoveShaderVisitor : public quvosg::NamedNodeVisitor
{
public:
    RemoveShaderVisitor(const std::string& name, unsigned options, QuvShader* shader);

    bool handleNode(osg::Node& node) override;
    bool handleDrawable(osg::Drawable& drawable) override;

    osg::ref_ptr<QuvShader> shader;
};
