// Scene-graph utilities: node masks, the HUD, passive transforms, named
// user data, graph operations, marker attributes and the stage stack.

#include "QuvosgTestSupport.h"

#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/HUDNode.h"
#include "render/quvosg/HardwareSkinningAttribute.h"
#include "render/quvosg/NamedUserData.h"
#include "render/quvosg/NodeMask.h"
#include "render/quvosg/PassiveMatrixTransform.h"
#include "render/quvosg/RenderStage.h"
#include "render/quvosg/RenderStageAttribute.h"

#include <osg/CullFace>
#include <osg/FrontFace>
#include <osg/Geometry>
#include <osg/Light>
#include <osg/State>
#include <osg/ValueObject>
#include <osgText/Text>
#include <osgUtil/IntersectionVisitor>

#include <gtest/gtest.h>

#include <functional>

namespace {

// ---- Node masks ----

TEST(NodeMaskTest, HiddenNodeKeepsTheMaskItWillShowWith)
{
    osg::ref_ptr<osg::Node> node = new osg::Node;
    node->setNodeMask(0x00ff);
    quvosg::setNodeVisible(node.get(), false);
    EXPECT_EQ(node->getNodeMask(), 0u);
    EXPECT_FALSE(quvosg::getNodeVisible(node.get()));

    quvosg::setNodeMask(node.get(), 0x0f00);
    EXPECT_EQ(node->getNodeMask(), 0u);
    EXPECT_EQ(quvosg::getNodeMask(node.get()), 0x0f00u);

    quvosg::setNodeVisible(node.get(), true);
    EXPECT_EQ(node->getNodeMask(), 0x0f00u);
    EXPECT_TRUE(quvosg::getNodeVisible(node.get()));
    unsigned int kept = 0;
    EXPECT_FALSE(node->getUserValue("quv_node_mask_explicit", kept));
    EXPECT_FALSE(quvosg::hasNamedUserDataContainer(node.get(), "quv_node_mask_explicit"));
}

TEST(NodeMaskTest, HidingTwiceKeepsTheFirstMask)
{
    osg::ref_ptr<osg::Node> node = new osg::Node;
    node->setNodeMask(0x00ff);
    quvosg::setNodeVisible(node.get(), false);
    quvosg::setNodeVisible(node.get(), false);
    quvosg::setNodeVisible(node.get(), true);
    EXPECT_EQ(node->getNodeMask(), 0x00ffu);
}

TEST(NodeMaskTest, VisibleNodesTakeMasksDirectly)
{
    osg::ref_ptr<osg::Node> node = new osg::Node;
    quvosg::setNodeMask(node.get(), 0x12);
    EXPECT_EQ(node->getNodeMask(), 0x12u);
    quvosg::setNodeVisible(node.get(), true);
    EXPECT_EQ(node->getNodeMask(), 0x12u);
    EXPECT_EQ(quvosg::getNodeMask(node.get()), 0x12u);
}

// ---- HUD ----

struct HUDCase
{
    const char* name;
    std::function<void(quvosg::HUDNode&)> fill;
    size_t expectedStages;
    GLbitfield expectedClearMask;
};

class HUDTest : public quvtest::SceneViewFixture, public ::testing::WithParamInterface<HUDCase>
{
};

osg::Geode* textGeode()
{
    osg::Geode* geode = new osg::Geode;
    osgText::Text* text = new osgText::Text;
    text->setText("hud");
    text->setPosition(osg::Vec3(0.5f, 0.5f, 0.0f));
    geode->addDrawable(text);
    return geode;
}

TEST_P(HUDTest, AddsAStageOnlyForContentAndClearsDepthOnlyForDepthTestedContent)
{
    osg::ref_ptr<quvosg::HUDNode> hud = new quvosg::HUDNode;
    hud->baseClearMask = GL_COLOR_BUFFER_BIT;
    hud->setProjectionMatrixAsOrtho2D(0, 1, 0, 1);
    GetParam().fill(*hud);
    root->addChild(hud.get());
    cull();
    ASSERT_EQ(rootStage()->getPostRenderList().size(), GetParam().expectedStages);
    if (GetParam().expectedStages)
    {
        EXPECT_EQ(rootStage()->getPostRenderList().front().second->getClearMask(), GetParam().expectedClearMask);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HUDTest,
    ::testing::Values(
        HUDCase{"Empty", [](quvosg::HUDNode&) {}, 0, 0},
        HUDCase{"EmptyGroup", [](quvosg::HUDNode& hud) { hud.addChild(new osg::Group); }, 0, 0},
        HUDCase{"TextOnly", [](quvosg::HUDNode& hud) { hud.addChild(textGeode()); }, 1, GL_COLOR_BUFFER_BIT},
        HUDCase{"DepthTestedModel",
                [](quvosg::HUDNode& hud) {
                    hud.addChild(textGeode());
                    osg::Geode* model = quvtest::makeSphere(osg::Vec3(0.5f, 0.5f, -0.5f), 0.1f);
                    model->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
                    hud.addChild(model);
                },
                1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT},
        HUDCase{"NestedCamera", [](quvosg::HUDNode& hud) { hud.addChild(new osg::Camera); }, 1,
                GL_COLOR_BUFFER_BIT},
        HUDCase{"CheckCallbackDecides",
                [](quvosg::HUDNode& hud) {
                    struct Check : osg::NodeCallback
                    {
                        void operator()(osg::Node*, osg::NodeVisitor* visitor) override
                        {
                            static_cast<HUDCheckActiveVisitor*>(visitor)->hasDrawables = true;
                        }
                    };
                    hud.checkCallback = new Check;
                },
                1, GL_COLOR_BUFFER_BIT}),
    [](const ::testing::TestParamInfo<HUDCase>& info) { return std::string(info.param.name); });

TEST(HUDNodeTest, ConstructedAsAnAbsolutePostRenderCameraWithoutDepthTest)
{
    osg::ref_ptr<quvosg::HUDNode> hud = new quvosg::HUDNode;
    EXPECT_EQ(hud->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_EQ(hud->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(hud->getRenderOrderNum(), 0);
    EXPECT_EQ(hud->getClearMask(), 0u);
    EXPECT_EQ(hud->getComputeNearFarMode(), osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
    const unsigned int mask = hud->getInheritanceMask();
    EXPECT_FALSE(mask & (osg::CullSettings::COMPUTE_NEAR_FAR_MODE | osg::CullSettings::CULLING_MODE |
                         osg::CullSettings::CLEAR_MASK));
    EXPECT_EQ(mask & (osg::CullSettings::CULL_MASK | osg::CullSettings::CULL_MASK_LEFT |
                      osg::CullSettings::CULL_MASK_RIGHT),
              unsigned(osg::CullSettings::CULL_MASK | osg::CullSettings::CULL_MASK_LEFT |
                       osg::CullSettings::CULL_MASK_RIGHT));
    for (GLenum mode : {GLenum(GL_FOG), GLenum(GL_LIGHTING), GLenum(GL_DEPTH_TEST)})
        EXPECT_EQ(hud->getStateSet()->getMode(mode), osg::StateAttribute::OFF) << mode;

    hud->baseClearMask = GL_COLOR_BUFFER_BIT;
    hud->checkCallback = new osg::NodeCallback;
    osg::ref_ptr<quvosg::HUDNode> copy = static_cast<quvosg::HUDNode*>(hud->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->baseClearMask, GLbitfield(GL_COLOR_BUFFER_BIT));
    EXPECT_FALSE(copy->checkCallback.valid());
    EXPECT_STREQ(copy->className(), "HUDNode");
}

// ---- Passive transforms ----

struct PassiveCase
{
    const char* name;
    bool passiveClass;
    osg::Matrixd matrix;
    bool sharesWindowMatrix;
};

class PassiveTransformTest : public quvtest::SceneViewFixture, public ::testing::WithParamInterface<PassiveCase>
{
};

TEST_P(PassiveTransformTest, IdentityPushesNoModelViewMatrix)
{
    osg::ref_ptr<osg::Geode> reference = quvtest::makeSphere(osg::Vec3(0, 0, -10), 1);
    osg::ref_ptr<osg::Geode> moved = quvtest::makeSphere(osg::Vec3(0.5f, 0, -10), 1);
    osg::ref_ptr<osg::MatrixTransform> transform =
        GetParam().passiveClass ? new quvosg::PassiveMatrixTransform : new osg::MatrixTransform;
    transform->setMatrix(GetParam().matrix);
    transform->addChild(moved.get());
    root->addChild(reference.get());
    root->addChild(transform.get());
    cull();
    const osgUtil::RenderLeaf* referenceLeaf = quvtest::leafOf(rootStage(), reference.get());
    const osgUtil::RenderLeaf* movedLeaf = quvtest::leafOf(rootStage(), moved.get());
    ASSERT_NE(referenceLeaf, nullptr);
    ASSERT_NE(movedLeaf, nullptr);
    EXPECT_EQ(referenceLeaf->_modelview.get() == movedLeaf->_modelview.get(), GetParam().sharesWindowMatrix);
    quvtest::expectMatrixNear(*movedLeaf->_modelview, GetParam().matrix * *referenceLeaf->_modelview);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PassiveTransformTest,
    ::testing::Values(PassiveCase{"PassiveAtIdentity", true, osg::Matrixd::identity(), true},
                      PassiveCase{"PassiveTranslated", true, osg::Matrixd::translate(0.1, 0, 0), false},
                      PassiveCase{"PlainAtIdentity", false, osg::Matrixd::identity(), false}),
    [](const ::testing::TestParamInfo<PassiveCase>& info) { return std::string(info.param.name); });

TEST(PassiveMatrixTransformTest, PassiveFollowsTheMatrix)
{
    osg::ref_ptr<quvosg::PassiveMatrixTransform> transform = new quvosg::PassiveMatrixTransform;
    transform->addChild(quvtest::makeSphere(osg::Vec3(), 1));
    transform->getBound();
    EXPECT_TRUE(transform->isPassive());
    transform->setMatrix(osg::Matrixd::translate(1, 0, 0));
    transform->getBound();
    EXPECT_FALSE(transform->isPassive());
    transform->setMatrix(osg::Matrixd::identity());
    transform->getBound();
    EXPECT_TRUE(transform->isPassive());
}

// ---- Lights and faces ----

TEST(GraphUtilsTest, LightTypes)
{
    struct Case
    {
        osg::Vec4 position;
        float cutoff;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, 180.0f, 0}, {{0, 0, 1, 0}, 30.0f, 0}, {{0, 0, 1, 1}, 180.0f, 2},
        {{0, 0, 1, 1}, 200.0f, 2}, {{0, 0, 1, 1}, 45.0f, 1},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<osg::Light> light = new osg::Light;
        light->setPosition(c.position);
        light->setSpotCutoff(c.cutoff);
        EXPECT_EQ(quvosg::getLightType(light.get()), c.expected) << c.position.w() << " " << c.cutoff;
    }
}

struct FaceCase
{
    const char* name;
    bool culling;
    osg::FrontFace::Mode front;
    bool expected;
};

class BackFaceTest : public ::testing::TestWithParam<FaceCase>
{
};

TEST_P(BackFaceTest, PickThroughATriangleFacingTheRay)
{
    // Counter-clockwise seen from +z, so its normal faces the ray coming from +z.
    osg::ref_ptr<osg::Geometry> triangle = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(-1, -1, 0));
    vertices->push_back(osg::Vec3(1, -1, 0));
    vertices->push_back(osg::Vec3(0, 1, 0));
    triangle->setVertexArray(vertices.get());
    triangle->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(triangle.get());
    osg::ref_ptr<osg::Group> parent = new osg::Group;
    parent->addChild(geode.get());
    if (GetParam().culling)
        parent->getOrCreateStateSet()->setMode(GL_CULL_FACE, osg::StateAttribute::ON);
    triangle->getOrCreateStateSet()->setAttribute(new osg::FrontFace(GetParam().front));

    const osg::Vec3d start(0, 0, 5), end(0, 0, -5);
    osg::ref_ptr<osgUtil::LineSegmentIntersector> picker = new osgUtil::LineSegmentIntersector(start, end);
    osgUtil::IntersectionVisitor visitor(picker.get());
    parent->accept(visitor);
    ASSERT_TRUE(picker->containsIntersections());
    EXPECT_EQ(quvosg::isBackFaceHit(picker->getFirstIntersection(), end - start), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BackFaceTest,
                         ::testing::Values(FaceCase{"CounterClockwiseFront", true, osg::FrontFace::COUNTER_CLOCKWISE, false},
                                           FaceCase{"ClockwiseFront", true, osg::FrontFace::CLOCKWISE, true},
                                           FaceCase{"CullingOff", false, osg::FrontFace::CLOCKWISE, false}),
                         [](const ::testing::TestParamInfo<FaceCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Named user data ----

TEST(NamedUserDataTest, ContainersAreFoundByExactName)
{
    osg::ref_ptr<osg::Node> node = new osg::Node;
    EXPECT_FALSE(quvosg::hasNamedUserDataContainer(node.get(), "a"));
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "a"), nullptr);
    EXPECT_EQ(quvosg::getNamedUserData(node.get(), "a"), nullptr);
    EXPECT_FALSE(quvosg::removeNamedUserObject(node.get(), "a"));

    // A user value of that name counts as present but is no container.
    node->setUserValue("a", 3);
    EXPECT_TRUE(quvosg::hasNamedUserDataContainer(node.get(), "a"));
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "a"), nullptr);
    quvosg::addNamedUserDataContainer(node.get(), "a");
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "a"), nullptr);

    osg::UserDataContainer* container = quvosg::getOrCreateNamedUserDataContainer(node.get(), "a");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "a"), container);
    EXPECT_EQ(quvosg::getOrCreateNamedUserDataContainer(node.get(), "a"), container);
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "A"), nullptr);

    osg::ref_ptr<osg::Node> data = new osg::Node;
    quvosg::setNamedUserData(node.get(), "b", data.get());
    EXPECT_EQ(quvosg::getNamedUserData(node.get(), "b"), data.get());

    quvosg::addNamedUserDataContainer(node.get(), "tag");
    osg::UserDataContainer* tag = quvosg::getNamedUserDataContainer(node.get(), "tag");
    ASSERT_NE(tag, nullptr);
    quvosg::addNamedUserDataContainer(node.get(), "tag");
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "tag"), tag);

    // The first of the name (the value) goes first.
    EXPECT_TRUE(quvosg::removeNamedUserObject(node.get(), "a"));
    int value = 0;
    EXPECT_FALSE(node->getUserValue("a", value));
    EXPECT_EQ(quvosg::getNamedUserDataContainer(node.get(), "a"), container);
}

// ---- Graph operations ----

TEST(GraphUtilsTest, CopyNodePropertiesSharesStateAndUserData)
{
    osg::ref_ptr<osg::Group> from = new osg::Group;
    from->setName("source");
    from->setNodeMask(0x42);
    from->setCullingActive(false);
    osg::ref_ptr<osg::NodeCallback> cull = new osg::NodeCallback, update = new osg::NodeCallback,
                                    event = new osg::NodeCallback;
    from->setCullCallback(cull.get());
    from->setUpdateCallback(update.get());
    from->setEventCallback(event.get());
    from->setInitialBound(osg::BoundingSphere(osg::Vec3(1, 2, 3), 4));
    from->getOrCreateStateSet();
    from->setUserValue("k", 1);

    osg::ref_ptr<osg::Group> to = new osg::Group;
    to->addChild(quvtest::makeSphere(osg::Vec3(), 100));
    to->getBound();
    quvosg::copyNodeProperties(from.get(), to.get());
    EXPECT_EQ(to->getName(), "source");
    EXPECT_EQ(to->getNodeMask(), 0x42u);
    EXPECT_FALSE(to->getCullingActive());
    EXPECT_EQ(to->getCullCallback(), cull.get());
    EXPECT_EQ(to->getUpdateCallback(), update.get());
    EXPECT_EQ(to->getEventCallback(), event.get());
    EXPECT_EQ(to->getStateSet(), from->getStateSet());
    EXPECT_EQ(to->getUserDataContainer(), from->getUserDataContainer());
    EXPECT_EQ(to->getInitialBound(), from->getInitialBound());
    // The bound was recomputed with the initial bound in.
    EXPECT_GE(to->getBound().radius(), 100.0f);
}

TEST(GraphUtilsTest, RemoveFromParentsLeavesNoParent)
{
    osg::ref_ptr<osg::Group> a = new osg::Group, b = new osg::Group;
    osg::Node* child = new osg::Node;
    a->addChild(child);
    b->addChild(child);
    b->addChild(child);
    osg::ref_ptr<osg::Node> held = child;
    quvosg::removeFromParents(child);
    EXPECT_EQ(child->getNumParents(), 0u);
    EXPECT_EQ(a->getNumChildren(), 0u);
    EXPECT_EQ(b->getNumChildren(), 0u);
    quvosg::removeFromParents(nullptr);
}

TEST(GraphUtilsTest, ReplaceGroupMovesChildrenAndTakesThePlace)
{
    osg::ref_ptr<osg::Group> parentA = new osg::Group, parentB = new osg::Group;
    osg::ref_ptr<osg::Group> oldGroup = new osg::Group, newGroup = new osg::Group;
    osg::ref_ptr<osg::Node> first = new osg::Node, second = new osg::Node, stale = new osg::Node;
    oldGroup->addChild(first.get());
    oldGroup->addChild(second.get());
    newGroup->addChild(stale.get());
    parentA->addChild(new osg::Node);
    parentA->addChild(oldGroup.get());
    parentB->addChild(oldGroup.get());

    quvosg::replaceGroup(oldGroup.get(), newGroup.get());
    ASSERT_EQ(newGroup->getNumChildren(), 2u);
    EXPECT_EQ(newGroup->getChild(0), first.get());
    EXPECT_EQ(newGroup->getChild(1), second.get());
    EXPECT_EQ(stale->getNumParents(), 0u);
    EXPECT_EQ(oldGroup->getNumChildren(), 0u);
    EXPECT_EQ(oldGroup->getNumParents(), 0u);
    EXPECT_EQ(parentA->getChild(1), newGroup.get());
    EXPECT_EQ(parentB->getChild(0), newGroup.get());
}

// ---- Marker attributes ----

TEST(HardwareSkinningAttributeTest, SharedInstancesAndOrder)
{
    EXPECT_EQ(quvosg::HardwareSkinningAttribute::instance(true), quvosg::HardwareSkinningAttribute::instance(true));
    EXPECT_EQ(quvosg::HardwareSkinningAttribute::instance(false), quvosg::HardwareSkinningAttribute::instance(false));
    quvosg::HardwareSkinningAttribute* on = quvosg::HardwareSkinningAttribute::instance(true);
    quvosg::HardwareSkinningAttribute* off = quvosg::HardwareSkinningAttribute::instance(false);
    EXPECT_TRUE(on->enabled);
    EXPECT_FALSE(off->enabled);
    EXPECT_EQ(int(on->getType()), 1002);
    EXPECT_STREQ(on->libraryName(), "quvosg");
    EXPECT_STREQ(on->className(), "HardwareSkinningAttribute");
    EXPECT_LT(off->compare(*on), 0);
    EXPECT_GT(on->compare(*off), 0);
    osg::ref_ptr<osg::StateAttribute> copy = static_cast<osg::StateAttribute*>(on->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->compare(*on), 0);
}

TEST(RenderStageAttributeTest, CarriesPointersButCopiesStartEmpty)
{
    osg::ref_ptr<RenderStageAttribute> attribute = new RenderStageAttribute;
    osg::ref_ptr<quvosg::RenderStage> stage = new quvosg::RenderStage;
    attribute->renderStage = stage.get();
    EXPECT_EQ(int(attribute->getType()), 1001);
    EXPECT_STREQ(attribute->className(), "RenderStageAttribute");
    osg::ref_ptr<RenderStageAttribute> copy =
        static_cast<RenderStageAttribute*>(attribute->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->renderStage, nullptr);
    EXPECT_EQ(copy->cullVisitor, nullptr);
    EXPECT_NE(copy->compare(*attribute), 0);
    copy->renderStage = stage.get();
    EXPECT_EQ(copy->compare(*attribute), 0);
}

// ---- Stage stack ----

TEST(RenderStageStackTest, CurrentStageFallsBackToTheAppliedRecord)
{
    osg::ref_ptr<osg::State> state = new osg::State;
    const unsigned int contextID = 977;
    state->setContextID(contextID);
    EXPECT_TRUE(quvosg::getRenderStageStack(contextID).empty());
    EXPECT_EQ(quvosg::getCurrentRenderStage(*state), nullptr);

    osg::ref_ptr<quvosg::RenderStage> recorded = new quvosg::RenderStage;
    osg::ref_ptr<RenderStageAttribute> record = new RenderStageAttribute;
    record->renderStage = recorded.get();
    state->haveAppliedAttribute(record.get());
    EXPECT_EQ(quvosg::getCurrentRenderStage(*state), recorded.get());

    osg::ref_ptr<quvosg::RenderStage> drawing = new quvosg::RenderStage;
    osg::ref_ptr<quvosg::RenderStage> withTarget = new quvosg::RenderStage;
    withTarget->setFrameBufferObject(new osg::FrameBufferObject);
    quvosg::getRenderStageStack(contextID).push_back(withTarget.get());
    quvosg::getRenderStageStack(contextID).push_back(drawing.get());
    EXPECT_EQ(quvosg::getCurrentRenderStage(*state), drawing.get());
    EXPECT_EQ(quvosg::getFrameBufferRenderStage(*state), withTarget.get());
    quvosg::getRenderStageStack(contextID).clear();
    EXPECT_EQ(quvosg::getFrameBufferRenderStage(*state), nullptr);
}

} // namespace
