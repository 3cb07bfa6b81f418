// The auto-cull callbacks under cull visitors of several threads at once, as
// windows culled on threads of their own would run them, while the main
// thread adds watches: each visitor sees its own frame only.

#include "render/RenderNodeAutoCull.h"

#include <osg/FrameStamp>
#include <osg/Group>
#include <osg/NodeVisitor>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts the traversals that reach it.
class CountingGroup : public osg::Group
{
public:
    void traverse(osg::NodeVisitor&) override { ++count; }
    std::atomic<int> count{0};
};

TEST(RenderNodeAutoCull, VisitorsOfSeveralThreadsSeeOnlyTheirOwnFrames)
{
    constexpr int kThreads = 4;
    constexpr int kFrames = 1000;
    osg::ref_ptr<osg::Group> watched = new osg::Group;
    osg::ref_ptr<LastVisibleFrameCallback> record = new LastVisibleFrameCallback;
    osg::ref_ptr<osg::Group> renderTransform = new osg::Group;
    osg::ref_ptr<CountingGroup> camera = new CountingGroup;
    renderTransform->addChild(camera.get());
    osg::ref_ptr<DisableWhenNodeCulledCallback> autoCull = new DisableWhenNodeCulledCallback;
    autoCull->addWatch(record.get());

    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            osg::NodeVisitor visitor(osg::NodeVisitor::CULL_VISITOR, osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
            osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
            visitor.setFrameStamp(stamp.get());
            for (int frame = 1; frame <= kFrames; ++frame)
            {
                stamp->setFrameNumber(static_cast<unsigned>(frame));
                // Odd threads cull the watched node on even frames only.
                const bool culledIn = t % 2 == 0 || frame % 2 == 0;
                if (culledIn)
                    (*record)(watched.get(), &visitor);
                if (record->isVisible(&visitor) != culledIn)
                    ++wrongAnswers;
                (*autoCull)(renderTransform.get(), &visitor);
            }
        });
    // Watches are added meanwhile; a record given again is kept once.
    for (int i = 0; i < 200; ++i)
        autoCull->addWatch(i % 2 ? record.get() : new LastVisibleFrameCallback);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(0, wrongAnswers.load());
    // Two threads cull every frame in, two every other frame.
    EXPECT_EQ(2 * kFrames + 2 * (kFrames / 2), camera->count.load());
}

} // namespace
