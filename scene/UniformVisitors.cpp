#include "scene/UniformVisitors.h"

#include <vector>

SetUniformVisitor::SetUniformVisitor(const std::string& name, unsigned options, osg::Uniform* newUniform)
    : StateSetVisitor(name, options), uniform(newUniform)
{
}

bool SetUniformVisitor::handleStateSet(osg::StateSet& stateSet)
{
    stateSet.removeUniform(uniform->getName());
    return false;
}

void SetUniformVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    stateSet.addUniform(uniform.get(), overrideValue | osg::StateAttribute::ON);
}

RemoveUniformVisitor::RemoveUniformVisitor(const std::string& name, unsigned options, osg::Uniform* oldUniform)
    : StateSetVisitor(name, options), uniform(oldUniform)
{
    createStateSets = false;
}

bool RemoveUniformVisitor::handleStateSet(osg::StateSet& stateSet)
{
    stateSet.removeUniform(uniform.get());
    return false;
}

ClearUniformVisitor::ClearUniformVisitor(const std::string& name, unsigned options, const std::string& cleared)
    : StateSetVisitor(name, options), uniformName(cleared)
{
    createStateSets = false;
}

bool ClearUniformVisitor::handleStateSet(osg::StateSet& stateSet)
{
    if (!uniformName.empty())
    {
        stateSet.removeUniform(uniformName);
        return false;
    }
    std::vector<std::string> names;
    for (const auto& entry : stateSet.getUniformList())
        names.push_back(entry.first);
    for (const std::string& each : names)
        stateSet.removeUniform(each);
    return false;
}
