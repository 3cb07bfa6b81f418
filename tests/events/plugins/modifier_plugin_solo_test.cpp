// Modifier plug-ins: one instance per library, edits in place, replacements
// spliced after their former siblings, the refused replacements, textures,
// commands and data, the failures and shutdown.

#include "core/Quv.h"
#include "effects/textures/QuvTexture.h"
#include "render/QuvScene.h"
#include "render/QuvSceneData.h"
#include "render/quvosg/NamedUserData.h"
#include "scene/QuvNode.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/render/WindowPixels.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <osg/Group>
#include <osg/StateSet>

#include <string>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

int addModifier()
{
    quvtest::installPlugin("test_modifier");
    return engine().AddModifier("test_modifier.dll");
}

// A node whose model sits under the node's transform, followed by a sibling.
struct NodeWithSibling
{
    NodeWithSibling()
    {
        osg::ref_ptr<osg::Group> model = new osg::Group;
        model->setName("model");
        id = quvtest::addModel(engine(), model.get(), 0, -1);
        node = engine().Node_Get(id);
        transform = node->getTransform();
        transform->addChild(new osg::Group); // a sibling after the model
    }
    int id;
    QuvNode* node;
    osg::Group* transform;
};

TEST(ModifierPlugin, OneInstancePerLibraryAndItsDataAndCommands)
{
    quvtest::PluginCallLog log;
    testing::internal::CaptureStdout();
    const int id = addModifier();
    EXPECT_EQ("libtest_modifier.so      \tTest modifier\n", testing::internal::GetCapturedStdout());
    ASSERT_GE(id, 0);
    EXPECT_EQ(id, addModifier());
    EXPECT_EQ(std::vector<std::string>{"InitModifier libtest_modifier.so mode=2"}, log.lines())
        << "the second add calls nothing";

    int count = 0;
    const float* data = engine().Modifier_GetData(id, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(2, count);
    engine().Modifier_SetParams(id, 3, std::string(150, 'z').c_str(), 1, 2, 3, 4);
    engine().Modifier_Command(id);
    EXPECT_EQ(1.0f, engine().Modifier_GetData(id, count)[0]);
    EXPECT_EQ("CommandModifier command=3 text=" + std::string(99, 'z'), log.lines().back());
    count = 9;
    EXPECT_EQ(nullptr, engine().Modifier_GetData(id + 1, count));
    EXPECT_EQ(9, count) << "a bad id leaves the count alone";

    log.clear();
    Quv::instance(true);
    EXPECT_EQ(std::vector<std::string>{"CloseModifier libtest_modifier.so"}, log.lines());
}

TEST(ModifierPlugin, ModeTwoEditsInPlaceAndAReplacementGoesAfterTheFormerSiblings)
{
    const int id = addModifier();
    NodeWithSibling target;
    osg::ref_ptr<osg::Node> model = target.node->getModel();
    const unsigned childrenBefore = target.transform->getNumChildren();
    engine().Modifier_SetParams(id, 0, "", 0, 0, 0, 0);
    engine().Modifier_ModifyNode(id, target.id);
    EXPECT_EQ(model, target.node->getModel());
    EXPECT_EQ("modified", model->getName());

    engine().Modifier_SetParams(id, 1, "", 0, 0, 0, 0);
    engine().Modifier_ModifyNode(id, target.id);
    osg::Node* replacement = target.node->getModel();
    ASSERT_NE(model, replacement);
    EXPECT_EQ("replacement", replacement->getName());
    const unsigned children = target.transform->getNumChildren();
    EXPECT_EQ(childrenBefore, children);
    EXPECT_EQ(replacement, target.transform->getChild(children - 1)) << "appended after the former sibling";
    EXPECT_FALSE(target.transform->containsNode(model.get()));
}

TEST(ModifierPlugin, NullSameAndNonGroupReplacementsChangeNothing)
{
    const int id = addModifier();
    NodeWithSibling target;
    osg::Node* model = target.node->getModel();
    const unsigned place = target.transform->getChildIndex(model);
    {
        quvtest::NotifyCapture capture(osg::WARN);
        engine().Modifier_SetParams(id, 2, "", 0, 0, 0, 0);
        engine().Modifier_ModifyNode(id, target.id);
        EXPECT_TRUE(capture.hasLine("** WARNING: libtest_modifier.so returned no replacement node"));
    }
    engine().Modifier_SetParams(id, 4, "", 0, 0, 0, 0);
    engine().Modifier_ModifyNode(id, target.id);
    EXPECT_EQ(model, target.node->getModel());
    EXPECT_EQ(place, target.transform->getChildIndex(model)) << "the node handed back is not spliced again";

    QuvScene* scene = engine().Scene_Get(0);
    osg::Group* world = scene->GetWorldRoot();
    for (int command : {3, 4})
    {
        engine().Modifier_SetParams(id, command, "", 0, 0, 0, 0);
        engine().Modifier_ModifyScene(id, 0);
        EXPECT_EQ(world, scene->GetWorldRoot()) << command;
        EXPECT_TRUE(scene->GetSceneRoot()->containsNode(world)) << command;
    }
    engine().Modifier_SetParams(id, 1, "", 0, 0, 0, 0);
    engine().Modifier_ModifyScene(id, 0);
    ASSERT_NE(world, scene->GetWorldRoot());
    EXPECT_EQ("replacement", scene->GetWorldRoot()->getName());
    EXPECT_TRUE(scene->GetSceneRoot()->containsNode(scene->GetWorldRoot()));
    EXPECT_FALSE(scene->GetSceneRoot()->containsNode(world));
}

TEST(ModifierPlugin, AReplacementWorldTakesOverWhatTheSceneGaveTheWorldAndItLacks)
{
    const int id = addModifier();
    const int sceneId = engine().AddScene();
    QuvScene* scene = engine().Scene_Get(sceneId);
    ASSERT_NE(nullptr, scene);
    engine().Scene_SetFog(sceneId, GL_LINEAR, 1.0f, 10.0f, 0.5f);
    osg::ref_ptr<osg::Group> world = scene->GetWorldRoot();
    const osg::StateSet* former = world->getStateSet();
    const osg::StateAttribute* fog = former->getAttribute(osg::StateAttribute::FOG);
    ASSERT_NE(nullptr, fog);

    engine().Modifier_SetParams(id, 5, "", 0, 0, 0, 0);
    engine().Modifier_ModifyScene(id, sceneId);
    osg::Group* replacement = scene->GetWorldRoot();
    ASSERT_NE(world.get(), replacement);
    EXPECT_EQ("QuvScene_World", replacement->getName());
    EXPECT_EQ(0xFFFFFFFBu, replacement->getNodeMask());
    EXPECT_FALSE(replacement->getCullingActive());
    const auto* data = dynamic_cast<const QuvSceneData*>(replacement->getUserData());
    ASSERT_NE(nullptr, data) << "windows and render nodes find the scene by it";
    EXPECT_EQ(sceneId, data->id);
    EXPECT_TRUE(quvosg::hasNamedUserDataContainer(replacement, "quvfx.shadow_root"));
    const osg::StateSet* state = replacement->getStateSet();
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(fog, state->getAttribute(osg::StateAttribute::FOG));
    EXPECT_EQ(former->getMode(GL_FOG), state->getMode(GL_FOG));
    EXPECT_EQ(osg::StateAttribute::OFF, state->getMode(GL_NORMALIZE)) << "its own entry stays";
    // Fog set later reaches the replacement.
    engine().Scene_SetFog(sceneId, 0, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(osg::StateAttribute::OFF, replacement->getStateSet()->getMode(GL_FOG));

    // A replacement with a name of its own keeps it.
    engine().Modifier_SetParams(id, 1, "", 0, 0, 0, 0);
    engine().Modifier_ModifyScene(id, sceneId);
    EXPECT_EQ("replacement", scene->GetWorldRoot()->getName());
}

TEST(ModifierPlugin, TexturesAndTheMissingTextureEntry)
{
    const int id = addModifier();
    const int texture = engine().AddTexture(new QuvTexture);
    engine().Modifier_ModifyTexture(id, texture, 0);
    EXPECT_EQ("modified", engine().Tex_Get(texture, 0)->GetTexture()->getName());

    quvtest::installPlugin("test_modifier_no_texture");
    const int lacking = engine().AddModifier("test_modifier_no_texture.dll");
    ASSERT_GE(lacking, 0);
    quvtest::NotifyCapture capture(osg::WARN);
    engine().Modifier_ModifyTexture(lacking, texture, 0);
    engine().Modifier_ModifyTexture(lacking, texture, 0);
    EXPECT_EQ(2, capture.countLine("** WARNING: libtest_modifier_no_texture.so does not have texture modifier"));
    engine().Modifier_ModifyTexture(lacking, 98765, 0);
    EXPECT_EQ(2u, capture.lines().size()) << "no texture: nothing at all";
}

TEST(ModifierPlugin, EachMissingRequiredEntryPointHasItsLine)
{
    for (const char* entry : {"init", "perform", "command", "close"})
    {
        const std::string library = std::string("test_modifier_no_") + entry;
        quvtest::installPlugin(library);
        quvtest::NotifyCapture capture;
        EXPECT_EQ(-1, engine().AddModifier((library + ".dll").c_str()));
        const std::string name = entry == std::string("init")      ? "InitModifier"
                                 : entry == std::string("perform") ? "PerformModifier"
                                 : entry == std::string("command") ? "CommandModifier"
                                                                   : "CloseModifier";
        // The library's name here is the path it was loaded from.
        EXPECT_TRUE(capture.hasLine("** ERROR: Plug-in " + name + "() not defined for " +
                                    installation->installation() + "/plug-ins/lib" + library + ".so"))
            << capture.text();
    }
    setenv("QUV_TEST_MODIFIER_FAIL", "1", 1);
    {
        quvtest::NotifyCapture capture;
        EXPECT_EQ(-1, addModifier());
        EXPECT_EQ(-1, addModifier()) << "a failed instance is not kept";
        EXPECT_EQ(2, capture.countLine("** ERROR: Failed to initialize modifier libtest_modifier.so"));
    }
    unsetenv("QUV_TEST_MODIFIER_FAIL");
    quvtest::installPlugin("test_modifier_no_scene");
    const int lacking = engine().AddModifier("test_modifier_no_scene.dll");
    quvtest::NotifyCapture capture(osg::WARN);
    engine().Modifier_ModifyScene(lacking, 0);
    EXPECT_TRUE(capture.hasLine("** WARNING: libtest_modifier_no_scene.so does not have scene modifier"));
}

} // namespace
