#include "scene/QuvNode.h"

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "scene/QuvNodePrivate.h"
#include "scene/QuvObjectData.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/ValueObject>

#include <gtest/gtest.h>

namespace {

// The least node kind: a model group under the transform, and counts of what
// the transform's layout box tells it.
class TestNode : public QuvNode
{
public:
    TestNode()
    {
        _model = new osg::Group;
        _model->setName("model");
        _transform->addChild(_model.get());
    }
    explicit TestNode(QuvTransform* transform) : QuvNode(transform) {}

    int GetType() const override { return 99; }
    void boxDirty(QuvTransform*) override { ++boxChanges; }
    void boxRectChanged(QuvTransform*, const QuvBoxTransform::BoxState&) override { ++boxChanges; }

    const QuvNodePrivate& record() const { return *_private; }
    // Hides the node the way its own visibility setter records it.
    void hide() { _private->visible = false; }
    osg::Group* model() const { return _model->asGroup(); }

    int boxChanges = 0;
};

// Installs an option store for the test and restores the previous one.
class QuvNodeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        _previous = QuvGlobalState::get().options;
        QuvGlobalState::get().options = new QuvOptions;
    }
    void TearDown() override { QuvGlobalState::get().options = _previous; }
    QuvOptions& options() { return *QuvGlobalState::get().options; }

private:
    osg::ref_ptr<QuvOptions> _previous;
};

QuvNodeData* idRecord(const QuvNode& node)
{
    return dynamic_cast<QuvNodeData*>(node.getTransform()->getUserData());
}

TEST_F(QuvNodeTest, NewNodeDefaults)
{
    struct Case { const char* option; int opMode; };
    const Case cases[] = {{nullptr, 4}, {"12", 12}, {"abc", 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option ? c.option : "absent");
        options().set("quv.node.op_mode", c.option);
        osg::ref_ptr<TestNode> node = new TestNode;
        EXPECT_EQ(node->GetID(), -1);
        EXPECT_TRUE(node->GetObjectActive());
        EXPECT_TRUE(node->record().visible);
        EXPECT_EQ(node->GetOpMode(), c.opMode);
        EXPECT_EQ(node->GetOrthoMode(), 0);
        EXPECT_STREQ(node->GetObjectName(), "");
        EXPECT_STREQ(node->GetFilename(), "");
        EXPECT_TRUE(node->record().physicsEnabled);
        EXPECT_TRUE(node->record().dynamicsEnabled);
        EXPECT_TRUE(node->record().contactsEnabled);
        EXPECT_FALSE(node->record().collideEventsEnabled);
        EXPECT_EQ(node->record().physicsTransformMode, 0);
        EXPECT_EQ(node->GetAsyncStatus(), 0);
        EXPECT_EQ(node->GetObjectType(), 1);
        EXPECT_EQ(node->getLinkableType(), 0);
        EXPECT_EQ(node->getSourceType(), 7);
        EXPECT_EQ(node->getDestType(), 7);
        ASSERT_NE(node->getTransform(), nullptr);
        EXPECT_EQ(node->getTransform()->getDataVariance(), osg::Object::DYNAMIC);
        EXPECT_EQ(node->getTransform()->getObservers().size(), 1u);
        EXPECT_EQ(node->getTransform()->getUserData(), nullptr);
    }

    // Without an option store at all the default holds.
    QuvGlobalState::get().options = nullptr;
    osg::ref_ptr<TestNode> node = new TestNode;
    EXPECT_EQ(node->GetOpMode(), 4);
}

TEST_F(QuvNodeTest, OperationModeAndStatus)
{
    options().set("quv.node.op_mode", "12");
    osg::ref_ptr<TestNode> node = new TestNode;
    struct Case { int set; int expected; };
    const Case cases[] = {{0, 0}, {0x44, 0x44}, {-1, 12}, {7, 7}, {-100, 12}};
    for (const Case& c : cases)
    {
        node->SetOpMode(c.set);
        EXPECT_EQ(node->GetOpMode(), c.expected) << c.set;
    }
    // The option is re-read at each negative mode.
    options().set("quv.node.op_mode", "5");
    node->SetOpMode(-1);
    EXPECT_EQ(node->GetOpMode(), 5);

    node->SetAsyncStatus(2);
    EXPECT_EQ(node->GetAsyncStatus(), 2);
}

TEST_F(QuvNodeTest, IdRecordOnTransform)
{
    osg::ref_ptr<TestNode> node = new TestNode;
    node->SetID(5);
    EXPECT_EQ(node->GetID(), 5);
    QuvNodeData* first = idRecord(*node);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 5);
    EXPECT_EQ(first->flags, 1);
    osg::observer_ptr<QuvNodeData> firstWatch(first);

    node->SetID(7);
    EXPECT_EQ(node->GetID(), 5);
    QuvNodeData* second = idRecord(*node);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(firstWatch.valid()) << "the replaced record is released";
    EXPECT_EQ(second->id, 5);
    EXPECT_EQ(second->flags, 1);

    node->Remove();
    EXPECT_EQ(node->GetID(), -1);
    EXPECT_EQ(node->getTransform()->getUserData(), nullptr);
    node->SetID(7);
    EXPECT_EQ(idRecord(*node)->id, 7);
}

TEST_F(QuvNodeTest, RemoveStopsBoxNotices)
{
    osg::ref_ptr<TestNode> node = new TestNode;
    QuvTransform* transform = node->getTransform();
    transform->setBoxTransform(QuvBoxTransform::ENABLED);
    EXPECT_EQ(node->boxChanges, 2) << "enabling tells boxDirty and the forced layout";

    node->SetID(3);
    node->Remove();
    EXPECT_TRUE(transform->getObservers().empty());
    transform->setBoxTransform(0);
    const float anchor[4] = {0.5f, 0.5f, 1, 1};
    transform->setBoxAnchor(anchor);
    transform->setBoxTransform(QuvBoxTransform::ENABLED);
    EXPECT_EQ(node->boxChanges, 2);
}

TEST_F(QuvNodeTest, ActivityAndVisibility)
{
    osg::ref_ptr<TestNode> node = new TestNode;
    QuvTransform* transform = node->getTransform();
    node->SetObjectActive(false);
    EXPECT_FALSE(node->GetObjectActive());
    EXPECT_FALSE(transform->getTraverseChildren());
    EXPECT_TRUE(node->record().visible);
    node->SetObjectActive(true);
    EXPECT_TRUE(transform->getTraverseChildren());

    // Activity shows the subgraph only while the node is visible.
    node->hide();
    node->SetObjectActive(true);
    EXPECT_FALSE(transform->getTraverseChildren());
    EXPECT_TRUE(node->GetObjectActive());
}

TEST_F(QuvNodeTest, NamesAndFiles)
{
    osg::ref_ptr<TestNode> node = new TestNode;
    struct Case { const char* given; const char* stored; };
    const Case cases[] = {{"tree", "tree"}, {nullptr, ""}, {"", ""}, {"b\xC3\xA4ume", "b\xC3\xA4ume"}};
    for (const Case& c : cases)
    {
        node->SetObjectName(c.given);
        EXPECT_STREQ(node->GetObjectName(), c.stored);
        std::string value = "unset";
        EXPECT_TRUE(node->getTransform()->getUserValue("quv.object.name", value));
        EXPECT_EQ(value, c.stored);

        node->SetFilename(c.given);
        EXPECT_STREQ(node->GetFilename(), c.stored);
    }
    // The name is a user value beside the id record, not instead of it.
    node->SetObjectName("kept");
    node->SetID(4);
    std::string value;
    EXPECT_TRUE(node->getTransform()->getUserValue("quv.object.name", value));
    EXPECT_EQ(value, "kept");
    EXPECT_NE(idRecord(*node), nullptr);
}

// The model: group "model" holding group "inner" and geode "leaf".
struct ContentNode
{
    ContentNode()
    {
        node = new TestNode;
        inner = new osg::Group;
        inner->setName("inner");
        leaf = new osg::Geode;
        leaf->setName("leaf");
        node->model()->addChild(inner);
        node->model()->addChild(leaf);
    }
    osg::ref_ptr<TestNode> node;
    osg::ref_ptr<osg::Group> inner;
    osg::ref_ptr<osg::Geode> leaf;
};

TEST_F(QuvNodeTest, AddChildNode)
{
    struct Case
    {
        const char* name;
        const char* warning; // null: added
        const char* parent;  // where the child lands
    };
    const Case cases[] = {
        {nullptr, nullptr, "transform"},
        {"", nullptr, "transform"},
        {"inner", nullptr, "inner"},
        {"model", nullptr, "model"},
        {"leaf", "** WARNING: Node 'leaf' is not a group node, cannot add nodes to it", nullptr},
        {"absent", "** WARNING: Could not find subchild with name: 'absent'", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "null");
        ContentNode content;
        osg::ref_ptr<osg::Group> child = new osg::Group;
        quvtest::NotifyCapture capture(osg::WARN);
        content.node->AddChildNode(child.get(), c.name);
        if (c.warning)
        {
            EXPECT_EQ(capture.lines(), std::vector<std::string>{c.warning});
            EXPECT_EQ(child->getNumParents(), 0u);
            EXPECT_EQ(content.leaf->getNumChildren(), 0u);
            continue;
        }
        EXPECT_TRUE(capture.lines().empty());
        ASSERT_EQ(child->getNumParents(), 1u);
        osg::Group* parent = child->getParent(0);
        if (std::string(c.parent) == "transform")
            EXPECT_EQ(parent, content.node->getTransform());
        else
            EXPECT_EQ(parent->getName(), c.parent);

        // Adding the same child again adds no second link.
        content.node->AddChildNode(child.get(), c.name);
        EXPECT_EQ(child->getNumParents(), 1u);
    }
}

TEST_F(QuvNodeTest, AddChildNodeRefusesCycle)
{
    ContentNode content;
    osg::ref_ptr<osg::Group> above = new osg::Group;
    above->addChild(content.node->getTransform());
    const unsigned before = content.inner->getNumChildren();
    quvtest::NotifyCapture capture(osg::WARN);
    content.node->AddChildNode(above.get(), "inner");
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"** ERROR: Recursive subgraph detected, cannot add node to parent"});
    EXPECT_EQ(content.inner->getNumChildren(), before);
    EXPECT_EQ(above->getNumParents(), 0u);

    capture.clear();
    content.node->AddChildNode(content.node->getTransform(), nullptr);
    EXPECT_TRUE(capture.lines().empty()) << "a node under itself is taken as already there";
    EXPECT_EQ(content.node->getTransform()->getNumChildren(), 1u);
}

TEST_F(QuvNodeTest, RemoveChildNode)
{
    ContentNode content;
    QuvTransform* transform = content.node->getTransform();
    osg::ref_ptr<osg::Group> child = new osg::Group;
    transform->addChild(child);
    transform->addChild(child);
    content.node->AddChildNode(child.get(), "inner");
    ASSERT_EQ(transform->getNumChildren(), 3u);

    content.node->RemoveChildNode(child.get());
    EXPECT_EQ(transform->getNumChildren(), 1u) << "only the model stays";
    EXPECT_EQ(child->getNumParents(), 1u) << "children below named sub-nodes are not searched";
    content.node->RemoveChildNode(child.get());
    content.node->RemoveChildNode(nullptr);
    EXPECT_EQ(transform->getNumChildren(), 1u);
}

TEST_F(QuvNodeTest, ResetRestoresPlacementAndPhysicsFlags)
{
    osg::ref_ptr<TestNode> node = new TestNode;
    QuvTransform* transform = node->getTransform();
    transform->setPosition(1, 2, 3, 0);
    transform->setBillboardMode(2);
    transform->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    node->SetObjectName("name");
    node->SetOpMode(9);
    node->SetObjectActive(false);

    node->Reset();
    EXPECT_EQ(transform->getPosition(0), osg::Vec3f());
    EXPECT_EQ(transform->getBillboardMode(), 0);
    EXPECT_EQ(transform->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_STREQ(node->GetObjectName(), "name");
    EXPECT_EQ(node->GetOpMode(), 9);
    EXPECT_TRUE(node->record().physicsEnabled);
    EXPECT_FALSE(node->record().collideEventsEnabled);
    EXPECT_EQ(node->GetPhysicsNode(), nullptr);
    // An inactive node stays hidden from culling after the transform's reset.
    EXPECT_FALSE(transform->getTraverseChildren());
    node->SetObjectActive(true);
    node->Reset();
    EXPECT_TRUE(transform->getTraverseChildren());
}

TEST_F(QuvNodeTest, GivenTransformAndLastRelease)
{
    osg::ref_ptr<QuvTransform> transform = new QuvTransform;
    transform->setPosition(4, 5, 6, 0);
    {
        osg::ref_ptr<TestNode> node = new TestNode(transform.get());
        EXPECT_EQ(node->getTransform(), transform.get());
        EXPECT_EQ(node->getModel(), nullptr);
        EXPECT_EQ(transform->getPosition(0), osg::Vec3f(4, 5, 6));
        EXPECT_EQ(transform->getDataVariance(), osg::Object::DYNAMIC);
        node->SetID(2);
        node->SetObjectName("kept");
        EXPECT_NE(transform->getUserData(), nullptr);
        EXPECT_EQ(transform->getObservers().size(), 1u);
    }
    EXPECT_EQ(transform->referenceCount(), 1);
    EXPECT_EQ(transform->getUserData(), nullptr);
    EXPECT_TRUE(transform->getObservers().empty());
}

TEST_F(QuvNodeTest, BaseOperationsOfKinds)
{
    osg::ref_ptr<TestNode> node = new TestNode;
    EXPECT_EQ(node->Copy(), nullptr);
    EXPECT_EQ(node->Clone(), nullptr);
    EXPECT_EQ(node->GetChild("model", 0), nullptr);
    float values[4] = {1, 2, 3, 4};
    node->SetProperty("x", values, 4);
    EXPECT_EQ(node->GetProperty("x", values, 4), 0);
    EXPECT_EQ(values[0], 1.0f);
    node->SetText("text");
    EXPECT_EQ(node->GetText(), nullptr);
    node->SetAlignment(3, nullptr);
    EXPECT_EQ(node->GetAlignment(nullptr), 0);
    EXPECT_EQ(node->GetFont(), nullptr);
    EXPECT_EQ(node->GetFontSize(), 0);
    EXPECT_EQ(node->GetLineSpacing(), 0.0f);

    // The link getters answer through the placement getters and succeed.
    float out[4] = {9, 9, 9, 9};
    EXPECT_TRUE(node->getPosition(out, 0));
    EXPECT_TRUE(node->getOrientation(out, 0));
    EXPECT_TRUE(node->getScale(out, 0));
}

} // namespace
