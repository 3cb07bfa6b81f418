#include "scene/ThreadStates.h"

#include <osg/State>
#include <osg/observer_ptr>

#include <gtest/gtest.h>

#include <thread>

namespace {

osg::State* stateSeenByAnotherThread()
{
    osg::State* seen = reinterpret_cast<osg::State*>(1);
    std::thread other([&seen] { seen = getStateForCurrentThread(); });
    other.join();
    return seen;
}

TEST(ThreadStates, EachThreadSeesOnlyItsOwnState)
{
    clearThreadStates();
    EXPECT_EQ(nullptr, getStateForCurrentThread());
    osg::ref_ptr<osg::State> state = new osg::State;
    setStateForCurrentThread(state.get());
    EXPECT_EQ(state.get(), getStateForCurrentThread());
    EXPECT_EQ(nullptr, stateSeenByAnotherThread());

    osg::ref_ptr<osg::State> replacement = new osg::State;
    osg::observer_ptr<osg::State> first = state.get();
    state = nullptr;
    setStateForCurrentThread(replacement.get());
    EXPECT_FALSE(first.valid()); // the replaced state was released
    EXPECT_EQ(replacement.get(), getStateForCurrentThread());

    osg::observer_ptr<osg::State> second = replacement.get();
    replacement = nullptr;
    clearThreadStates();
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(nullptr, getStateForCurrentThread());
    EXPECT_EQ(nullptr, stateSeenByAnotherThread());
}

} // namespace
