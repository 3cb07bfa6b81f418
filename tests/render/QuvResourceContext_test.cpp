// Resource contexts switching their members, nested contexts and counting.

#include "render/QuvResourceContext.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

// Counts the notifications it receives and reports its destruction.
class CountingObject : public quv::Object
{
public:
    explicit CountingObject(bool* destroyed = nullptr) : _destroyed(destroyed) {}

    int GetObjectType() const override { return 1; }
    void SetObjectActive(bool active) override
    {
        ++notified;
        quv::Object::SetObjectActive(active);
    }

    int notified = 0;

protected:
    ~CountingObject() override
    {
        if (_destroyed)
            *_destroyed = true;
    }

private:
    bool* _destroyed;
};

using Context = osg::ref_ptr<QuvResourceContext>;
using Member = osg::ref_ptr<CountingObject>;

class ResourceContextTest : public ::testing::Test
{
protected:
    Member member()
    {
        Member m = new CountingObject;
        return m;
    }
    Context context = new QuvResourceContext;
};

TEST_F(ResourceContextTest, StartsEnabledActiveWithoutIdOrMembers)
{
    EXPECT_EQ(-1, context->GetID());
    EXPECT_EQ(17, context->GetObjectType());
    EXPECT_TRUE(context->getEnabled());
    EXPECT_TRUE(context->GetObjectActive());
    EXPECT_EQ(0, context->getResourceCount());
}

TEST_F(ResourceContextTest, DisableAndEnableRestoreEveryMember)
{
    Member a = member(), b = member();
    context->addResource(a.get());
    context->addResource(b.get());
    EXPECT_EQ(0, a->notified) << "an active member of an enabled context needs no notice";

    b->SetObjectActive(false); // switched off on its own
    context->setEnabled(0);
    EXPECT_FALSE(a->GetObjectActive());
    EXPECT_FALSE(b->GetObjectActive());
    context->setEnabled(1);
    EXPECT_TRUE(a->GetObjectActive());
    EXPECT_TRUE(b->GetObjectActive());
}

TEST_F(ResourceContextTest, JoiningBringsTheMemberToTheContextsState)
{
    struct Case
    {
        bool contextEnabled;
        bool memberActive;
        bool expected;
        int notices;
    };
    const Case cases[] = {
        {false, true, false, 1},  // joins a disabled context: off at once
        {true, false, true, 1},   // an inactive object joining an enabled context comes on
        {true, true, true, 0},    // already equal: no notice
        {false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.contextEnabled << c.memberActive);
        Context ctx = new QuvResourceContext;
        ctx->setEnabled(c.contextEnabled ? 1 : 0);
        Member m = member();
        m->quv::Object::SetObjectActive(c.memberActive);
        ctx->addResource(m.get());
        EXPECT_EQ(c.expected, m->GetObjectActive());
        EXPECT_EQ(c.notices, m->notified);
    }
}

TEST_F(ResourceContextTest, AddingAMemberTwiceKeepsOneEntryButStillAligns)
{
    Member m = member();
    context->addResource(m.get());
    m->SetObjectActive(false);
    context->addResource(m.get());
    EXPECT_TRUE(m->GetObjectActive());
    EXPECT_EQ(1, context->getResourceCount());
    EXPECT_EQ(2, m->referenceCount()) << "one reference from the test, one from the context";
}

TEST_F(ResourceContextTest, SetEnabledNotifiesOnlyOnChange)
{
    Member m = member();
    context->addResource(m.get());

    context->setEnabled(1);
    EXPECT_EQ(0, m->notified) << "already enabled";

    context->setEnabled(-1);
    EXPECT_FALSE(context->getEnabled());
    EXPECT_FALSE(m->GetObjectActive());
    context->setEnabled(-1);
    EXPECT_TRUE(context->getEnabled());
    EXPECT_TRUE(m->GetObjectActive());
    EXPECT_EQ(2, m->notified);

    context->setEnabled(7); // any value other than 0 and -1 counts as on
    EXPECT_TRUE(context->getEnabled());
    EXPECT_EQ(2, m->notified);
}

TEST_F(ResourceContextTest, SetObjectActiveNotifiesOnlyOnChange)
{
    Member m = member();
    context->addResource(m.get());
    context->SetObjectActive(true);
    EXPECT_EQ(0, m->notified);
    context->SetObjectActive(false);
    EXPECT_FALSE(m->GetObjectActive());
    EXPECT_TRUE(context->getEnabled()) << "the switch is separate from the active flag";
    EXPECT_EQ(1, m->notified);
}

TEST_F(ResourceContextTest, NestedContextFollowsItsParent)
{
    Context nested = new QuvResourceContext;
    Member outer = member(), inner = member();
    context->addResource(outer.get());
    context->addResource(nested.get());
    nested->addResource(inner.get());

    context->setEnabled(0);
    EXPECT_FALSE(nested->GetObjectActive());
    EXPECT_TRUE(nested->getEnabled());
    EXPECT_FALSE(inner->GetObjectActive());

    context->setEnabled(1);
    EXPECT_TRUE(inner->GetObjectActive());

    nested->setEnabled(0);
    context->setEnabled(0);
    context->setEnabled(1);
    EXPECT_TRUE(nested->GetObjectActive());
    EXPECT_FALSE(inner->GetObjectActive()) << "a disabled nested context keeps its members off";
    EXPECT_TRUE(outer->GetObjectActive());

    nested->setEnabled(1);
    EXPECT_TRUE(inner->GetObjectActive());
}

TEST_F(ResourceContextTest, NestedContextJoiningADisabledParentSwitchesItsMembersOff)
{
    Context nested = new QuvResourceContext;
    Member inner = member();
    nested->addResource(inner.get());
    context->setEnabled(0);
    context->addResource(nested.get());
    EXPECT_FALSE(inner->GetObjectActive());
}

TEST_F(ResourceContextTest, CountIncludesNestedMembers)
{
    Context nested = new QuvResourceContext;
    Member a = member(), b = member(), c = member(), d = member(), e = member();
    context->addResource(a.get());
    context->addResource(b.get());
    context->addResource(nested.get());
    nested->addResource(c.get());
    nested->addResource(d.get());
    nested->addResource(e.get());
    EXPECT_EQ(6, context->getResourceCount());
    EXPECT_EQ(3, nested->getResourceCount());
}

TEST_F(ResourceContextTest, CollectContextsGivesInnermostFirst)
{
    Context a = new QuvResourceContext, b = new QuvResourceContext, c = new QuvResourceContext;
    Member plain = member();
    a->addResource(plain.get());
    a->addResource(b.get());
    b->addResource(c.get());
    std::list<osg::ref_ptr<QuvResourceContext>> collected;
    a->collectContexts(collected);
    std::vector<QuvResourceContext*> order;
    for (const auto& ctx : collected)
        order.push_back(ctx.get());
    EXPECT_EQ((std::vector<QuvResourceContext*>{c.get(), b.get(), a.get()}), order);
}

TEST_F(ResourceContextTest, GetResourcesAppendsEveryMember)
{
    Member a = member(), b = member();
    context->addResource(a.get());
    context->addResource(b.get());
    std::list<osg::ref_ptr<quv::Object>> out{nullptr};
    context->getResources(out);
    ASSERT_EQ(3u, out.size());
    out.pop_front();
    std::vector<quv::Object*> got;
    for (const auto& o : out)
        got.push_back(o.get());
    std::vector<quv::Object*> expected{a.get(), b.get()};
    if (expected[0] > expected[1])
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(expected, got) << "members in address order";
}

TEST_F(ResourceContextTest, RemoveResourceLeavesTheActiveFlag)
{
    Member m = member();
    context->addResource(m.get());
    context->setEnabled(0);
    EXPECT_TRUE(context->removeResource(m.get()));
    EXPECT_FALSE(context->removeResource(m.get()));
    EXPECT_FALSE(m->GetObjectActive());
    EXPECT_EQ(1, m->referenceCount());
    context->setEnabled(1);
    EXPECT_FALSE(m->GetObjectActive()) << "no longer a member";
}

TEST_F(ResourceContextTest, RemovingAnUnreferencedNonMemberLeavesItAlone)
{
    bool destroyed = false;
    CountingObject* stranger = new CountingObject(&destroyed);
    EXPECT_FALSE(context->removeResource(stranger));
    EXPECT_FALSE(destroyed);
    Member owner = stranger;
}

TEST_F(ResourceContextTest, MembersAreReleasedWithTheContext)
{
    bool first = false, second = false;
    Context ctx = new QuvResourceContext;
    ctx->addResource(new CountingObject(&first));
    ctx->addResource(new CountingObject(&second));
    EXPECT_FALSE(first || second);
    ctx = nullptr;
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

} // namespace
