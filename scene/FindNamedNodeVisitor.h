#pragma once
// Finding a node by name below a root.

#include "scene/BaseVisitor.h"

#include <string>

// Looks for the first node whose name equals the name exactly, in traversal
// order, the start node included; does not descend into the node it found.
// Drawables are not compared.
class FindNamedNodeVisitor : public quvosg::BaseVisitor
{
public:
    explicit FindNamedNodeVisitor(const std::string& name);

    void apply(osg::Node& node) override;

    // The node found (not counted), or null.
    osg::Node* getResult() const { return _result; }

private:
    std::string _name;
    osg::Node* _result = nullptr;
};

// The first node named so at or below the root, in traversal order; the root
// itself for an empty name; null when none carries the name or the root is null.
osg::Node* findNamedNode(osg::Node* root, const std::string& name);
