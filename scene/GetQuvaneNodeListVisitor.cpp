#include "scene/GetQuvaneNodeListVisitor.h"

#include "render/QuvSceneData.h"
#include "scene/QuvObjectData.h"
#include "scene/QuvTransform.h"

#include <algorithm>

GetQuvaneNodeListVisitor::GetQuvaneNodeListVisitor(osg::NodeVisitor::TraversalMode mode, bool wholeSubgraph,
                                                   std::list<int>& ids)
    : quvosg::BaseVisitor(mode), _wholeSubgraph(wholeSubgraph), _ids(ids)
{
}

void GetQuvaneNodeListVisitor::apply(osg::Node& node)
{
    const osg::Referenced* data = node.getUserData();
    if (const auto* nodeData = dynamic_cast<const QuvNodeData*>(data))
    {
        if (std::find(_ids.begin(), _ids.end(), nodeData->id) == _ids.end())
            _ids.push_back(nodeData->id);
        if (!_wholeSubgraph)
            return;
    }
    else if (node.asGroup() && dynamic_cast<const QuvSceneData*>(data) && !_wholeSubgraph)
        return;
    traverse(node);
}

void getNodeIdList(osg::Node* root, bool wholeSubgraph, std::list<int>& ids)
{
    if (!root)
        return;
    GetQuvaneNodeListVisitor visitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN, wholeSubgraph, ids);
    root->traverse(visitor);
}

void getParentNodeIdList(QuvTransform* transform, bool wholeSubgraph, std::list<int>& ids)
{
    if (!transform)
        return;
    GetQuvaneNodeListVisitor visitor(osg::NodeVisitor::TRAVERSE_PARENTS, wholeSubgraph, ids);
    transform->ascend(visitor);
}
