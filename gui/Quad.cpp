#include "gui/Quad.h"

#include <algorithm>

namespace quvshape {

Quad::Quad() { buildGeometry(); }

Quad::Quad(const Quad& other, const osg::CopyOp& copyop)
    : osg::Geometry(other, copyop), _displayMode(other._displayMode)
{
    std::copy(other._rect, other._rect + 4, _rect);
    buildGeometry();
}

void Quad::setRect(const float rect[4])
{
    if (std::equal(rect, rect + 4, _rect))
        return;
    std::copy(rect, rect + 4, _rect);
    buildGeometry();
}

void Quad::buildGeometry()
{
    const float left = _rect[0], bottom = _rect[1], right = _rect[2], top = _rect[3];
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(left, bottom, 0.0f));
    vertices->push_back(osg::Vec3(right, bottom, 0.0f));
    vertices->push_back(osg::Vec3(left, top, 0.0f));
    vertices->push_back(osg::Vec3(right, top, 0.0f));
    osg::ref_ptr<osg::Vec2Array> coords = new osg::Vec2Array;
    coords->push_back(osg::Vec2(0.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 0.0f));
    coords->push_back(osg::Vec2(0.0f, 1.0f));
    coords->push_back(osg::Vec2(1.0f, 1.0f));
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array(osg::Array::BIND_OVERALL);
    normals->push_back(osg::Vec3(0.0f, 0.0f, 1.0f));
    setVertexArray(vertices.get());
    setTexCoordArray(0, coords.get());
    setNormalArray(normals.get());
    if (getNumPrimitiveSets() == 0)
        addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    dirtyBound();
    dirtyGLObjects();
}

} // namespace quvshape
