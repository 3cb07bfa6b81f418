// A modifier plug-in for the tests. "PerformModifier" and "SceneModifier"
// act by the command set with the parameters: 0 edits in place (names the
// node "modified"), 1 replaces the node with a new group named "replacement",
// 2 asks for a replacement but stores none, 3 replaces with a plain node (not
// a group), 4 hands back the node it was given, 5 replaces with a new group
// without a name that switches GL_NORMALIZE off. "TextureModifier" names the
// texture "modified". The data block (2 floats) counts the commands.
// QUV_TEST_MODIFIER_FAIL=1 makes the initialisation fail; TEST_MODIFIER_NO_<ENTRY>
// leaves an entry out.

#include "events/plugins/QuvModifierRecord.h"
#include "tests/events/plugins/libraries/PluginLog.h"

#include <osg/Group>
#include <osg/Texture>

#include <cstring>

#define TEST_MODIFIER_EXPORT __attribute__((visibility("default")))

namespace {

void modify(QuvModifierRecord* record)
{
    record->status = 1;
    osg::Node* replacement = nullptr;
    switch (record->command)
    {
    case 0:
        record->node->setName("modified");
        return;
    case 1: replacement = new osg::Group; break;
    case 2: break;
    case 3: replacement = new osg::Node; break;
    case 4: replacement = record->node; break;
    case 5:
        replacement = new osg::Group;
        replacement->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::OFF);
        break;
    default: return;
    }
    if (replacement)
    {
        if (record->command != 5)
            replacement->setName("replacement");
        replacement->ref();
    }
    // The record's reference on the node handed in goes with it.
    if (record->node)
        record->node->unref();
    record->node = replacement;
    record->mode = 1;
}

} // namespace

extern "C" {

#ifndef TEST_MODIFIER_NO_INIT
TEST_MODIFIER_EXPORT void InitModifier(QuvModifierRecord* record)
{
    pluginLog("InitModifier %s mode=%d", record->name, record->mode);
    if (pluginSetting("QUV_TEST_MODIFIER_FAIL", 0) != 0)
        return;
    std::strcpy(record->description, "Test modifier");
    record->count = 2;
    record->status = 1;
}
#endif

#ifndef TEST_MODIFIER_NO_PERFORM
TEST_MODIFIER_EXPORT void PerformModifier(QuvModifierRecord* record)
{
    pluginLog("PerformModifier command=%d root=%s", record->command, record->root ? "yes" : "no");
    modify(record);
}
#endif

#ifndef TEST_MODIFIER_NO_TEXTURE
TEST_MODIFIER_EXPORT void TextureModifier(QuvModifierRecord* record)
{
    pluginLog("TextureModifier");
    record->texture->setName("modified");
}
#endif

#ifndef TEST_MODIFIER_NO_SCENE
TEST_MODIFIER_EXPORT void SceneModifier(QuvModifierRecord* record)
{
    pluginLog("SceneModifier command=%d viewer=%s", record->command, record->viewer ? "yes" : "no");
    modify(record);
}
#endif

#ifndef TEST_MODIFIER_NO_COMMAND
TEST_MODIFIER_EXPORT void CommandModifier(QuvModifierRecord* record)
{
    pluginLog("CommandModifier command=%d text=%s", record->command, record->text);
    record->data[0] += 1.0f;
}
#endif

#ifndef TEST_MODIFIER_NO_CLOSE
TEST_MODIFIER_EXPORT void CloseModifier(QuvModifierRecord* record)
{
    pluginLog("CloseModifier %s", record->name);
}
#endif

} // extern "C"
