#include "scene/NodeTransformSupply.h"

#include "scene/QuvTransform.h"

#include <osg/Geode>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

// Node transforms come from batches that every thread shares: each is handed
// out once, in the state a new transform has, and takes a child as any does.
TEST(NodeTransformSupply, HandsEachTransformOutOnceAndUntouchedToEveryThread)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 150; // a few batches each
    std::vector<std::vector<osg::ref_ptr<QuvTransform>>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < kPerThread; ++i)
                taken[t].push_back(quv::newNodeTransform());
        });
    for (std::thread& thread : threads)
        thread.join();

    std::set<const QuvTransform*> distinct;
    const osg::ref_ptr<QuvTransform> fresh = new QuvTransform;
    osg::ref_ptr<osg::Geode> model = new osg::Geode;
    for (const auto& list : taken)
        for (const osg::ref_ptr<QuvTransform>& transform : list)
        {
            distinct.insert(transform.get());
            EXPECT_EQ(transform->referenceCount(), 1);
            EXPECT_EQ(transform->getNumParents(), 0u);
            EXPECT_EQ(transform->getNumChildren(), 0u);
            EXPECT_TRUE(transform->getMatrix().isIdentity());
            EXPECT_TRUE(transform->getTraverseChildren());
            EXPECT_EQ(transform->getDataVariance(), fresh->getDataVariance());
            EXPECT_TRUE(transform->addChild(model.get()));
        }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(model->getNumParents(), static_cast<unsigned>(kThreads * kPerThread));
}
