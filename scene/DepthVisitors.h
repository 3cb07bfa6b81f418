#pragma once
// The depth operations of a node or its named sub-nodes: comparison function,
// depth range and depth writes. Each changes only its own part of the
// osg::Depth attributes already in reach (modify in place); a match under
// which none exists gets one at its root, made as function LESS, range 0 to 1,
// writing on, set without modes.

#include "scene/NamedNodeVisitor.h"

namespace osg {
class Depth;
class StateSet;
} // namespace osg

// The shared search of the three depth visitors.
class DepthVisitor : public quvosg::NamedNodeVisitor
{
public:
    DepthVisitor(const std::string& name, unsigned options);

    // Changes the node's Depth; false when its state set has none.
    bool handleNode(osg::Node& node) override;
    // Changes the drawable's Depth; false when its state set has none.
    bool handleDrawable(osg::Drawable& drawable) override;
    // Changes the Depth of the drawable's state set, both made when missing.
    void fallbackDrawable(osg::Drawable& drawable) override;
    // Changes the Depth of the node's state set, both made when missing.
    void fallbackNode(osg::Node& node) override;

    // Writes the visitor's part into the attribute.
    virtual void change(osg::Depth& depth) const = 0;

private:
    bool changeExisting(osg::StateSet* stateSet) const;
    void changeOrCreate(osg::StateSet& stateSet) const;
};

class SetDepthFuncVisitor : public DepthVisitor
{
public:
    SetDepthFuncVisitor(const std::string& name, unsigned options, int function);
    void change(osg::Depth& depth) const override;

    int function;
};

class SetDepthRangeVisitor : public DepthVisitor
{
public:
    SetDepthRangeVisitor(const std::string& name, unsigned options, float nearValue, float farValue);
    void change(osg::Depth& depth) const override;

    float nearValue;
    float farValue;
};

class SetDepthWriteVisitor : public DepthVisitor
{
public:
    SetDepthWriteVisitor(const std::string& name, unsigned options, bool write);
    void change(osg::Depth& depth) const override;

    bool write;
};
