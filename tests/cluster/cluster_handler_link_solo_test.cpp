// The master's cluster handler under a link of the core: a link whose mask
// lacks the master's bit moves its node only in the records it forwards, to
// the link's clients only.

#include "cluster/PyClusterHandler.h"
#include "core/Quv.h"
#include "tests/support/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

#include <cstdint>
#include <vector>

namespace {

const auto* const env = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

TEST(ClusterHandlerLink, ALinkWithoutTheMastersBitMovesItsNodeOnlyInTheRecords)
{
    struct Forwarded
    {
        int command;
        int node;
        float x;
        std::uint64_t mask;
    };
    std::vector<Forwarded> forwarded;
    osg::ref_ptr<PyClusterHandler> handler = new PyClusterHandler([&](const QuvCommandRecord& r, std::uint64_t mask) {
        forwarded.push_back({r.command, r.param1, r.x, mask});
    });
    engine().Cluster_SetHandler(handler.get());
    engine().Cluster_SetMask(6); // links made now take clients 0 and 1, not the master
    const int a = engine().AddGroup(0, -1), b = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(a, 1.0f, 0.0f, 0.0f, 0);
    const int link = engine().Link_Create(engine().Linkable_Get(a, 0), engine().Linkable_Get(b, 0), 0);
    ASSERT_GE(link, 0);
    forwarded.clear();
    engine().Update(0x80, 0.0);

    std::vector<Forwarded> forB;
    for (const Forwarded& f : forwarded)
        if (f.node == b && (f.command == 2 || f.command == 194))
            forB.push_back(f);
    ASSERT_EQ(2u, forB.size());
    for (const Forwarded& f : forB)
        EXPECT_EQ(6u, f.mask) << f.command;
    const auto position = forB[0].command == 2 ? forB[0] : forB[1];
    EXPECT_EQ(1.0f, position.x);
    float p[3];
    engine().Node_GetTranslation(b, p, 0);
    EXPECT_EQ(0.0f, p[0]); // not applied on the master
    EXPECT_EQ(~std::uint64_t(0), handler->forwardingMask());
    engine().Link_Remove(link);
    engine().Cluster_SetHandler(nullptr);
}

} // namespace
