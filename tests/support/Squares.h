#pragma once
// A plain square to pick and intersect: two triangles meeting along the
// diagonal from (-1, -1) to (1, 1), so a line through a point on that
// diagonal hits both.

#include <osg/Geode>
#include <osg/Geometry>

#include <string>

namespace quvtest {

// A geode named so holding a square of side 2 around the z axis at depth z,
// facing +z (counter-clockwise seen from above) or, turned, -z.
inline osg::Geode* squareGeode(const std::string& name, float z, bool facingUp = true)
{
    const float x[4] = {-1, 1, 1, -1};
    const float y[4] = {-1, -1, 1, 1};
    auto* vertices = new osg::Vec3Array;
    for (int i = 0; i < 4; ++i)
    {
        const int k = facingUp ? i : 3 - i;
        vertices->push_back(osg::Vec3(x[k], y[k], z));
    }
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(geometry);
    return geode;
}

} // namespace quvtest
