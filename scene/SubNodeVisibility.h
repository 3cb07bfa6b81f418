#pragma once
// Node masks and visibility of a node's named sub-nodes, through the mask
// functions that let a hidden node keep its mask (render/quvosg/NodeMask.h):
// setting the mask of a hidden node changes the kept mask and it stays hidden.
// Each operation acts on the match roots only; a root reached along several
// paths is changed once. An empty name means the root itself.

#include "scene/UniqueNamedNodeVisitor.h"

#include <string>

namespace osg {
class Node;
} // namespace osg

// On each match root: mask := applyMaskOperation(its mask, mask, operation).
class SetNodeMaskVisitor : public quvosg::UniqueNamedNodeVisitor
{
public:
    SetNodeMaskVisitor(const std::string& name, unsigned options, unsigned mask, int operation);
    void fallbackNode(osg::Node& node) override;

    unsigned mask;
    int operation;
};

// On each match root: shows (value not 0), hides (0) or toggles (-1).
class SetNodeVisibleVisitor : public quvosg::UniqueNamedNodeVisitor
{
public:
    SetNodeVisibleVisitor(const std::string& name, unsigned options, int value);
    void fallbackNode(osg::Node& node) override;

    int value;
};

// Reads the mask of the last match root (the kept one while it is hidden).
class GetNodeMaskVisitor : public quvosg::NamedNodeVisitor
{
public:
    GetNodeMaskVisitor(const std::string& name, unsigned options);
    void fallbackNode(osg::Node& node) override;

    unsigned result = 0;
};

// Reads whether the last match root is visible.
class GetNodeVisibleVisitor : public quvosg::NamedNodeVisitor
{
public:
    GetNodeVisibleVisitor(const std::string& name, unsigned options);
    void fallbackNode(osg::Node& node) override;

    bool result = false;
};

// Combines each match root's mask with the mask by the operation (0 replace,
// 1 set, 2 clear, 3 toggle bits, else unchanged). Nothing for a null root.
void setSubNodeMask(osg::Node* root, const std::string& name, int flags, unsigned mask, int operation);

// The mask of the last match root; 0 when nothing matched or for a null root.
unsigned getSubNodeMask(osg::Node* root, const std::string& name, int flags);

// Shows (value not 0), hides (0) or toggles (-1) each match root. Nothing for
// a null root.
void setSubNodeVisible(osg::Node* root, const std::string& name, int flags, int value);

// Whether the last match root is visible; false when nothing matched or for a null root.
bool getSubNodeVisible(osg::Node* root, const std::string& name, int flags);
