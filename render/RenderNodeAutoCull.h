#pragma once
// The two cull callbacks of render-node auto-cull. A watched node carries one
// LastVisibleFrameCallback on its transform, shared by every render node that
// watches it: it records, per cull visitor, the frame in which that visitor
// last culled the node. A render node with auto-cull carries a
// DisableWhenNodeCulledCallback on its transform, which lets a cull descend
// into the render camera only when one watched node has a record for the same
// visitor and frame. A window culls a scene's world before its render-node
// group, so the records of this frame are in place when the render node is met.
//
// Safe for cull traversals running at the same time; watches are added on the
// main thread. The locks are the standard library's shared mutexes: the
// library's read/write mutex lets its last reader unlock a mutex that another
// reader's thread locked.

#include <osg/NodeCallback>
#include <osg/ref_ptr>

#include <map>
#include <set>
#include <shared_mutex>

class LastVisibleFrameCallback : public osg::NodeCallback
{
public:
    // No records.
    LastVisibleFrameCallback() = default;
    // A copy starts without records.
    LastVisibleFrameCallback(const LastVisibleFrameCallback& other, const osg::CopyOp& copyop);
    META_Object(quv, LastVisibleFrameCallback)

    // A cull visitor records its frame number; every visitor traverses on.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;
    // Whether the visitor culled the node in its current frame; false without a record.
    bool isVisible(osg::NodeVisitor* visitor) const;

protected:
    ~LastVisibleFrameCallback() override = default;

private:
    // Records stay for the life of the node, one per cull visitor.
    std::map<osg::NodeVisitor*, int> _lastFrames;
    mutable std::shared_mutex _lock;
};

class DisableWhenNodeCulledCallback : public osg::NodeCallback
{
public:
    // Nothing watched.
    DisableWhenNodeCulledCallback() = default;
    // A copy starts with nothing watched.
    DisableWhenNodeCulledCallback(const DisableWhenNodeCulledCallback& other, const osg::CopyOp& copyop);
    META_Object(quv, DisableWhenNodeCulledCallback)

    // A cull visitor traverses only when a watched record is visible to it;
    // every other visitor traverses.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;
    // Watches the record (once, however often it is given).
    void addWatch(LastVisibleFrameCallback* record);

protected:
    ~DisableWhenNodeCulledCallback() override = default;

private:
    std::set<osg::ref_ptr<LastVisibleFrameCallback>> _watched;
    mutable std::shared_mutex _lock;
};

// The record in the node's cull-callback chain; null when it has none.
LastVisibleFrameCallback* findLastVisibleFrameCallback(osg::Node* node);
