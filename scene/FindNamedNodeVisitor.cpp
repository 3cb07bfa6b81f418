#include "scene/FindNamedNodeVisitor.h"

FindNamedNodeVisitor::FindNamedNodeVisitor(const std::string& name)
    : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _name(name)
{
}

void FindNamedNodeVisitor::apply(osg::Node& node)
{
    if (_result)
        return;
    if (node.getName() == _name)
    {
        _result = &node;
        return;
    }
    traverse(node);
}

osg::Node* findNamedNode(osg::Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (name.empty())
        return root;
    FindNamedNodeVisitor visitor(name);
    root->accept(visitor);
    return visitor.getResult();
}
