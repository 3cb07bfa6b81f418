#pragma once
// QuvNodePrivate: the private record of a QuvNode, created and destroyed with
// it and never shared. Node kinds read and write it through QuvNode::_private.

#include "events/physics/QuvPhysicsNode.h"
#include "scene/QuvLimitCullCallback.h"
#include "scene/QuvRenderNodeCullCallback.h"
#include "scene/QuvWindowCullCallback.h"

#include <osg/ref_ptr>

#include <string>

struct QuvNodePrivate
{
    // The node's own visibility (SetVisible without a sub-node name).
    bool visible = true;
    bool physicsEnabled = true;
    bool dynamicsEnabled = true;
    bool contactsEnabled = true;
    bool collideEventsEnabled = false;
    // Transform mode of placement exchanged with the body: 0 while no engine
    // node lies above this one, 4 (world) while one does.
    int physicsTransformMode = 0;
    // Operation flags used by sub-node operations given negative flags.
    int opMode = 4;
    // Status of an asynchronous load filling the node; stored, not interpreted.
    int asyncStatus = 0;
    // 0 off; otherwise x and y of positions and extents are fractions of the
    // reference screen.
    int orthoMode = 0;
    osg::ref_ptr<QuvPhysicsNode> physicsNode;
    osg::ref_ptr<QuvLimitCullCallback> limitCullCallback;
    osg::ref_ptr<QuvWindowCullCallback> windowCullCallback;
    osg::ref_ptr<QuvRenderNodeCullCallback> renderNodeCullCallback;
    std::string fileName;
    std::string objectName;
};
