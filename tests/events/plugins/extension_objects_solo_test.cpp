// What extensions make: nodes and textures around scene-graph objects,
// sensors with their button reports, sensor groups and generic objects; the
// modify members; the plug-in update's order; and what shutdown releases first.

#include "core/Data.h"
#include "core/EventIds.h"
#include "core/Linkable.h"
#include "core/Quv.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "events/plugins/ExtensionObjects.h"
#include "scene/QuvNode.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <osg/Group>

#include <algorithm>
#include <string>
#include <vector>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

// The test extension loaded as "<name>.dll" from its own copy of the library.
int addTestExtension(const std::string& name)
{
    quvtest::InstallationEnvironment& env = quvtest::InstallationEnvironment::get();
    quvtest::InstallationEnvironment::copyPlugin("libtest_ext.so", env.folder(env.installation(), "plug-ins"),
                                                 "lib" + name + ".so");
    quv::Data data;
    return engine().AddExtension((name + ".dll").c_str(), data);
}

quv::Data kind(const char* value)
{
    quv::Data data;
    data.setValue("kind", value);
    return data;
}

class SensorEvents : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        received.push_back({event.id, event.getId(), event.getButton()});
        if (removeOnEvent)
            removed = engine().Extension_RemoveSensor(event.getId());
    }
    std::vector<std::vector<int>> received;
    bool removeOnEvent = false;
    bool removed = false;
};

TEST(ExtensionNodes, ASceneGraphNodeIsWrappedAndPlacedAndNullOrOtherObjectsAreErrors)
{
    const int extension = addTestExtension("ext_nodes");
    ASSERT_GE(extension, 0);
    quv::Data data = kind("osg");
    const int id = engine().AddExtensionNode(extension, 0, -1, data);
    ASSERT_GE(id, 0);
    QuvNode* node = engine().Node_Get(id);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(14, node->GetType());
    EXPECT_STREQ("ext_nodes.dll", node->GetFilename());
    ASSERT_NE(nullptr, node->getModel());
    EXPECT_EQ("extension node", node->getModel()->getName());
    EXPECT_TRUE(node->getTransform()->containsNode(node->getModel()));

    quv::Data command;
    engine().Extension_CommandNode(id, command);
    EXPECT_EQ(1, command.getValueOr("node_command", 0));
    const int group = engine().AddGroup(0, -1);
    quv::Data other;
    engine().Extension_CommandNode(group, other);
    EXPECT_FALSE(other.hasValue("node_command")) << "only extension nodes take extension commands";

    osg::ref_ptr<QuvNode> copy = node->Copy();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("copy", copy->getModel()->getName());
    osg::ref_ptr<QuvNode> clone = node->Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(node->getModel(), clone->getModel());

    quv::Data noCopy = kind("no_copy");
    QuvNode* uncopyable = engine().Node_Get(engine().AddExtensionNode(extension, 0, -1, noCopy));
    ASSERT_NE(nullptr, uncopyable);
    EXPECT_EQ(nullptr, osg::ref_ptr<QuvNode>(uncopyable->Copy()).get());

    for (const char* refused : {"null", "none", "object"})
    {
        quvtest::NotifyCapture capture;
        quv::Data bad = kind(refused);
        EXPECT_EQ(-1, engine().AddExtensionNode(extension, 0, -1, bad)) << refused;
        EXPECT_TRUE(capture.hasLine("** ERROR: Failed to create extension node with ext_nodes.dll")) << refused;
    }
    quv::Data any = kind("osg");
    EXPECT_EQ(-1, engine().AddExtensionNode(extension + 1, 0, -1, any));
    EXPECT_EQ(-1, engine().AddExtensionNode(extension, 98765, 0, any)) << "a target that is not there";
}

TEST(ExtensionTextures, ASceneGraphTextureIsWrappedAndTakesCommands)
{
    const int extension = addTestExtension("ext_textures");
    quv::Data data = kind("osg");
    const int id = engine().AddExtensionTexture(extension, data);
    ASSERT_GE(id, 0);
    QuvTexture* texture = engine().Tex_Get(id, 0);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ("ext_textures.dll", texture->GetFilename());
    quv::Data command;
    engine().Extension_CommandTexture(id, command);
    EXPECT_EQ(1, command.getValueOr("texture_command", 0));

    quvtest::NotifyCapture capture;
    quv::Data null = kind("null");
    EXPECT_EQ(-1, engine().AddExtensionTexture(extension, null));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to create extension texture with ext_textures.dll"));
    quv::Data plain;
    const int ordinary = engine().AddTexture(new QuvTexture);
    engine().Extension_CommandTexture(ordinary, plain);
    EXPECT_TRUE(plain.values.empty());
}

TEST(ExtensionModify, TheRecordGetsTheTargetsAndTheExtensionIsCalledOnlyWhenBothIdsAreGood)
{
    const int extension = addTestExtension("ext_modify");
    quvtest::PluginCallLog log;
    const int group = engine().AddGroup(0, -1);
    QuvNode* node = engine().Node_Get(group);
    quv::Data data;
    engine().Extension_ModifyNode(extension, group, data);
    EXPECT_EQ(node, data.getValueOr<QuvNode*>("quv_node", nullptr));
    EXPECT_EQ(node->getModel(), data.getValueOr<osg::Node*>("osg_node", nullptr));
    EXPECT_EQ(static_cast<osg::Node*>(node->getTransform()), data.getValueOr<osg::Node*>("osg_root", nullptr));

    quv::Data texture;
    engine().Extension_ModifyTexture(extension, 98765, 0, texture);
    EXPECT_TRUE(texture.values.empty()) << "no texture: no keys, no call";
    const int blank = engine().AddTexture(new QuvTexture);
    engine().Extension_ModifyTexture(extension, blank, 0, texture);
    EXPECT_EQ(engine().Tex_Get(blank, 0), texture.getValueOr<QuvTexture*>("quv_texture", nullptr));
    EXPECT_EQ(engine().Tex_Get(blank, 0)->GetTexture(), texture.getValueOr<osg::Texture*>("osg_texture", nullptr));

    quv::Data linkable;
    engine().Extension_ModifyLinkable(extension, group, 0, linkable);
    EXPECT_EQ(static_cast<quv::Linkable*>(node), linkable.getValueOr<quv::Linkable*>("quv_linkable", nullptr));
    quv::Data badNode;
    engine().Extension_ModifyNode(extension + 1, group, badNode);
    engine().Extension_ModifyNode(extension, 98765, badNode);
    engine().Extension_ModifyLinkable(extension, 98765, 0, badNode);
    EXPECT_TRUE(badNode.values.empty());
    EXPECT_EQ((std::vector<std::string>{"modifyNode root", "modifyTexture texture", "modifyLinkable linkable"}),
              log.starting("modify"));
}

TEST(ExtensionSensors, RegistrationCallbackDataAndButtons)
{
    const int extension = addTestExtension("ext_sensors");
    quv::Data preset;
    preset.setValue("callback", 5);
    const int id = engine().AddExtensionSensor(extension, preset);
    ASSERT_GE(id, 0);
    EXPECT_EQ(5, preset.getValueOr("callback", 0)) << "the caller's entry stays";
    quv::Data plain;
    const int second = engine().AddExtensionSensor(extension, plain);
    ASSERT_NE(nullptr, plain.getValueOr<quv::SensorCallback*>("callback", nullptr));

    auto* sensor = dynamic_cast<quv::ExtensionSensor*>(engine().Linkable_Get(second, 3));
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(plain.getValueOr<quv::SensorCallback*>("callback", nullptr), sensor->getCallback());
    EXPECT_EQ(second, engine().AddExtensionSensor(sensor)) << "a registered sensor keeps its id";
    EXPECT_EQ(-1, engine().AddExtensionSensor(static_cast<quv::ExtensionSensor*>(nullptr)));

    std::uint64_t count = 9;
    const float* data = engine().Extension_GetSensorData(id, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(7u, count);
    EXPECT_EQ(nullptr, engine().Extension_GetSensorData(98765, count));
    EXPECT_EQ(0u, count);
    EXPECT_STREQ("Test extension sensor", engine().Extension_GetSensorName(id));
    EXPECT_EQ(nullptr, engine().Extension_GetSensorName(98765));
    EXPECT_EQ(3, engine().Extension_GetSensorButtonCount(id));
    EXPECT_EQ(0, engine().Extension_GetSensorButtonCount(98765));

    osg::ref_ptr<SensorEvents> events = new SensorEvents;
    engine().Event_Register(SENSOR_DOWN_EVENT, events.get(), 0);
    engine().Event_Register(SENSOR_UP_EVENT, events.get(), 0);
    quv::Data press;
    press.setValue("press", 2);
    engine().Extension_CommandSensor(id, press);
    EXPECT_TRUE(events->received.empty()) << "a worker thread's report waits for the flush";
    EXPECT_EQ(4, engine().Extension_GetSensorButtonState(id));
    EXPECT_EQ(1, engine().Extension_GetSensorButtonState(id, 2));
    EXPECT_EQ(0, engine().Extension_GetSensorButtonState(id, 1));
    EXPECT_EQ(0, engine().Extension_GetSensorButtonState(98765));
    QuvEventManager::get().flushPostedEvents(true);
    quv::Data release;
    release.setValue("release", 2);
    engine().Extension_CommandSensor(id, release);
    QuvEventManager::get().flushPostedEvents(true);
    EXPECT_EQ((std::vector<std::vector<int>>{{SENSOR_DOWN_EVENT, id, 2}, {SENSOR_UP_EVENT, id, 2}}), events->received);
    engine().Event_Unregister(events.get());

    quvtest::NotifyCapture capture;
    quv::Data object = kind("object");
    EXPECT_EQ(-1, engine().AddExtensionSensor(extension, object));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to create extension sensor with ext_sensors.dll"));
    EXPECT_EQ(-1, engine().AddExtensionSensor(extension + 1, object));
}

TEST(ExtensionSensors, GroupsMakeFurtherSensors)
{
    const int extension = addTestExtension("ext_groups");
    quv::Data groupKind = kind("group");
    const int group = engine().AddExtensionSensor(extension, groupKind);
    ASSERT_GE(group, 0);
    quv::Data childKind;
    const int child = engine().Extension_GetSensorGroupChild(group, childKind);
    EXPECT_GE(child, 0);
    EXPECT_NE(group, child);
    quv::Data self = kind("self");
    EXPECT_EQ(group, engine().Extension_GetSensorGroupChild(group, self)) << "a registered sensor keeps its id";
    quvtest::NotifyCapture capture;
    quv::Data none = kind("none");
    EXPECT_EQ(-1, engine().Extension_GetSensorGroupChild(group, none));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to create extension sensor with 'Test sensor group'"));
    EXPECT_EQ(-1, engine().Extension_GetSensorGroupChild(child, childKind)) << "not a group";
    EXPECT_EQ(-1, engine().Extension_GetSensorGroupChild(98765, childKind));
}

TEST(ExtensionSensors, RemovingASensorRemovesTheLinksItDrivesFirst)
{
    const int extension = addTestExtension("ext_links");
    quv::Data data;
    const int id = engine().AddExtensionSensor(extension, data);
    const int node = engine().AddGroup(0, -1);
    const int link = engine().Link_Create(engine().Linkable_Get(id, 3), engine().Linkable_Get(node, 0), 0);
    ASSERT_GE(link, 0);
    EXPECT_TRUE(engine().Extension_RemoveSensor(id));
    EXPECT_EQ(nullptr, engine().Link_GetSource(link));
    EXPECT_EQ(nullptr, engine().Linkable_Get(id, 3));
    EXPECT_FALSE(engine().Extension_RemoveSensor(id));
}

TEST(ExtensionObjects, ObjectsAreRegisteredCommandedAndRemoved)
{
    const int extension = addTestExtension("ext_objects");
    quv::Data data;
    const int id = engine().AddExtensionObject(extension, data);
    ASSERT_GE(id, 0);
    quv::Data command;
    engine().Extension_CommandObject(id, command);
    EXPECT_EQ(id, command.getValueOr("object_command", -1));
    quvtest::NotifyCapture capture;
    quv::Data sensor = kind("sensor");
    EXPECT_EQ(-1, engine().AddExtensionObject(extension, sensor));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to create extension object with ext_objects.dll"));
    EXPECT_TRUE(engine().Extension_RemoveObject(id));
    EXPECT_FALSE(engine().Extension_RemoveObject(id));
    quv::Data after;
    engine().Extension_CommandObject(id, after);
    EXPECT_TRUE(after.values.empty());
}

// Sensors, image generators, extensions, extension sensors; every context in
// turn within each kind.
TEST(PluginUpdate, RunsEachKindInEveryContextBeforeTheNext)
{
    quvtest::installPlugin("test_sensor");
    quvtest::installPlugin("test_imagegen");
    quvtest::PluginCallLog log;
    std::vector<int> contexts = {0, engine().Context_Add()};
    for (int context : contexts)
    {
        engine().Context_Set(context);
        ASSERT_GE(engine().AddSensor("test_sensor.dll"), 0);
        ASSERT_GE(engine().AddImageGen("test_imagegen.dll", 0, "", 0, 0, 0, 0), 0);
        const int extension = addTestExtension("ext_update_" + std::to_string(context));
        quv::Data data;
        ASSERT_GE(engine().AddExtensionSensor(extension, data), 0);
    }
    engine().Context_Set(0);
    log.clear();
    engine().Update(0x1, 0.0);
    // Each kind's rank; the ranks never go down and every kind runs in both contexts.
    const std::vector<std::string> order = {"UpdateSensor", "UpdateImageGen", "extension", "sensor"};
    std::vector<int> ranks;
    for (const std::string& line : log.lines())
    {
        auto it = std::find(order.begin(), order.end(), line.substr(0, line.find(' ')));
        if (it != order.end())
            ranks.push_back(static_cast<int>(it - order.begin()));
    }
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    for (int rank = 0; rank < 4; ++rank)
        EXPECT_LE(2, std::count(ranks.begin(), ranks.end(), rank)) << order[rank];
}

TEST(PluginUpdate, AHandlerMayRemoveTheSensorBeingUpdated)
{
    const int extension = addTestExtension("ext_remove_in_update");
    osg::ref_ptr<SensorEvents> events = new SensorEvents;
    events->removeOnEvent = true;
    engine().Event_Register(SENSOR_DOWN_EVENT, events.get(), 0);
    quvtest::PluginCallLog log;
    quv::Data data;
    data.setValue("command", 1); // pressed at the first update, on this thread
    data.setValue("same_thread", true);
    const int id = engine().AddExtensionSensor(extension, data);
    engine().Update(0x1, 0.0);
    engine().Event_Unregister(events.get());
    EXPECT_EQ((std::vector<std::vector<int>>{{SENSOR_DOWN_EVENT, id, 1}}), events->received);
    EXPECT_TRUE(events->removed);
    EXPECT_EQ(1u, log.starting("sensor deleted").size()) << "freed once its update returned";
    engine().Update(0x1, 0.0);
    EXPECT_EQ(1u, log.starting("sensor update " + std::to_string(id)).size());
}

TEST(ExtensionShutdown, ObjectsGoBeforeTheirExtension)
{
    const int extension = addTestExtension("ext_shutdown");
    quv::Data sensorData;
    engine().AddExtensionSensor(extension, sensorData);
    quv::Data objectData;
    engine().AddExtensionObject(extension, objectData);
    quvtest::PluginCallLog log;
    Quv::instance(true);
    const std::vector<std::string> lines = log.lines();
    auto firstExtension = std::find(lines.begin(), lines.end(), "extension deleted");
    ASSERT_NE(lines.end(), firstExtension);
    EXPECT_EQ(lines.end(), std::find(firstExtension, lines.end(), "sensor deleted"));
    EXPECT_EQ(lines.end(), std::find(firstExtension, lines.end(), "object deleted"));
    EXPECT_NE(firstExtension, std::find(lines.begin(), firstExtension, "object deleted"));
}

} // namespace
