#include "render/RenderNodeAutoCull.h"

#include <osg/FrameStamp>
#include <osg/Node>
#include <osg/NodeVisitor>

#include <mutex>

namespace {

int frameNumberOf(const osg::NodeVisitor* visitor)
{
    const osg::FrameStamp* stamp = visitor->getFrameStamp();
    return stamp ? static_cast<int>(stamp->getFrameNumber()) : 0;
}

} // namespace

LastVisibleFrameCallback::LastVisibleFrameCallback(const LastVisibleFrameCallback& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::NodeCallback(other, copyop)
{
}

void LastVisibleFrameCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    if (visitor->getVisitorType() == osg::NodeVisitor::CULL_VISITOR)
    {
        std::unique_lock<std::shared_mutex> lock(_lock);
        _lastFrames[visitor] = frameNumberOf(visitor);
    }
    traverse(node, visitor);
}

bool LastVisibleFrameCallback::isVisible(osg::NodeVisitor* visitor) const
{
    std::shared_lock<std::shared_mutex> lock(_lock);
    const auto found = _lastFrames.find(visitor);
    return found != _lastFrames.end() && found->second == frameNumberOf(visitor);
}

DisableWhenNodeCulledCallback::DisableWhenNodeCulledCallback(const DisableWhenNodeCulledCallback& other,
                                                             const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::NodeCallback(other, copyop)
{
}

void DisableWhenNodeCulledCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    if (visitor->getVisitorType() == osg::NodeVisitor::CULL_VISITOR)
    {
        bool visible = false;
        {
            std::shared_lock<std::shared_mutex> lock(_lock);
            for (const auto& record : _watched)
                if (record->isVisible(visitor))
                {
                    visible = true;
                    break;
                }
        }
        if (!visible)
            return;
    }
    traverse(node, visitor);
}

void DisableWhenNodeCulledCallback::addWatch(LastVisibleFrameCallback* record)
{
    std::unique_lock<std::shared_mutex> lock(_lock);
    _watched.insert(record);
}

LastVisibleFrameCallback* findLastVisibleFrameCallback(osg::Node* node)
{
    for (osg::Callback* callback = node->getCullCallback(); callback; callback = callback->getNestedCallback())
        if (auto* record = dynamic_cast<LastVisibleFrameCallback*>(callback))
            return record;
    return nullptr;
}
