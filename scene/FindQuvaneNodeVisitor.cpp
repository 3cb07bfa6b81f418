#include "scene/FindQuvaneNodeVisitor.h"

#include "scene/QuvObjectData.h"

FindQuvaneNodeVisitor::FindQuvaneNodeVisitor(osg::NodeVisitor::TraversalMode mode, int nodeId)
    : quvosg::BaseVisitor(mode), _nodeId(nodeId)
{
}

void FindQuvaneNodeVisitor::apply(osg::Node& node)
{
    if (_found)
        return;
    const auto* data = dynamic_cast<const QuvNodeData*>(node.getUserData());
    if (data && data->id == _nodeId)
    {
        _found = true;
        return;
    }
    traverse(node);
}

namespace {

bool meets(osg::Node* root, osg::NodeVisitor::TraversalMode mode, int nodeId)
{
    if (!root)
        return false;
    FindQuvaneNodeVisitor visitor(mode, nodeId);
    root->accept(visitor);
    return visitor.found();
}

} // namespace

bool isNodeChild(osg::Node* root, int nodeId)
{
    return meets(root, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN, nodeId);
}

bool isNodeParent(osg::Node* root, int nodeId)
{
    return meets(root, osg::NodeVisitor::TRAVERSE_PARENTS, nodeId);
}
