// Node and scene queries through the facade: statistics, sub-node names,
// descriptions; and the main thread's graphics state after Init.

#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "scene/QuvNodeStats.h"
#include "scene/ThreadStates.h"
#include "tests/scene/SceneEngine.h"

#include <osg/Image>
#include <osg/LightSource>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osg/UserDataContainer>

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

namespace {

using quvtest::context;
using quvtest::engine;

// "root" holds the groups "g1" and "g2", which share the geode "shared"
// (one quad of 4 vertices, textured with one 2 by 2 RGBA image).
osg::ref_ptr<osg::Group> sharedGeodeModel()
{
    auto* vertices = new osg::Vec3Array;
    for (const osg::Vec3& corner : {osg::Vec3(0, 0, 0), osg::Vec3(1, 0, 0), osg::Vec3(1, 1, 0), osg::Vec3(0, 1, 0)})
        vertices->push_back(corner);
    auto* geometry = new osg::Geometry;
    geometry->setName("quad");
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    auto* image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    auto* shared = new osg::Geode;
    shared->setName("shared");
    shared->addDrawable(geometry);
    shared->getOrCreateStateSet()->setTextureAttributeAndModes(0, new osg::Texture2D(image));
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->setName("root");
    for (const char* name : {"g1", "g2"})
    {
        auto* group = new osg::Group;
        group->setName(name);
        group->addChild(shared);
        root->addChild(group);
    }
    return root;
}

TEST(NodeQueries, ASharedGeodeCountsTwiceAndItsTextureOnce)
{
    const int scene = engine().AddScene();
    const int id = quvtest::addModel(sharedGeodeModel().get(), scene, -1);

    QuvNodeStats model;
    engine().Node_GetStats(id, model, nullptr, 4);
    EXPECT_EQ(8u, model.vertices);
    EXPECT_EQ(2u, model.primitives);
    EXPECT_EQ(2u, model.drawables);
    EXPECT_EQ(5u, model.nodes); // root, g1, g2 and the geode twice
    EXPECT_EQ(0u, model.transforms);
    EXPECT_EQ(1u, model.textures);
    EXPECT_EQ(16u, model.textureBytes);

    QuvNodeStats fromTransform;
    engine().Node_GetStats(id, fromTransform, nullptr, 4 | 0x10);
    EXPECT_EQ(6u, fromTransform.nodes);
    EXPECT_EQ(1u, fromTransform.transforms);

    QuvNodeStats named;
    engine().Node_GetStats(id, named, "g1", 4);
    EXPECT_EQ(4u, named.vertices);
    EXPECT_EQ(2u, named.nodes);

    QuvNodeStats whole;
    whole.vertices = 100; // the collection only adds
    engine().Scene_GetStats(scene, whole);
    EXPECT_EQ(108u, whole.vertices);
    EXPECT_EQ(2u, whole.drawables);
    EXPECT_EQ(1u, whole.textures);
    EXPECT_EQ(8u, whole.nodes); // scene root, world, transform and the model's five
    EXPECT_EQ(1u, whole.transforms);
}

std::list<std::string> names(int id, unsigned kinds, int flags, const char* name = nullptr)
{
    std::list<std::string> out;
    engine().Node_GetNodeNames(id, name, kinds, out, flags);
    return out;
}

TEST(NodeQueries, SubNodeNamesFollowTheKindMask)
{
    osg::ref_ptr<osg::Group> root = sharedGeodeModel();
    auto* light = new osg::LightSource;
    light->setName("lamp");
    auto* transform = new osg::MatrixTransform;
    transform->setName("arm");
    transform->addChild(light);
    transform->getOrCreateStateSet()->setName("metal");
    root->addChild(transform);
    root->addChild(new osg::Group); // unnamed: never listed
    const int id = quvtest::addModel(root.get());

    EXPECT_TRUE(names(id, 0, 4).empty());
    EXPECT_EQ((std::list<std::string>{"arm", "g1", "g2", "lamp", "root", "shared"}), names(id, 0x01, 4));
    // Light sources and geodes are groups in OpenSceneGraph 3.6.
    EXPECT_EQ((std::list<std::string>{"arm", "g1", "g2", "lamp", "root", "shared"}), names(id, 0x02, 4));
    EXPECT_EQ(std::list<std::string>{"arm"}, names(id, 0x04, 4));
    EXPECT_EQ(std::list<std::string>{"shared"}, names(id, 0x08, 4));
    EXPECT_EQ(std::list<std::string>{"quad"}, names(id, 0x10, 4));
    EXPECT_EQ(std::list<std::string>{"lamp"}, names(id, 0x20, 4));
    EXPECT_EQ(std::list<std::string>{"metal"}, names(id, 0x01, 4 | 0x40));
    // Only the match itself without 0x4; names start at the model whatever 0x10 says.
    EXPECT_EQ(std::list<std::string>{"g1"}, names(id, 0x01, 0, "g1"));
    EXPECT_EQ((std::list<std::string>{"g1", "shared"}), names(id, 0x01, 4, "g1"));
    EXPECT_EQ(names(id, 0x01, 4), names(id, 0x01, 4 | 0x10));

    std::list<std::string> appended{"zz"};
    engine().Node_GetNodeNames(id, nullptr, 0x04, appended, 4);
    EXPECT_EQ((std::list<std::string>{"zz", "arm"}), appended);
}

TEST(NodeQueries, DescriptionsComeAsAListAndAsAMap)
{
    osg::ref_ptr<osg::Group> root = sharedGeodeModel();
    root->getOrCreateUserDataContainer()->addDescription("root one");
    root->getUserDataContainer()->addDescription("root two");
    root->getChild(0)->getOrCreateUserDataContainer(); // g1: a container without descriptions
    root->getChild(1)->asGroup()->getChild(0)->getOrCreateUserDataContainer()->addDescription("geode");
    const int id = quvtest::addModel(root.get());

    std::list<std::string> list;
    engine().Node_GetDescriptionList(id, nullptr, list, 4);
    EXPECT_EQ((std::list<std::string>{"root one", "root two", "geode"}), list);

    std::map<std::string, std::list<std::string>> map;
    engine().Node_GetDescriptionMap(id, nullptr, map, 4);
    const std::map<std::string, std::list<std::string>> expected = {{"root", {"root one", "root two"}},
                                                                    {"shared", {"geode"}}};
    EXPECT_EQ(expected, map);
}

TEST(NodeQueries, InitRegistersTheMainThreadsGraphicsState)
{
    if (!engine().Init(0))
        GTEST_SKIP() << "no graphics window here";
    EXPECT_EQ(QuvEngineState::get().viewer->getState(), getStateForCurrentThread());
}

} // namespace
