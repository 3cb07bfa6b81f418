#pragma once
// Listing the engine nodes below or above a scene-graph node.

#include "scene/BaseVisitor.h"

#include <list>

class QuvTransform;

// Collects the ids of the engine nodes it meets, each once (the test also
// covers ids already in the list). Unless the whole subgraph is asked for it
// neither goes on from an engine node nor crosses a scene root, so the list
// holds the nearest engine nodes in the direction of the traversal.
class GetQuvaneNodeListVisitor : public quvosg::BaseVisitor
{
public:
    GetQuvaneNodeListVisitor(osg::NodeVisitor::TraversalMode mode, bool wholeSubgraph, std::list<int>& ids);

    void apply(osg::Node& node) override;

private:
    bool _wholeSubgraph;
    std::list<int>& _ids;
};

// Appends the ids of the engine nodes below the root (the root excluded);
// false lists only the nearest ones. Nothing for a null root.
void getNodeIdList(osg::Node* root, bool wholeSubgraph, std::list<int>& ids);

// Appends the ids of the engine nodes above the transform, not crossing a
// scene root; false lists only the nearest ones. Nothing for null.
void getParentNodeIdList(QuvTransform* transform, bool wholeSubgraph, std::list<int>& ids);
