#include "render/quvosg/NodeMask.h"

#include "render/quvosg/NamedUserData.h"

#include <osg/Node>
#include <osg/ValueObject>

namespace quvosg {

namespace {

const char* const kExplicitMask = "quv_node_mask_explicit";

bool keptMask(const osg::Node* node, unsigned int& mask)
{
    return node->getUserValue(kExplicitMask, mask);
}

} // namespace

void setNodeMask(osg::Node* node, unsigned int mask)
{
    if (!node)
        return;
    unsigned int kept = 0;
    if (keptMask(node, kept))
        node->setUserValue(kExplicitMask, mask);
    else
        node->setNodeMask(mask);
}

unsigned int getNodeMask(const osg::Node* node)
{
    if (!node)
        return 0;
    unsigned int kept = 0;
    return keptMask(node, kept) ? kept : node->getNodeMask();
}

void setNodeVisible(osg::Node* node, bool visible)
{
    if (!node)
        return;
    unsigned int kept = 0;
    const bool hidden = keptMask(node, kept);
    if (!visible)
    {
        if (!hidden)
            node->setUserValue(kExplicitMask, static_cast<unsigned int>(node->getNodeMask()));
        node->setNodeMask(0);
        return;
    }
    if (hidden)
    {
        removeNamedUserObject(node, kExplicitMask);
        node->setNodeMask(kept);
    }
}

bool getNodeVisible(const osg::Node* node)
{
    unsigned int kept = 0;
    return !node || !keptMask(node, kept);
}

} // namespace quvosg
