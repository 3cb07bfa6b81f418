// The cluster members of the facade and the reports an installed cluster
// handler receives when objects enter an id table.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvIDTable.h"
#include "events/QuvClusterHandler.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/RecordingClusterHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::RecordingClusterHandler;

class Thing : public quv::Object
{
public:
    int GetObjectType() const override { return 10; }
};

// Leaves the engine outside any cluster, with the full mask and no handler.
class ClusterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        engine().Cluster_SetHandler(nullptr);
        engine().Cluster_SetID(0);
        engine().Cluster_SetMask(~std::uint64_t(0));
    }
};

TEST_F(ClusterTest, StartsOutsideAnyClusterWithTheFullMask)
{
    EXPECT_EQ(0u, engine().Cluster_GetID());
    EXPECT_EQ(~std::uint64_t(0), engine().Cluster_GetMask());
    EXPECT_EQ(nullptr, QuvGlobalState::get().getClusterHandler());
}

TEST_F(ClusterTest, IdMaskIsTheMachinesBit)
{
    struct Case
    {
        std::uint64_t id;
        std::uint64_t mask;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {64, std::uint64_t(1) << 63}, {65, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        engine().Cluster_SetID(c.id);
        EXPECT_EQ(c.id, engine().Cluster_GetID());
        EXPECT_EQ(c.mask, engine().Cluster_GetIDMask());
    }
}

TEST_F(ClusterTest, RoleFollowsTheId)
{
    struct Case
    {
        std::uint64_t id;
        bool running, master, client;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, false, true}, {9, true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        engine().Cluster_SetID(c.id);
        EXPECT_EQ(c.running, engine().Cluster_IsRunning());
        EXPECT_EQ(c.master, engine().Cluster_IsMaster());
        EXPECT_EQ(c.client, engine().Cluster_IsClient());
    }
}

TEST_F(ClusterTest, ClientAndContextOnlyInTheMainContext)
{
    int observer = engine().Context_Add();
    engine().Context_Set(0);
    engine().Cluster_SetID(2);
    EXPECT_TRUE(engine().Cluster_IsClientAndContext());
    engine().Context_Set(observer);
    EXPECT_FALSE(engine().Cluster_IsClientAndContext());
    engine().Context_Set(0);
    engine().Cluster_SetID(1);
    EXPECT_FALSE(engine().Cluster_IsClientAndContext()) << "the master is no client";
    EXPECT_TRUE(engine().Context_Remove(observer));
}

TEST_F(ClusterTest, MaskIsStoredAsGiven)
{
    engine().Cluster_SetMask(0x8000000000000001ULL);
    EXPECT_EQ(0x8000000000000001ULL, engine().Cluster_GetMask());
}

TEST_F(ClusterTest, ObjectsEnteredAreReportedWithTheMaskOfTheMoment)
{
    osg::ref_ptr<RecordingClusterHandler> handler = new RecordingClusterHandler;
    engine().Cluster_SetHandler(handler.get());
    EXPECT_EQ(handler.get(), QuvGlobalState::get().getClusterHandler());
    EXPECT_EQ(handler.get(), QuvEngineState::get().clusterHandler.get());

    QuvIDTable<quv::Object> table;
    engine().Cluster_SetMask(5);
    table.addObject(new Thing);
    engine().Cluster_SetMask(0x30);
    table.addObject(new Thing);
    table.add(new Thing); // a plain add sends no report

    using Added = RecordingClusterHandler::ObjectReport;
    EXPECT_EQ((std::vector<Added>{{0, 10, 5}, {1, 10, 0x30}}), handler->added);
}

TEST_F(ClusterTest, ReplacingTheHandlerReleasesBothReferences)
{
    osg::ref_ptr<RecordingClusterHandler> first = new RecordingClusterHandler;
    osg::ref_ptr<RecordingClusterHandler> second = new RecordingClusterHandler;
    engine().Cluster_SetHandler(first.get());
    EXPECT_EQ(3, first->referenceCount()) << "the test's, the facade's and the global state's";
    engine().Cluster_SetHandler(first.get());
    EXPECT_EQ(3, first->referenceCount()) << "installing it again changes nothing";

    engine().Cluster_SetHandler(second.get());
    EXPECT_EQ(1, first->referenceCount());
    EXPECT_EQ(3, second->referenceCount());

    QuvIDTable<quv::Object> table;
    table.addObject(new Thing);
    EXPECT_TRUE(first->added.empty());
    EXPECT_EQ(1u, second->added.size());

    engine().Cluster_SetHandler(nullptr);
    EXPECT_EQ(1, second->referenceCount());
    EXPECT_EQ(nullptr, QuvGlobalState::get().getClusterHandler());
    EXPECT_FALSE(QuvEngineState::get().clusterHandler.valid());
    table.addObject(new Thing);
    EXPECT_EQ(1u, second->added.size()) << "a null handler stops every report";
}

} // namespace
