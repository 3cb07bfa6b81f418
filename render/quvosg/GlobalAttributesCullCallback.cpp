#include "render/quvosg/GlobalAttributesCullCallback.h"

#include "render/quvosg/CameraUniforms.h"

#include <OpenThreads/ScopedLock>
#include <osgUtil/CullVisitor>

#include <vector>

namespace quvosg {

using Lock = OpenThreads::ScopedLock<OpenThreads::Mutex>;

GlobalAttributesCullCallback::GlobalAttributesCullCallback(int mode) : mode(mode)
{
}

GlobalAttributesCullCallback::~GlobalAttributesCullCallback()
{
    std::vector<osg::Referenced*> observed;
    {
        Lock lock(mutex);
        for (auto& entry : stateSets)
            observed.push_back(entry.second.observed);
        stateSets.clear();
    }
    for (osg::Referenced* visitor : observed)
        visitor->removeObserver(this);
}

void GlobalAttributesCullCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor ? visitor->asCullVisitor() : nullptr;
    if (!cullVisitor)
    {
        traverse(node, visitor);
        return;
    }
    osg::StateSet* uniforms = getStateSet(cullVisitor);
    const unsigned int bits = static_cast<unsigned int>(mode);
    applyCameraUniforms(uniforms, cullVisitor, bits);
    cullVisitor->pushStateSet(uniforms);
    traverse(node, visitor);
    cullVisitor->popStateSet();
    applyProjectionUniforms(uniforms, cullVisitor, bits);
}

osg::StateSet* GlobalAttributesCullCallback::getStateSet(osgUtil::CullVisitor* cullVisitor)
{
    osg::StateSet* created = nullptr;
    {
        Lock lock(mutex);
        auto found = stateSets.find(cullVisitor);
        if (found != stateSets.end())
            return found->second.stateSet.get();
        Entry& entry = stateSets[cullVisitor];
        entry.observed = cullVisitor;
        entry.stateSet = new osg::StateSet;
        created = entry.stateSet.get();
    }
    // A visitor's deletion calls objectDeleted holding the visitor's observer
    // lock, which then takes ours; so ours is never held while taking the
    // visitor's. The visitor cannot go away meanwhile: it is culling.
    cullVisitor->addObserver(this);
    return created;
}

size_t GlobalAttributesCullCallback::getNumStateSets() const
{
    Lock lock(mutex);
    return stateSets.size();
}

void GlobalAttributesCullCallback::resizeGLObjectBuffers(unsigned int maxSize)
{
    Lock lock(mutex);
    for (auto& entry : stateSets)
        entry.second.stateSet->resizeGLObjectBuffers(maxSize);
}

void GlobalAttributesCullCallback::releaseGLObjects(osg::State* state) const
{
    Lock lock(mutex);
    for (const auto& entry : stateSets)
        entry.second.stateSet->releaseGLObjects(state);
}

void GlobalAttributesCullCallback::objectDeleted(void* object)
{
    Lock lock(mutex);
    for (auto entry = stateSets.begin(); entry != stateSets.end(); ++entry)
    {
        if (entry->second.observed == object)
        {
            stateSets.erase(entry);
            return;
        }
    }
}

} // namespace quvosg
