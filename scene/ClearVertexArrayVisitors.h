#pragma once
// Clearing per-vertex colours or normals of the geometries in reach of a
// named part of a model. On-the-fly geometry (marked by a QuvPrimitiveData)
// keeps its arrays. Nothing is ever reported handled and nothing is placed.

#include "scene/NamedNodeVisitor.h"

namespace osg {
class Geometry;
} // namespace osg

// Removes the colour array (and its indices) of every geometry in reach.
class ClearVertexColorVisitor : public quvosg::NamedNodeVisitor
{
public:
    ClearVertexColorVisitor(const std::string& name, unsigned options);
    bool handleDrawable(osg::Drawable& drawable) override;
};

// Removes the normal array (and its indices) of every geometry in reach.
class ClearVertexNormalVisitor : public quvosg::NamedNodeVisitor
{
public:
    ClearVertexNormalVisitor(const std::string& name, unsigned options);
    bool handleDrawable(osg::Drawable& drawable) override;
};

// The geometry behind a drawable unless it is on-the-fly geometry; null otherwise.
osg::Geometry* asLoadedGeometry(osg::Drawable& drawable);

// Whether the drawable is a layer of on-the-fly geometry.
bool isOnTheFlyGeometry(const osg::Drawable& drawable);
