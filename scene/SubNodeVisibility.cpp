#include "scene/SubNodeVisibility.h"

#include "render/quvosg/NodeMask.h"
#include "scene/MaskOperation.h"

SetNodeMaskVisitor::SetNodeMaskVisitor(const std::string& name, unsigned options, unsigned m, int op)
    : UniqueNamedNodeVisitor(name, options), mask(m), operation(op)
{
}

void SetNodeMaskVisitor::fallbackNode(osg::Node& node)
{
    quvosg::setNodeMask(&node, applyMaskOperation(quvosg::getNodeMask(&node), mask, operation));
}

SetNodeVisibleVisitor::SetNodeVisibleVisitor(const std::string& name, unsigned options, int v)
    : UniqueNamedNodeVisitor(name, options), value(v)
{
}

void SetNodeVisibleVisitor::fallbackNode(osg::Node& node)
{
    quvosg::setNodeVisible(&node, value == -1 ? !quvosg::getNodeVisible(&node) : value != 0);
}

GetNodeMaskVisitor::GetNodeMaskVisitor(const std::string& name, unsigned options) : NamedNodeVisitor(name, options)
{
}

void GetNodeMaskVisitor::fallbackNode(osg::Node& node)
{
    result = quvosg::getNodeMask(&node);
}

GetNodeVisibleVisitor::GetNodeVisibleVisitor(const std::string& name, unsigned options)
    : NamedNodeVisitor(name, options)
{
}

void GetNodeVisibleVisitor::fallbackNode(osg::Node& node)
{
    result = quvosg::getNodeVisible(&node);
}

void setSubNodeMask(osg::Node* root, const std::string& name, int flags, unsigned mask, int operation)
{
    SetNodeMaskVisitor visitor(name, static_cast<unsigned>(flags), mask, operation);
    quvosg::visitFrom(root, visitor);
}

unsigned getSubNodeMask(osg::Node* root, const std::string& name, int flags)
{
    GetNodeMaskVisitor visitor(name, static_cast<unsigned>(flags));
    quvosg::visitFrom(root, visitor);
    return visitor.result;
}

void setSubNodeVisible(osg::Node* root, const std::string& name, int flags, int value)
{
    SetNodeVisibleVisitor visitor(name, static_cast<unsigned>(flags), value);
    quvosg::visitFrom(root, visitor);
}

bool getSubNodeVisible(osg::Node* root, const std::string& name, int flags)
{
    GetNodeVisibleVisitor visitor(name, static_cast<unsigned>(flags));
    quvosg::visitFrom(root, visitor);
    return visitor.result;
}
