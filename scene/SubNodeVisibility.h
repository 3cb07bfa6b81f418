#pragma once
// Showing and hiding named sub-nodes of a node.
// Stand-in: the node-mask operations on sub-nodes are not built yet; nothing changes and every sub-node reads visible.

#include <string>

namespace osg {
class Node;
} // namespace osg

// Shows (value not 0), hides (0) or toggles (-1) each sub-node of that name.
inline void setSubNodeVisible(osg::Node* /*root*/, const std::string& /*name*/, int /*flags*/, int /*value*/) {}

// Whether the first sub-node of that name is visible.
inline bool getSubNodeVisible(osg::Node* /*root*/, const std::string& /*name*/, int /*flags*/)
{
    return true;
}
