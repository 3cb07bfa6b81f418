#pragma once
// Checks what the engine reports about an object of a process-wide family
// (network senders, mailboxes): the cluster handler hears of its adding and
// its removal, and its removal raises REMOVE_EVENT with its id and type.

#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "tests/support/RecordingClusterHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace quvtest {

inline void expectObjectReports(Quv& engine, unsigned type, const std::function<int()>& add,
                                const std::function<bool(int)>& remove)
{
    class RemoveRecorder : public quv::EventHandler
    {
    public:
        void handleWindowMessage(quv::WindowMessage&) override {}
        void handleEvent(const quv::Event& event) override { removed.emplace_back(event.getId(), event.getMask()); }
        std::vector<std::pair<int, int>> removed;
    };
    osg::ref_ptr<RecordingClusterHandler> cluster = new RecordingClusterHandler;
    osg::ref_ptr<RemoveRecorder> removals = new RemoveRecorder;
    engine.Cluster_SetHandler(cluster.get());
    engine.Event_Register(REMOVE_EVENT, removals.get(), 0);
    const int id = add();
    ASSERT_GE(id, 0);
    const std::uint64_t mask = engine.Cluster_GetMask();
    const std::vector<RecordingClusterHandler::ObjectReport> reports{{unsigned(id), type, mask}};
    EXPECT_EQ(reports, cluster->added);
    EXPECT_TRUE(remove(id));
    EXPECT_EQ(reports, cluster->removed);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{id, int(type)}}), removals->removed);
    EXPECT_FALSE(remove(id));
    engine.Event_Unregister(removals.get());
    engine.Cluster_SetHandler(nullptr);
}

} // namespace quvtest
