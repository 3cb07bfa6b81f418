#pragma once
// The line test shared by scene and node intersections: a segment given in
// the facade's frame against a scene graph, one QuvIntersectInfo per hit.

#include <list>

namespace osg {
class Node;
class Vec3f;
} // namespace osg

struct QuvIntersectInfo;

// Flags of the line test.
namespace IntersectFlags {
// Stop after the first accepted hit.
constexpr int FIRST_HIT = 0x1;
// Drop hits on faces that face culling would hide.
constexpr int SKIP_BACK_FACES = 0x2;
// 0x4 (QuvIntersectInfo::WITH_PATH) fills each record's name path and node ids.
} // namespace IntersectFlags

// Tests the segment from start to end (facade frame) against the nodes below
// the root whose node mask has the value-2 bit, nearest hit first, and appends
// one record per accepted hit; hits on geometry of no live engine node take
// the default id, or are dropped when that names no live node either. Only
// the calling thread's warnings are quieted meanwhile. False, with nothing
// added, for coinciding ends or a null root; otherwise whether the list holds
// anything (records the caller put there count). No yield bracket: the graph
// must not change under the traversal.
bool intersectLine(osg::Node* root, std::list<QuvIntersectInfo>& hits, const osg::Vec3f& start,
                   const osg::Vec3f& end, int flags, int defaultId);
