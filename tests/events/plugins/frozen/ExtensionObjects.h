// Frozen copy of events/plugins/ExtensionObjects.h: the test extension is built against it, so
// a change of the engine's operation order breaks the extension tests. Never edit.
#pragma once
// The objects an extension's factories return (quv::Extension::createNode,
// createTexture, createSensor, createObject) and the interface through which
// an extension sensor reports its buttons. Declared here, defined in
// extension libraries; the engine accepts:
// - nodes: a QuvExtensionNode, or a quv::ExtensionOSGNode with a node;
// - textures: a QuvExtensionTexture, or a quv::ExtensionOSGTexture with a texture;
// - sensors: a quv::ExtensionSensor (a group also makes further sensors);
// - objects: a QuvExtensionObject.
//
// The order of the virtual operations and of the sensor's fields is part of
// the binary interface shared with extension libraries
// (tests/events/plugins/frozen/ holds the copy the test extension is built
// against); only append.

#include "core/Event.h"
#include "core/Linkable.h"

#include <cstdint>

namespace osg {
class Node;
class Texture;
} // namespace osg

namespace quv {

// The engine's receiver of button changes; any thread may call it. The
// argument points at two ints: the sensor's id, then the button index.
class SensorCallback : public Referenced
{
public:
    virtual void buttonDown(const int* sensorAndButton) = 0;
    virtual void buttonUp(const int* sensorAndButton) = 0;
};

// A tracker or input device of an extension: a link source under an id of
// the extension-sensor table (linkable type 3), updated once a frame.
class ExtensionSensor : public Linkable
{
public:
    // 13.
    int GetObjectType() const override { return 13; }
    // 3.
    int getLinkableType() const override { return 3; }

    // The display name; empty in the base.
    virtual const char* getName() const { return ""; }
    // Called once a frame by the plug-in update with the update event.
    virtual void update(const Event& /*event*/) {}
    virtual void command(Data& /*data*/) {}
    virtual void reset(Data& /*data*/) {}
    // The data block (getDataSize floats), or null.
    virtual const float* getData() const { return _data; }
    virtual int getButtonCount() const { return 0; }
    virtual int getButtonState(int /*button*/) const { return 0; }
    // Bit i holds the state of button i.
    virtual int getButtonMask() const { return 0; }

    // The number of floats in the data block.
    std::uint64_t getDataSize() const { return _dataSize; }
    // The engine's callback, null until the sensor is registered.
    SensorCallback* getCallback() const { return _callback; }
    // Set by the engine when it registers the sensor.
    void setCallback(SensorCallback* callback) { _callback = callback; }

protected:
    std::uint64_t _dataSize = 0;
    float* _data = nullptr; // owned by the sensor
    SensorCallback* _callback = nullptr;
};

// A sensor that makes further sensors (the parts of one device).
class ExtensionSensorGroup : public ExtensionSensor
{
public:
    // A further sensor, or null.
    virtual Referenced* getChild(Data& /*data*/) { return nullptr; }
};

// A plain scene-graph node of an extension; the engine wraps it in a node of its own.
class ExtensionOSGNode : public Object
{
public:
    // 1 (it stands for a node).
    int GetObjectType() const override { return 1; }
    // A new deep copy, or null.
    virtual ExtensionOSGNode* copy() { return nullptr; }
    // The node; null makes the object unusable.
    virtual osg::Node* getNode() = 0;
    virtual void command(Data& /*data*/) {}
};

// A plain scene-graph texture of an extension; the engine wraps it in a texture of its own.
class ExtensionOSGTexture : public Object
{
public:
    // 15 (it stands for a texture).
    int GetObjectType() const override { return 15; }
    // The texture; null makes the object unusable.
    virtual osg::Texture* getTexture() = 0;
    virtual void command(Data& /*data*/) {}
};

} // namespace quv

// A generic extension object under an id of the extension-object table.
class QuvExtensionObject : public quv::Object
{
public:
    // 14.
    int GetObjectType() const override { return 14; }
    // The display name; the engine does not call it.
    virtual const char* getName() const { return ""; }
    virtual void command(quv::Data& /*data*/) {}
};
