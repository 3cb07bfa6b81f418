#include "scene/ThreadStates.h"

#include <osg/State>
#include <osg/ref_ptr>

#include <map>
#include <thread>

namespace {

std::map<std::thread::id, osg::ref_ptr<osg::State>>& threadStates()
{
    static std::map<std::thread::id, osg::ref_ptr<osg::State>> states;
    return states;
}

} // namespace

void setStateForCurrentThread(osg::State* state)
{
    threadStates()[std::this_thread::get_id()] = state;
}

osg::State* getStateForCurrentThread()
{
    const auto& states = threadStates();
    auto found = states.find(std::this_thread::get_id());
    return found == states.end() ? nullptr : found->second.get();
}

void clearThreadStates()
{
    // Swapped out first: a state's destructor must not meet a half-cleared map.
    std::map<std::thread::id, osg::ref_ptr<osg::State>> released;
    released.swap(threadStates());
}
