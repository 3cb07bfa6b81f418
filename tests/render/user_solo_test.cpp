// Users and their trackers, and the user-state record they save and load.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvUser.h"
#include "tests/events/LinkCluster.h"
#include "tests/events/LinkTestLinkables.h"
#include "tests/events/LinkTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Matrixd>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using Bytes = std::vector<unsigned char>;
using linktest::CountingLinkable;
using linktest::expectQuat;
using linktest::expectVec3;
using linktest::yaw;

QuvUser& userOf(int id) { return *dynamic_cast<QuvUser*>(context().nodes.get(id)); }

QuvUserTransform* transformOf(int user, const std::string& name)
{
    const auto& trackers = userOf(user).getUserData().getTrackers();
    auto found = trackers.find(name);
    return found == trackers.end() ? nullptr : found->second->getTransform();
}

Bytes saved(int user)
{
    unsigned size = 0;
    const unsigned char* data = engine().User_SaveState(user, size);
    return data ? Bytes(data, data + size) : Bytes();
}

// The 28 bytes of a pose at the origin without rotation.
void appendIdentityPose(Bytes& out)
{
    out.insert(out.end(), 24, 0x00);
    out.insert(out.end(), {0x00, 0x00, 0x80, 0x3F});
}

// The record a new user saves: trackers "head" and "origin", no data.
Bytes newUserRecord()
{
    Bytes record{0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 'h', 'e', 'a', 'd', 0x00};
    appendIdentityPose(record);
    record.insert(record.end(), {0x07, 0x00, 0x00, 0x00, 'o', 'r', 'i', 'g', 'i', 'n', 0x00});
    appendIdentityPose(record);
    record.insert(record.end(), {0x00, 0x00, 0x00, 0x00});
    return record;
}

// --- Users ---

TEST(Users, ContextHasAMainUserWithHeadAndOrigin)
{
    const int main = engine().User_GetMain();
    EXPECT_EQ(context().mainUser, main);
    ASSERT_NE(nullptr, engine().User_GetName(main));
    EXPECT_STREQ("MainUser", engine().User_GetName(main));
    EXPECT_EQ(21, engine().Node_GetType(main));
    EXPECT_STREQ("User", context().nodes.get(main)->GetObjectName());
    std::vector<osg::ref_ptr<quv::Linkable>> trackers;
    userOf(main).getTrackers(trackers);
    EXPECT_EQ(2u, trackers.size());
    QuvUserTransform* origin = transformOf(main, "origin");
    ASSERT_NE(nullptr, origin);
    EXPECT_EQ(userOf(main).getModel(), origin);
    ASSERT_EQ(1u, origin->getNumChildren());
    EXPECT_EQ(transformOf(main, "head"), origin->getChild(0));
    EXPECT_EQ(osg::Object::DYNAMIC, origin->getDataVariance());
}

TEST(Users, BadIdsAreRefused)
{
    const int group = engine().AddGroup(0, -1);
    for (int bad : {group, -1, 9999})
    {
        unsigned size = 5;
        EXPECT_EQ(nullptr, engine().User_GetName(bad));
        EXPECT_EQ(nullptr, engine().User_SaveState(bad, size));
        EXPECT_EQ(0u, size);
        size = 5;
        EXPECT_EQ(nullptr, engine().User_GetData(bad, "k", size));
        EXPECT_EQ(0u, size);
        EXPECT_FALSE(engine().User_LoadState(bad, newUserRecord().data(), 84));
        EXPECT_EQ(-1, engine().User_GetTracker(bad, "head"));
        EXPECT_EQ(-1, engine().User_SetTracker(bad, "head", engine().Linkable_Get(group, 0), 0));
        engine().User_SetData(bad, "k", newUserRecord().data(), 4);
    }
}

TEST(Users, TrackersByNameAreMadeOnlyWithFlagOne)
{
    const int plain = engine().User_Add("Plain", 0);
    const int eager = engine().User_Add("Eager", 1);
    EXPECT_EQ(-1, engine().User_GetTracker(plain, "hand"));
    EXPECT_EQ(nullptr, transformOf(plain, "hand"));
    const int hand = engine().User_GetTracker(eager, "hand");
    ASSERT_GE(hand, 0);
    EXPECT_EQ(hand, engine().User_GetTracker(eager, "hand"));
    EXPECT_EQ(18, context().linkables.get(hand)->GetObjectType());
    EXPECT_EQ(7, engine().Linkable_Get(hand, 7)->getLinkableType());
    EXPECT_EQ(3, engine().Linkable_GetSourceMask(hand, 7));
    EXPECT_EQ(3, engine().Linkable_GetDestMask(hand, 7));
    EXPECT_EQ(transformOf(eager, "origin"), transformOf(eager, "hand")->getParent(0));
    const int head = engine().User_GetTracker(plain, "head");
    EXPECT_GE(head, 0);
    EXPECT_EQ(-1, engine().User_GetTracker(eager, ""));
    EXPECT_EQ(-1, engine().User_GetTracker(eager, nullptr));
}

TEST(Users, SetTrackerWithAnEmptyNameOrNoSourceMakesNothing)
{
    const int user = engine().User_Add("Empty", 0);
    osg::ref_ptr<CountingLinkable> sensor = new CountingLinkable;
    const Bytes before = saved(user);
    EXPECT_EQ(-1, engine().User_SetTracker(user, "", sensor.get(), 0));
    EXPECT_EQ(-1, engine().User_SetTracker(user, "hand", nullptr, 0));
    EXPECT_EQ(before, saved(user));

    EXPECT_EQ(-1, engine().User_SetTracker(user, "head", nullptr, 0)); // erases "head"
    EXPECT_EQ(before.size() - 37, saved(user).size());
}

TEST(Users, AHeadSourceMovesTheHeadTransformOnTheNextFrame)
{
    const int user = engine().User_Add("Tracked", 0);
    osg::ref_ptr<CountingLinkable> sensor = new CountingLinkable;
    sensor->position[0] = 1.0f;
    sensor->position[1] = 2.0f;
    sensor->position[2] = 3.0f;
    const osg::Quat turn(0.1, 0.2, 0.3, 0.9273618);
    linktest::setQuat(sensor->orientation, turn);
    const int tracker = engine().User_SetTracker(user, "head", sensor.get(), 4);
    ASSERT_GE(tracker, 0);
    EXPECT_EQ(tracker, engine().User_GetTracker(user, "head"));

    engine().Update(0x80, 0.0);
    const osg::Matrixd m = transformOf(user, "head")->getMatrix();
    EXPECT_NEAR(1.0, m.getTrans().x(), 1e-6);
    EXPECT_NEAR(2.0, m.getTrans().y(), 1e-6);
    EXPECT_NEAR(-3.0, m.getTrans().z(), 1e-6);
    const osg::Quat q = m.getRotate();
    const float got[4] = {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                          static_cast<float>(q.w())};
    expectQuat(got, osg::Quat(-turn.x(), -turn.y(), turn.z(), turn.w()));
    ASSERT_FALSE(sensor->readModes.empty());
    EXPECT_EQ(4, sensor->readModes.back());

    // Read as a linkable in a local mode the tracker gives the source's pose.
    float p[3];
    engine().Linkable_GetPosition(tracker, 7, p, 0);
    expectVec3(p, 1.0f, 2.0f, 3.0f);
}

TEST(Users, SettingATransformMatrixUpdatesItsTracker)
{
    const int user = engine().User_Add("Moved", 0);
    const int tracker = engine().User_GetTracker(user, "head");
    osg::Matrixd m = osg::Matrixd::rotate(yaw(30.0));
    m.setTrans(4.0, 5.0, 6.0);
    transformOf(user, "head")->setMatrix(m);
    float p[3], q[4];
    engine().Linkable_GetPosition(tracker, 7, p, 0);
    engine().Linkable_GetQuat(tracker, 7, q, 0);
    expectVec3(p, 4.0f, 5.0f, -6.0f);
    const osg::Quat r = yaw(30.0);
    expectQuat(q, osg::Quat(-r.x(), -r.y(), r.z(), r.w()));

    engine().Update(0x80, 0.0);
    const osg::Matrixd after = transformOf(user, "head")->getMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.ptr()[i], after.ptr()[i], 1e-6);
}

TEST(Users, WorldModesReadTheTransformInTheWorld)
{
    const int user = engine().User_Add("World", 0);
    engine().Node_SetTranslation(user, 10.0f, 0.0f, 0.0f, 0);
    const int head = engine().User_GetTracker(user, "head");
    engine().Linkable_SetPosition(head, 7, 0.0f, 1.0f, 2.0f, 0);
    float p[3];
    engine().Linkable_GetPosition(head, 7, p, 4);
    expectVec3(p, 10.0f, 1.0f, 2.0f);
}

TEST(Users, ChildrenAddedByNameMakeTheirTransform)
{
    const int user = engine().User_Add("Holder", 0);
    const int held = engine().AddGroup(0, -1);
    engine().Node_SetParent(held, user, 0, "hand");
    QuvUserTransform* hand = transformOf(user, "hand");
    ASSERT_NE(nullptr, hand);
    EXPECT_TRUE(hand->containsNode(context().nodes.get(held)->getTransform()));
}

TEST(Users, RemovingAUserRemovesItsTrackersFromTheLinkableTable)
{
    const int user = engine().User_Add("Gone", 0);
    const int head = engine().User_GetTracker(user, "head");
    const int origin = engine().User_GetTracker(user, "origin");
    osg::ref_ptr<CountingLinkable> follower = new CountingLinkable;
    const int link = engine().Link_Create(engine().Linkable_Get(head, 7), follower.get(), 0);
    engine().Node_Remove(user, false);
    EXPECT_EQ(nullptr, context().linkables.get(head));
    EXPECT_EQ(nullptr, context().linkables.get(origin));
    EXPECT_EQ(nullptr, context().links.get(link));
}

TEST(Users, RemovingATrackerTakesItOutOfItsUser)
{
    const int user = engine().User_Add("Partial", 0);
    const int head = engine().User_GetTracker(user, "head");
    EXPECT_TRUE(engine().Linkable_Remove(head));
    EXPECT_EQ(nullptr, transformOf(user, "head"));
    EXPECT_EQ(84u - 37u, saved(user).size());

    // A tracker standing for a removed node goes too.
    const int sensor = engine().AddGroup(0, -1);
    const int hand = engine().User_SetTracker(user, "hand", engine().Linkable_Get(sensor, 0), 0);
    engine().Node_Remove(sensor, false);
    EXPECT_EQ(nullptr, context().linkables.get(hand));
    EXPECT_EQ(nullptr, transformOf(user, "hand"));
}

TEST(Users, ATrackerTakenOutByANullSourceOutlivesItsUser)
{
    const int user = engine().User_Add("Released", 0);
    osg::ref_ptr<CountingLinkable> sensor = new CountingLinkable;
    const int hand = engine().User_SetTracker(user, "hand", sensor.get(), 0);
    ASSERT_GE(hand, 0);
    EXPECT_EQ(-1, engine().User_SetTracker(user, "hand", nullptr, 0));
    EXPECT_EQ(nullptr, transformOf(user, "hand"));
    // Still in the linkable table, it no longer belongs to the user: removing
    // the user leaves it, and removing it afterwards must not reach the user.
    EXPECT_TRUE(engine().Node_Remove(user, false));
    ASSERT_NE(nullptr, context().linkables.get(hand));
    EXPECT_TRUE(engine().Linkable_Remove(hand));
    EXPECT_EQ(nullptr, context().linkables.get(hand));
}

// --- The record ---

TEST(UserState, ANewUserSavesExactlyTheEightyFourBytes)
{
    const int user = engine().User_Add("Fresh", 0);
    EXPECT_EQ(newUserRecord(), saved(user));
}

TEST(UserState, PosesAndBlocksAreWrittenInNameOrder)
{
    const int user = engine().User_Add("Posed", 0);
    engine().Linkable_SetPosition(engine().User_GetTracker(user, "head"), 7, 1.0f, 2.0f, -3.0f, 0);
    const unsigned char block[3] = {7, 8, 9};
    engine().User_SetData(user, "zz", block, 3);
    engine().User_SetData(user, "a", block, 1);
    Bytes expected = newUserRecord();
    const unsigned char head[12] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0xC0};
    std::memcpy(expected.data() + 13, head, 12);
    expected.resize(80);
    expected.insert(expected.end(), {0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'a', 0x00, 0x01, 0x00, 0x00,
                                     0x00, 7, 0x03, 0x00, 0x00, 0x00, 'z', 'z', 0x00, 0x03, 0x00, 0x00, 0x00, 7, 8, 9});
    EXPECT_EQ(expected, saved(user));

    engine().User_SetData(user, "zz", block, 0);
    EXPECT_EQ(expected.size() - 14, saved(user).size());
}

TEST(UserState, DataBlocksOfLengthZeroAreKeptEmpty)
{
    const int user = engine().User_Add("Blocks", 0);
    Bytes record{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'k', 0x00, 0x00, 0x00,
                 0x00, 0x00};
    EXPECT_TRUE(engine().User_LoadState(user, record.data(), static_cast<unsigned>(record.size())));
    unsigned size = 9;
    engine().User_GetData(user, "k", size);
    EXPECT_EQ(0u, size);
    EXPECT_EQ(84u + 10u, saved(user).size());
    size = 9;
    EXPECT_EQ(nullptr, engine().User_GetData(user, "missing", size));
    EXPECT_EQ(0u, size);
}

TEST(UserState, LoadingANewNameMakesItsTransformWhateverTheFlags)
{
    const int user = engine().User_Add("Loaded", 0);
    Bytes record{0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 'h', 'a', 'n', 'd', 0x00};
    const unsigned char pose[28] = {0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0x00, 0x00, 0x80, 0x3F};
    record.insert(record.end(), pose, pose + 28);
    record.insert(record.end(), {0x00, 0x00, 0x00, 0x00, 0xEE}); // a byte after the record is ignored
    EXPECT_TRUE(engine().User_LoadState(user, record.data(), static_cast<unsigned>(record.size())));
    QuvUserTransform* hand = transformOf(user, "hand");
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ(transformOf(user, "origin"), hand->getParent(0));
    EXPECT_NEAR(1.0, hand->getMatrix().getTrans().x(), 1e-6);
}

TEST(UserState, ShortOrMalformedRecordsAreRefused)
{
    const int user = engine().User_Add("Strict", 0);
    const Bytes three{0x00, 0x00, 0x00};
    EXPECT_FALSE(engine().User_LoadState(user, three.data(), 3));
    EXPECT_FALSE(engine().User_LoadState(user, nullptr, 84));
    const Bytes zeroName{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_FALSE(engine().User_LoadState(user, zeroName.data(), 8));
    const Bytes noDataCount{0x00, 0x00, 0x00, 0x00};
    EXPECT_FALSE(engine().User_LoadState(user, noDataCount.data(), 4));
    const Bytes empty{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(engine().User_LoadState(user, empty.data(), 8));
}

// A record with two trackers and two data blocks from a posed user.
class TwoTrackerRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int source = engine().User_Add("Source", 0);
        engine().Linkable_SetPosition(engine().User_GetTracker(source, "head"), 7, 1.0f, 2.0f, 3.0f, 0);
        engine().Linkable_SetPosition(engine().User_GetTracker(source, "origin"), 7, 4.0f, 5.0f, 6.0f, 0);
        const unsigned char first[2] = {1, 2};
        const unsigned char second[4] = {3, 4, 5, 6};
        engine().User_SetData(source, "first", first, 2);
        engine().User_SetData(source, "second", second, 4);
        record = saved(source);
        ASSERT_EQ(84u + 16u + 19u, record.size());
        target = engine().User_Add("Target", 0);
    }

    Bytes record;
    int target = -1;
};

TEST_F(TwoTrackerRecord, ACutInsideTheSecondTrackerKeepsTheFirstApplied)
{
    const Bytes cut(record.begin(), record.begin() + 41 + 20);
    EXPECT_FALSE(engine().User_LoadState(target, cut.data(), static_cast<unsigned>(cut.size())));
    float p[3];
    engine().Linkable_GetPosition(engine().User_GetTracker(target, "head"), 7, p, 0);
    expectVec3(p, 1.0f, 2.0f, 3.0f);
    engine().Linkable_GetPosition(engine().User_GetTracker(target, "origin"), 7, p, 0);
    expectVec3(p, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(-3.0, transformOf(target, "head")->getMatrix().getTrans().z(), 1e-6);
}

TEST_F(TwoTrackerRecord, EveryPrefixLoadsWithoutReadingPastItsEnd)
{
    for (std::size_t n = 0; n <= record.size(); ++n)
    {
        // Exactly n bytes on the heap, so that a read past them is caught.
        const Bytes prefix(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
        const bool loaded = engine().User_LoadState(target, prefix.data(), static_cast<unsigned>(n));
        EXPECT_EQ(n == record.size(), loaded) << n;
    }
    EXPECT_EQ(record.size(), saved(target).size());
}

TEST_F(TwoTrackerRecord, MutatedRecordsLoadWithoutReadingPastTheirEnd)
{
    for (std::size_t at = 0; at < record.size(); ++at)
        for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF})
        {
            Bytes mutated = record;
            mutated[at] = value;
            engine().User_LoadState(target, mutated.data(), static_cast<unsigned>(mutated.size()));
        }
    SUCCEED();
}

// --- Cluster ---

TEST(UserCluster, EachLinkStepHandsEveryUserRecordToTheCluster)
{
    const int user = engine().User_Add("Clustered", 0);
    osg::ref_ptr<linktest::LinkCluster> cluster = new linktest::LinkCluster;
    engine().Cluster_SetHandler(cluster.get());
    engine().Update(0x80, 0.0);
    engine().Update(0x80, 0.0);
    engine().Cluster_SetHandler(nullptr);
    int ours = 0;
    for (const auto& state : cluster->states)
        if (state.first == static_cast<unsigned>(user))
        {
            ++ours;
            EXPECT_EQ(newUserRecord(), state.second);
        }
    EXPECT_EQ(2, ours);
}

} // namespace
