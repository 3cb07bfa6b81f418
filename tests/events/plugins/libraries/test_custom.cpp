// A custom-node plug-in for the tests: each node is a group named after the
// command and text it was made with; the data block's first float counts
// the commands received. Settings from the environment:
// QUV_TEST_CUSTOM_FAIL (1: the initialisation fails), QUV_TEST_CUSTOM_NO_NODE
// (1: AddCustomNode reports success without a node), QUV_TEST_CUSTOM_COUNT
// (the data count, default 3). TEST_CUSTOM_NO_<ENTRY> leaves an entry out.

#include "events/plugins/QuvCustomNodeRecord.h"
#include "tests/events/plugins/libraries/PluginLog.h"

#include <osg/Group>

#include <cstring>
#include <string>

#define TEST_CUSTOM_EXPORT __attribute__((visibility("default")))

extern "C" {

#ifndef TEST_CUSTOM_NO_INIT
TEST_CUSTOM_EXPORT void InitCustomNode(QuvCustomNodeRecord* record)
{
    pluginLog("InitCustomNode %s command=%d text=%s", record->name, record->command, record->text);
    if (pluginSetting("QUV_TEST_CUSTOM_FAIL", 0) != 0)
        return;
    std::strcpy(record->description, "Test custom node");
    record->count = pluginSetting("QUV_TEST_CUSTOM_COUNT", 3);
    record->status = 1;
}
#endif

#ifndef TEST_CUSTOM_NO_ADD
TEST_CUSTOM_EXPORT void AddCustomNode(QuvCustomNodeRecord* record)
{
    pluginLog("AddCustomNode command=%d length=%zu text=%s", record->command, std::strlen(record->text),
              record->text);
    record->status = 1;
    if (pluginSetting("QUV_TEST_CUSTOM_NO_NODE", 0) != 0)
        return;
    auto* node = new osg::Group;
    node->setName("custom " + std::to_string(record->command) + " " + record->text);
    node->ref();
    record->node = node;
}
#endif

#ifndef TEST_CUSTOM_NO_CLOSE
TEST_CUSTOM_EXPORT void CloseCustomNode(QuvCustomNodeRecord* record)
{
    pluginLog("CloseCustomNode %s", record->name);
}
#endif

TEST_CUSTOM_EXPORT void CommandCustomNode(QuvCustomNodeRecord* record)
{
    pluginLog("CommandCustomNode command=%d text=%s p=%g", record->command, record->text, record->params[3]);
    if (record->count > 0)
        record->data[0] += 1.0f;
}

} // extern "C"
