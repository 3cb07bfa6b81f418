#pragma once
// QuvIntersectInfo: one hit of a line against the scene graph, as scripts,
// picks, collision and physics queries report it. Point and normal are in the
// engine's frame (z negated against the scene graph). Copied by value.
// Stand-in: the line test and set() that fills a record from an intersection are not built yet.

#include <list>
#include <string>

struct QuvIntersectInfo
{
    bool valid = false;              // the record holds a hit
    int nodeId = -1;                 // the engine node owning the hit; -1 for none
    float point[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    std::string name;                // the drawable's name, else the nearest named node's
    std::string namePath;            // names along the path, each followed by character 31
    std::list<int> nodeIds;          // engine nodes along the path, root first
};
