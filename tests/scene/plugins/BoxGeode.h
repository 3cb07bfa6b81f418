#pragma once
// The test models' one piece of geometry, shared by the loader tests and the
// test reader plug-in; it needs nothing but OpenSceneGraph, as the plug-in is
// built apart from the engine.

#include <osg/Geode>
#include <osg/Geometry>

#include <string>

namespace quvtest {

// A geode named so holding one triangle list spanning the box from lo to hi.
inline osg::Geode* boxGeode(const std::string& name, const osg::Vec3& lo, const osg::Vec3& hi)
{
    auto* vertices = new osg::Vec3Array;
    vertices->push_back(lo);
    vertices->push_back(osg::Vec3(hi.x(), lo.y(), lo.z()));
    vertices->push_back(hi);
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(geometry);
    return geode;
}

} // namespace quvtest
