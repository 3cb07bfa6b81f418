#pragma once
// QuvIntersectInfo: one hit of a line against the scene graph, as scripts,
// picks, collision and physics queries report it. Point and normal are in the
// engine's frame (z negated against the scene graph). Copied by value.

#include <osgUtil/LineSegmentIntersector>

#include <list>
#include <string>

struct QuvIntersectInfo
{
    // Flag of set(): fill the name path and the node ids too.
    static constexpr int WITH_PATH = 0x4;

    // Fills the record from one scene-graph hit. The node is the nearest
    // engine node on the hit's path that answers for hits below it (when it is
    // live in the current context), else the default id when that is live;
    // false, with nothing changed, when neither is, or when the path is empty
    // or ends in a null node. True with valid set.
    bool set(const osgUtil::LineSegmentIntersector::Intersection& hit, int flags, int defaultId);
    // Only the hit's world point and world normal, in the engine's frame.
    void setPlace(const osgUtil::LineSegmentIntersector::Intersection& hit);

    bool valid = false;              // the record holds a hit
    int nodeId = -1;                 // the engine node owning the hit; -1 for none
    float point[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    std::string name;                // the drawable's name, else the nearest named node's
    std::string namePath;            // names along the path, each followed by character 31
    std::list<int> nodeIds;          // engine nodes along the path, root first
};
