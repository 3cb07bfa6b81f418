#pragma once
// quv::Extension: the object an extension library makes through its export
// "CreateQuvaneExtension" (quv::Data& options) -> quv::Extension*. The engine
// takes its own reference to it, updates it every frame and calls it on the
// script's behalf. A library may also export "SetQuvaneApplication"
// (quv::Application*) to receive the engine's interface before the create call.
//
// The order of the virtual operations is part of the binary interface shared
// with extension libraries (tests/events/plugins/frozen/ holds the copy the
// test extension is built against); only append.

#include "core/Event.h"
#include "core/Object.h"

namespace quv {

class Extension : public Object
{
public:
    // 20.
    int GetObjectType() const override { return 20; }
    // The display name printed when the extension is added.
    virtual const char* getName() const { return ""; }
    // Called once a frame by the plug-in update with the update event.
    virtual void update(const Event& /*event*/) {}
    // A free-form command; results go back in the same record.
    virtual void command(Data& /*data*/) {}
    // Factories: a new node, texture, sensor or object (see
    // events/plugins/ExtensionObjects.h for what the engine accepts); null
    // when the extension makes no such thing.
    virtual Referenced* createNode(Data& /*data*/) { return nullptr; }
    virtual Referenced* createTexture(Data& /*data*/) { return nullptr; }
    virtual Referenced* createSensor(Data& /*data*/) { return nullptr; }
    virtual Referenced* createObject(Data& /*data*/) { return nullptr; }
    // Modifiers of an engine node ("quv_node", "osg_node", "osg_root"),
    // texture ("quv_texture", "osg_texture") and linkable ("quv_linkable").
    virtual void modifyNode(Data& /*data*/) {}
    virtual void modifyTexture(Data& /*data*/) {}
    virtual void modifyLinkable(Data& /*data*/) {}
};

} // namespace quv

