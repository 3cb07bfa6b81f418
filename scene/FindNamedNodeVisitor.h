#pragma once
// Finding a node, a transform or an engine node by name below a root. Names
// compare exactly; drawables are never compared and never returned.

#include "scene/BaseVisitor.h"

#include <string>

namespace osg {
class Transform;
} // namespace osg

// Looks for the first node whose name equals the name exactly, in traversal
// order, the start node included; does not descend into the node it found.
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

// The same search comparing only transforms; other nodes are passed through.
class FindNamedTransformVisitor : public quvosg::BaseVisitor
{
public:
    explicit FindNamedTransformVisitor(const std::string& name);

    void apply(osg::Node& node) override;
    void apply(osg::Transform& transform) override;

    // The transform found (not counted), or null.
    osg::Transform* getResult() const { return _result; }

private:
    std::string _name;
    osg::Transform* _result = nullptr;
};

// Looks for the first node that carries the name and a node id record; a
// named node without the record is passed through like any other.
class FindNamedQuvaneNodeVisitor : public quvosg::BaseVisitor
{
public:
    explicit FindNamedQuvaneNodeVisitor(const std::string& name);

    void apply(osg::Node& node) override;

    // The node id found, -1 until one is.
    int getResult() const { return _result; }

private:
    std::string _name;
    int _result = -1;
};

// The first node named so at or below the root, in traversal order; the root
// itself for an empty name; null when none carries the name or the root is null.
osg::Node* findNamedNode(osg::Node* root, const std::string& name);

// The first transform named so at or below the root; for an empty name the
// root when it is a transform; null when none carries the name.
osg::Transform* findNamedTransform(osg::Node* root, const std::string& name);

// The node id of the first engine node named so below the root (the root
// itself excluded); -1 when none, or for a null root.
int findNamedQuvaneNodeId(osg::Node* root, const std::string& name);
