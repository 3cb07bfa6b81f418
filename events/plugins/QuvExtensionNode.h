#pragma once
// QuvExtensionNode: node kind 14, a node made by an extension, directly or
// around a scene-graph node (QuvExtensionNodeProxy). Copy and Clone give
// null unless a kind says otherwise. Command comes after QuvNode's virtual
// operations and is part of the plug-in interface.

#include "scene/QuvNode.h"

namespace quv {
class Data;
}

class QuvExtensionNode : public QuvNode
{
public:
    // 14.
    int GetType() const override { return 14; }
    // A free-form command of the extension; nothing in the base.
    virtual void Command(quv::Data& /*data*/) {}
};
