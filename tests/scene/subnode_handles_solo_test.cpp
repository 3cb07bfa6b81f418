// Sub-node handles, transform linkables and texture handles on a small model
// written to a file and read back as a loader would.

#include "effects/textures/QuvTexture.h"
#include "render/QuvTransformNodeLinkable.h"
#include "scene/BaseVisitor.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/QuvObjectData.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Image>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <array>

namespace {

using quvtest::context;
using quvtest::engine;

// "model" holds the group "arm" and the geode "body"; "arm" holds the matrix
// transform "joint" (translation (0, 5, 0)), which holds the geode "mesh"
// with a textured geometry.
osg::ref_ptr<osg::Node> writeAndReadModel()
{
    auto* image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    image->setFileName("checker.png");
    auto* texture = new osg::Texture2D(image);
    auto* geometry = quvtest::boxGeometry(osg::Vec3(-0.5f, -0.5f, -0.5f), osg::Vec3(0.5f, 0.5f, 0.5f));
    geometry->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);
    auto* mesh = new osg::Geode;
    mesh->setName("mesh");
    mesh->addDrawable(geometry);
    auto* joint = new osg::MatrixTransform(osg::Matrixd::translate(0.0, 5.0, 0.0));
    joint->setName("joint");
    joint->addChild(mesh);
    auto* arm = new osg::Group;
    arm->setName("arm");
    arm->addChild(joint);
    osg::ref_ptr<osg::Group> model = new osg::Group;
    model->setName("model");
    model->addChild(arm);
    model->addChild(quvtest::unitCube("body"));

    quvtest::TempDir folder;
    const std::string file = folder.file("handles.osgt");
    osg::ref_ptr<osgDB::Options> options = new osgDB::Options("WriteImageHint=IncludeData");
    EXPECT_TRUE(osgDB::writeNodeFile(*model, file, options.get()));
    return osgDB::readNodeFile(file);
}

class SubNodeHandles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        osg::ref_ptr<osg::Node> loaded = writeAndReadModel();
        ASSERT_TRUE(loaded.valid());
        osg::ref_ptr<QuvChild> child = new QuvChild;
        child->setModel(loaded.get());
        child->SetFilename("handles.osgt");
        model = engine().AddNode(child.get(), 0, -1);
    }

    // The world box (sizes, then centre) of the node or its named part.
    std::array<float, 6> worldBox(int id, const char* name = nullptr)
    {
        std::array<float, 6> box{};
        engine().Node_GetBoundingBox(id, box.data(), 4, name, -1);
        return box;
    }

    osg::Node* modelRoot() { return context().nodes.get(model)->getModel(); }

    int model = -1;
};

void expectBox(const std::array<float, 6>& expected, const std::array<float, 6>& actual)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-4f) << "[" << i << "]";
}

// Counts the nodes named so below a root.
class CountNamed : public quvosg::BaseVisitor
{
public:
    explicit CountNamed(const std::string& name) : BaseVisitor(TRAVERSE_ALL_CHILDREN), _name(name) {}
    void apply(osg::Node& node) override
    {
        if (node.getName() == _name)
            ++count;
        traverse(node);
    }
    int count = 0;

private:
    std::string _name;
};

int countNamed(osg::Node* root, const std::string& name)
{
    CountNamed counter(name);
    root->accept(counter);
    return counter.count;
}

TEST_F(SubNodeHandles, AskingTwiceGivesOneIdAndOneHandle)
{
    const int first = engine().Node_GetChild(model, "arm", 0);
    ASSERT_GE(first, 0);
    EXPECT_NE(model, first);
    EXPECT_EQ(0, engine().Node_GetType(first));
    EXPECT_EQ(first, engine().Node_GetChild(model, "arm", 0));
    EXPECT_EQ(1, countNamed(modelRoot(), "QuvaneChild:arm"));
    EXPECT_EQ(1, countNamed(modelRoot(), "arm"));
    EXPECT_STREQ("handles.osgt", engine().Node_GetFilename(first));
    std::list<int> children;
    engine().Node_GetChildList(model, children);
    EXPECT_EQ(std::list<int>{first}, children);
}

TEST_F(SubNodeHandles, MovingAHandleMovesOnlyItsPart)
{
    const auto body = worldBox(model, "body");
    const auto mesh = worldBox(model, "mesh");
    expectBox({1, 1, 1, 0, 5, 0}, mesh);
    const int arm = engine().Node_GetChild(model, "arm", 0);
    expectBox(mesh, worldBox(arm));

    engine().Node_SetTranslation(arm, 3.0f, 0.0f, 0.0f, 1);
    expectBox({1, 1, 1, 3, 5, 0}, worldBox(arm));
    expectBox({1, 1, 1, 3, 5, 0}, worldBox(model, "mesh"));
    expectBox(body, worldBox(model, "body"));
}

TEST_F(SubNodeHandles, TheReplacingFormKeepsTheWorldPlacementOfTheChildren)
{
    const auto mesh = worldBox(model, "mesh");
    const int joint = engine().Node_GetChild(model, "joint", 1);
    ASSERT_GE(joint, 0);
    EXPECT_EQ(joint, engine().Node_GetChild(model, "joint", 1));
    expectBox(mesh, worldBox(model, "mesh"));
    expectBox(mesh, worldBox(joint));
    float position[3];
    engine().Node_GetTranslation(joint, position, 0);
    EXPECT_FLOAT_EQ(5.0f, position[1]);
    // The replaced transform left the graph; the handle's transform took its name.
    EXPECT_EQ(1, countNamed(modelRoot(), "joint"));
    EXPECT_EQ(context().nodes.get(joint)->getTransform(), findNamedNode(modelRoot(), "joint"));
}

TEST_F(SubNodeHandles, RequestsForNothingGiveMinusOne)
{
    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().Node_GetChild(model, "mesh", 1));
    EXPECT_EQ((std::vector<std::string>{
                  "** ERROR: Cannot replace child ('mesh' does not refer to a group or transform node)",
                  "** ERROR: Could not find child with name 'mesh'"}),
              log.lines());
    log.clear();
    EXPECT_EQ(-1, engine().Node_GetChild(model, "model", 0));
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Could not find child with name 'model'"}, log.lines());
    log.clear();
    EXPECT_EQ(-1, engine().Node_GetChild(model, "", 0));
    EXPECT_EQ(-1, engine().Node_GetChild(9999, "arm", 0));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SubNodeHandles, AHandleTransformWithoutItsNodeIsWrappedAgain)
{
    const int arm = engine().Node_GetChild(model, "arm", 0);
    const int copy = engine().Node_Copy(0, -1, model);
    ASSERT_GE(copy, 0);
    const int again = engine().Node_GetChild(copy, "arm", 0);
    ASSERT_GE(again, 0);
    EXPECT_NE(arm, again);
    osg::Node* copyRoot = context().nodes.get(copy)->getModel();
    EXPECT_EQ(1, countNamed(copyRoot, "QuvaneChild:arm"));
    EXPECT_EQ(context().nodes.get(again)->getTransform(), findNamedNode(copyRoot, "QuvaneChild:arm"));
    EXPECT_EQ(again, engine().Node_GetChild(copy, "arm", 0));
}

TEST_F(SubNodeHandles, TextureHandlesAreMadeOnceWithKindZero)
{
    int kind = -5;
    const int texture = engine().Node_GetTexture(model, kind, nullptr, 0, -1);
    ASSERT_GE(texture, 0);
    EXPECT_EQ(0, kind);
    kind = -5;
    EXPECT_EQ(texture, engine().Node_GetTexture(model, kind, "mesh", 0, -1));
    EXPECT_EQ(0, kind);
    QuvTexture* handle = engine().Tex_Get(texture, 0);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ("checker.png", handle->GetFilename());
    EXPECT_EQ(-1, engine().Node_GetTexture(model, kind, "body", 0, -1));
    EXPECT_EQ(-1, engine().Node_GetTexture(model, kind, nullptr, 3, -1));
    EXPECT_EQ(-1, engine().Node_GetTexture(9999, kind, nullptr, 0, -1));
}

TEST_F(SubNodeHandles, TransformLinkablesAreMadeOnce)
{
    const int first = engine().Node_GetTransformLinkable(model, "joint");
    ASSERT_GE(first, 0);
    EXPECT_EQ(first, engine().Node_GetTransformLinkable(model, "joint"));
    auto* linkable = dynamic_cast<QuvTransformNodeLinkable*>(context().linkables.get(first));
    ASSERT_NE(nullptr, linkable);
    EXPECT_EQ(context().nodes.get(model), linkable->getNode());

    quvtest::NotifyCapture log;
    EXPECT_EQ(-1, engine().Node_GetTransformLinkable(9999, "joint"));
    EXPECT_EQ(-1, engine().Node_GetTransformLinkable(model, ""));
    EXPECT_EQ(-1, engine().Node_GetTransformLinkable(model, "mesh"));
    EXPECT_EQ((std::vector<std::string>{
                  "** ERROR: Transform linkable failed (node is invalid)",
                  "** ERROR: Transform linkable failed (name is invalid)",
                  "** ERROR: Transform linkable failed ('mesh' does not refer to a transform node)"}),
              log.lines());
}

// Whether any node or drawable below the root carries an engine record.
class FindEngineRecords : public quvosg::BaseVisitor
{
public:
    FindEngineRecords() : BaseVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Node& node) override
    {
        if (dynamic_cast<const QuvObjectData*>(node.getUserData()))
            ++found;
        traverse(node);
    }
    void apply(osg::Geode& geode) override
    {
        for (unsigned i = 0; i < geode.getNumDrawables(); ++i)
            if (dynamic_cast<const QuvObjectData*>(geode.getDrawable(i)->getUserData()))
                ++found;
        apply(static_cast<osg::Node&>(geode));
    }
    int found = 0;
};

TEST_F(SubNodeHandles, ACopySharesTexturesAndArraysButNotStateOrRecords)
{
    engine().Node_GetChild(model, "arm", 0);
    const int copy = engine().Node_Copy(0, -1, model);
    ASSERT_GE(copy, 0);
    EXPECT_STREQ("handles.osgt", engine().Node_GetFilename(copy));
    osg::Node* copyRoot = context().nodes.get(copy)->getModel();
    ASSERT_NE(modelRoot(), copyRoot);

    auto* sourceMesh = findNamedNode(modelRoot(), "mesh")->asGeode();
    auto* copiedMesh = findNamedNode(copyRoot, "mesh")->asGeode();
    ASSERT_TRUE(sourceMesh && copiedMesh);
    auto* source = sourceMesh->getDrawable(0)->asGeometry();
    auto* copied = copiedMesh->getDrawable(0)->asGeometry();
    EXPECT_NE(source, copied);
    EXPECT_EQ(source->getVertexArray(), copied->getVertexArray());
    EXPECT_NE(source->getStateSet(), copied->getStateSet());
    EXPECT_EQ(source->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE),
              copied->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));

    copied->getStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON);
    EXPECT_EQ(osg::StateAttribute::INHERIT, source->getStateSet()->getMode(GL_BLEND));

    FindEngineRecords inCopy, inSource;
    copyRoot->accept(inCopy);
    modelRoot()->accept(inSource);
    EXPECT_EQ(0, inCopy.found);
    EXPECT_EQ(1, inSource.found); // the arm handle's transform
}

} // namespace
