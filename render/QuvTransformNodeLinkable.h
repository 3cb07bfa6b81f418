#pragma once
// QuvTransformNodeLinkable: a linkable over one named transform inside a
// node's model (a joint, a door, a wheel), made by
// Quv::Node_GetTransformLinkable at most once per node and name.
// Stand-in: reading and driving the transform (its channels and matrix) is not built yet.

#include "core/Linkable.h"

#include <osg/ref_ptr>

#include <string>

class QuvNode;

class QuvTransformNodeLinkable : public quv::Linkable
{
public:
    // Over the node (held by a counted reference) and the transform's name.
    QuvTransformNodeLinkable(QuvNode* node, const std::string& name);

    // 7 (transform node).
    int getLinkableType() const override { return 7; }

    // The node whose model holds the transform.
    QuvNode* getNode() const { return _node.get(); }
    // The transform's name.
    const std::string& getName() const { return _name; }

protected:
    ~QuvTransformNodeLinkable() override;

private:
    std::string _name;
    osg::ref_ptr<QuvNode> _node;
};
