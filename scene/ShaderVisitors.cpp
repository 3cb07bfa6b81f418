#include "scene/ShaderVisitors.h"

#include "scene/TangentGeneration.h"

#include <osg/Drawable>

#include <iostream>

SetShaderVisitor::SetShaderVisitor(const std::string& name, unsigned options, QuvShader* newShader)
    : NamedNodeVisitor(name, options), shader(newShader)
{
}

bool SetShaderVisitor::handleNode(osg::Node& node)
{
    QuvShader::clearStateSet(shader.get(), node.getStateSet());
    return false;
}

bool SetShaderVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (shader && shader->getAttributeFlags() > 0)
        generateTangentData(&drawable, -1, shader->getAttributeIndex(1), shader->getAttributeIndex(2));
    QuvShader::clearStateSet(shader.get(), drawable.getStateSet());
    return false;
}

void SetShaderVisitor::apply(osg::StateSet& stateSet) const
{
    QuvShader::apply(shader.get(), &stateSet, overrideValue | osg::StateAttribute::ON);
}

void SetShaderVisitor::fallbackNode(osg::Node& node)
{
    if (shader)
        apply(*node.getOrCreateStateSet());
}

void SetShaderVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    if (shader)
        apply(*drawable.getOrCreateStateSet());
}

RemoveShaderVisitor::RemoveShaderVisitor(const std::string& name, unsigned options, QuvShader* oldShader)
    : NamedNodeVisitor(name, options), shader(oldShader)
{
}

bool RemoveShaderVisitor::handleNode(osg::Node& node)
{
    if (osg::StateSet* stateSet = node.getStateSet())
        shader->unapply(stateSet);
    return false;
}

bool RemoveShaderVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (osg::StateSet* stateSet = drawable.getStateSet())
    {
        shader->unapply(stateSet);
        std::cout << "remove shader" << std::endl;
    }
    return false;
}
