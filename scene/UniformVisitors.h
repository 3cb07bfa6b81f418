#pragma once
// Putting uniforms on a named part of a model and taking them off.

#include "scene/StateSetVisitor.h"

#include <osg/Uniform>
#include <osg/ref_ptr>

// Every state set in reach loses its uniform of the same name (whatever
// object it is); then the match root gets the uniform.
class SetUniformVisitor : public quvosg::StateSetVisitor
{
public:
    SetUniformVisitor(const std::string& name, unsigned options, osg::Uniform* uniform);

    bool handleStateSet(osg::StateSet& stateSet) override;
    void fallbackStateSet(osg::StateSet& stateSet) override;

    osg::ref_ptr<osg::Uniform> uniform;
};

// Every state set in reach that holds this very uniform object loses it.
class RemoveUniformVisitor : public quvosg::StateSetVisitor
{
public:
    RemoveUniformVisitor(const std::string& name, unsigned options, osg::Uniform* uniform);

    bool handleStateSet(osg::StateSet& stateSet) override;

    osg::ref_ptr<osg::Uniform> uniform;
};

// Every state set in reach loses its uniform of that name, or every uniform
// for an empty name.
class ClearUniformVisitor : public quvosg::StateSetVisitor
{
public:
    ClearUniformVisitor(const std::string& name, unsigned options, const std::string& uniformName);

    bool handleStateSet(osg::StateSet& stateSet) override;

    std::string uniformName;
};
