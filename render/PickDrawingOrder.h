#pragma once
// The order in which the hits of one line pick were drawn, first drawn first.
// Hits are ordered by the render bins on their node paths (negative bins,
// then the hits without bin details, then bins from 0 up, each bin's hits
// ordered again by the bins further down their paths), and hits in the same
// bin by the child order of the groups where their paths part. Hits whose
// paths coincide keep their order (nearest first).

#include <osgUtil/LineSegmentIntersector>

#include <vector>

std::vector<const osgUtil::LineSegmentIntersector::Intersection*> orderByDrawing(
    const osgUtil::LineSegmentIntersector::Intersections& hits);
