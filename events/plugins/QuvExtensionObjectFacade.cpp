#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "core/QuvYieldManager.h"
#include "events/links/QuvRemovalMark.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvExtensionHandler.h"
#include "events/plugins/QuvExtensionProxies.h"
#include "events/plugins/QuvSensorCallbackImpl.h"
#include "scene/QuvFacadeLookup.h"

#include <osg/Notify>
#include <osg/Texture>

#include <string>

namespace {

quv::ExtensionSensor* sensorOf(int id) { return engineContext().extensionSensors.get(id); }

QuvExtensionObject* objectOf(int id) { return engineContext().extensionObjects.get(id); }

void logFailure(const char* what, const std::string& source)
{
    osg::notify(osg::FATAL) << "** ERROR: Failed to create extension " << what << " with " << source << std::endl;
}

// The result of one factory of the extension of the id, held by the caller;
// the library's name comes back for the file name and messages. Null with
// found false for a bad extension id.
template <class Factory>
osg::ref_ptr<quv::Referenced> make(int extension, Factory factory, std::string& library, bool& found)
{
    QuvExtensionHandler* handler = QuvExtensionHandler::find(extension);
    osg::ref_ptr<quv::Extension> held = handler ? handler->getExtension() : nullptr;
    found = held.valid();
    if (!held)
        return nullptr;
    library = handler->getFilename();
    QuvYieldScope yield;
    return factory(*held);
}

// The id of an object already registered in the table under its own id, else -1.
template <class T>
int registeredID(const QuvIDTable<T>& table, const quv::Object& object)
{
    const int id = object.GetID();
    return table.get(id) == &object ? id : -1;
}

} // namespace

int Quv::AddExtensionNode(int extension, int index, int parent, quv::Data& data)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    std::string library;
    bool found = false;
    osg::ref_ptr<quv::Referenced> made =
        make(extension, [&](quv::Extension& e) { return e.createNode(data); }, library, found);
    if (!found)
        return -1;
    osg::ref_ptr<QuvExtensionNode> node = dynamic_cast<QuvExtensionNode*>(made.get());
    if (!node)
    {
        auto* object = dynamic_cast<quv::ExtensionOSGNode*>(made.get());
        if (osg::Node* model = object ? object->getNode() : nullptr)
            node = new QuvExtensionNodeProxy(object, model);
    }
    if (!node)
    {
        logFailure("node", library);
        return -1;
    }
    const int existing = registeredID(engineContext().nodes, *node);
    if (existing != -1)
        return existing;
    if (!*node->GetFilename())
        node->SetFilename(library.c_str());
    return AddNode(node.get(), index, parent);
}

int Quv::AddExtensionTexture(int extension, quv::Data& data)
{
    std::string library;
    bool found = false;
    osg::ref_ptr<quv::Referenced> made =
        make(extension, [&](quv::Extension& e) { return e.createTexture(data); }, library, found);
    if (!found)
        return -1;
    osg::ref_ptr<QuvExtensionTexture> texture = dynamic_cast<QuvExtensionTexture*>(made.get());
    if (!texture)
    {
        auto* object = dynamic_cast<quv::ExtensionOSGTexture*>(made.get());
        if (object && object->getTexture())
            texture = new QuvExtensionTextureProxy(object);
    }
    if (!texture)
    {
        logFailure("texture", library);
        return -1;
    }
    const int existing = registeredID(engineContext().textures, *texture);
    if (existing != -1)
        return existing;
    if (texture->GetFilename().empty())
        texture->SetFilename(library.c_str());
    if (const int hint = Option_GetInt("quv.texture.hint", 0))
        texture->Hint(hint);
    ResourceContext_AddResource(texture.get());
    return engineContext().textures.addObject(texture.get());
}

int Quv::AddExtensionSensor(int extension, quv::Data& data)
{
    if (!QuvExtensionHandler::find(extension))
        return -1;
    data.insertValue("callback", QuvSensorCallbackImpl::instance(*this));
    std::string library;
    bool found = false;
    osg::ref_ptr<quv::Referenced> made =
        make(extension, [&](quv::Extension& e) { return e.createSensor(data); }, library, found);
    if (!found)
        return -1;
    auto* sensor = dynamic_cast<quv::ExtensionSensor*>(made.get());
    if (!sensor)
    {
        logFailure("sensor", library);
        return -1;
    }
    return AddExtensionSensor(sensor);
}

int Quv::AddExtensionSensor(quv::ExtensionSensor* sensor)
{
    if (!sensor)
        return -1;
    osg::ref_ptr<quv::ExtensionSensor> held = sensor;
    const int existing = registeredID(engineContext().extensionSensors, *sensor);
    if (existing != -1)
        return existing;
    sensor->setCallback(QuvSensorCallbackImpl::instance(*this));
    ResourceContext_AddResource(sensor);
    return engineContext().extensionSensors.addObject(sensor);
}

int Quv::AddExtensionObject(int extension, quv::Data& data)
{
    std::string library;
    bool found = false;
    osg::ref_ptr<quv::Referenced> made =
        make(extension, [&](quv::Extension& e) { return e.createObject(data); }, library, found);
    if (!found)
        return -1;
    auto* object = dynamic_cast<QuvExtensionObject*>(made.get());
    if (!object)
    {
        logFailure("object", library);
        return -1;
    }
    const int existing = registeredID(engineContext().extensionObjects, *object);
    if (existing != -1)
        return existing;
    ResourceContext_AddResource(object);
    return engineContext().extensionObjects.addObject(object);
}

int Quv::Extension_GetSensorGroupChild(int id, quv::Data& data)
{
    osg::ref_ptr<quv::ExtensionSensorGroup> group = dynamic_cast<quv::ExtensionSensorGroup*>(sensorOf(id));
    if (!group)
        return -1;
    osg::ref_ptr<quv::Referenced> made;
    {
        QuvYieldScope yield;
        made = group->getChild(data);
    }
    auto* child = dynamic_cast<quv::ExtensionSensor*>(made.get());
    if (!child)
    {
        logFailure("sensor", std::string("'") + group->getName() + "'");
        return -1;
    }
    return AddExtensionSensor(child);
}

bool Quv::Extension_RemoveSensor(int id)
{
    osg::ref_ptr<quv::ExtensionSensor> sensor = sensorOf(id);
    if (!sensor)
        return false;
    // A link removed meanwhile may ask to remove this sensor again.
    QuvRemovalMark mark(sensor.get());
    if (!mark.owns())
        return false;
    Linkable_Unlink(sensor.get());
    return quvRemoveFromTable(*this, engineContext().extensionSensors, id);
}

bool Quv::Extension_RemoveObject(int id) { return quvRemoveFromTable(*this, engineContext().extensionObjects, id); }

void Quv::Extension_CommandNode(int id, quv::Data& data)
{
    osg::ref_ptr<QuvNode> node = quvFindNode(id);
    if (node && node->GetType() == 14)
        if (auto* extensionNode = dynamic_cast<QuvExtensionNode*>(node.get()))
            extensionNode->Command(data);
}

void Quv::Extension_CommandTexture(int id, quv::Data& data)
{
    osg::ref_ptr<QuvExtensionTexture> texture = dynamic_cast<QuvExtensionTexture*>(Tex_Get(id, 0));
    if (texture)
        texture->Command(data);
}

void Quv::Extension_CommandSensor(int id, quv::Data& data)
{
    if (osg::ref_ptr<quv::ExtensionSensor> sensor = sensorOf(id))
        sensor->command(data);
}

void Quv::Extension_ResetSensor(int id, quv::Data& data)
{
    if (osg::ref_ptr<quv::ExtensionSensor> sensor = sensorOf(id))
        sensor->reset(data);
}

void Quv::Extension_CommandObject(int id, quv::Data& data)
{
    if (osg::ref_ptr<QuvExtensionObject> object = objectOf(id))
        object->command(data);
}

const float* Quv::Extension_GetSensorData(int id, std::uint64_t& count)
{
    count = 0;
    quv::ExtensionSensor* sensor = sensorOf(id);
    if (!sensor)
        return nullptr;
    count = sensor->getDataSize();
    return sensor->getData();
}

const char* Quv::Extension_GetSensorName(int id)
{
    quv::ExtensionSensor* sensor = sensorOf(id);
    return sensor ? sensor->getName() : nullptr;
}

int Quv::Extension_GetSensorButtonCount(int id)
{
    quv::ExtensionSensor* sensor = sensorOf(id);
    return sensor ? sensor->getButtonCount() : 0;
}

int Quv::Extension_GetSensorButtonState(int id)
{
    quv::ExtensionSensor* sensor = sensorOf(id);
    return sensor ? sensor->getButtonMask() : 0;
}

int Quv::Extension_GetSensorButtonState(int id, int button)
{
    quv::ExtensionSensor* sensor = sensorOf(id);
    return sensor ? sensor->getButtonState(button) : 0;
}
