#include "render/QuvTransformNodeLinkable.h"

#include "scene/QuvNode.h"

QuvTransformNodeLinkable::QuvTransformNodeLinkable(QuvNode* node, const std::string& name)
    : _name(name), _node(node)
{
}

QuvTransformNodeLinkable::~QuvTransformNodeLinkable() = default;
