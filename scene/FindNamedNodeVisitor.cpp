#include "scene/FindNamedNodeVisitor.h"

#include "scene/QuvObjectData.h"

#include <osg/Transform>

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

FindNamedTransformVisitor::FindNamedTransformVisitor(const std::string& name)
    : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _name(name)
{
}

void FindNamedTransformVisitor::apply(osg::Node& node)
{
    if (!_result)
        traverse(node);
}

void FindNamedTransformVisitor::apply(osg::Transform& transform)
{
    if (_result)
        return;
    if (transform.getName() == _name)
    {
        _result = &transform;
        return;
    }
    traverse(transform);
}

FindNamedQuvaneNodeVisitor::FindNamedQuvaneNodeVisitor(const std::string& name)
    : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _name(name)
{
}

void FindNamedQuvaneNodeVisitor::apply(osg::Node& node)
{
    if (_result != -1)
        return;
    if (node.getName() == _name)
    {
        if (const auto* data = dynamic_cast<const QuvNodeData*>(node.getUserData()))
        {
            _result = data->id;
            return;
        }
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

osg::Transform* findNamedTransform(osg::Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (name.empty())
        return root->asTransform();
    FindNamedTransformVisitor visitor(name);
    root->accept(visitor);
    return visitor.getResult();
}

int findNamedQuvaneNodeId(osg::Node* root, const std::string& name)
{
    if (!root)
        return -1;
    FindNamedQuvaneNodeVisitor visitor(name);
    root->traverse(visitor);
    return visitor.getResult();
}
