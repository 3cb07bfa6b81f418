#include "scene/ClearVertexArrayVisitors.h"

#include "scene/QuvObjectData.h"

#include <osg/Geometry>

bool isOnTheFlyGeometry(const osg::Drawable& drawable)
{
    return dynamic_cast<const QuvPrimitiveData*>(drawable.getUserData()) != nullptr;
}

osg::Geometry* asLoadedGeometry(osg::Drawable& drawable)
{
    return isOnTheFlyGeometry(drawable) ? nullptr : drawable.asGeometry();
}

ClearVertexColorVisitor::ClearVertexColorVisitor(const std::string& name, unsigned options)
    : NamedNodeVisitor(name, options)
{
}

bool ClearVertexColorVisitor::handleDrawable(osg::Drawable& drawable)
{
    // Index arrays are gone from OpenSceneGraph 3.x: the array is all there is.
    if (osg::Geometry* geometry = asLoadedGeometry(drawable))
        if (geometry->getColorArray())
            geometry->setColorArray(nullptr);
    return false;
}

ClearVertexNormalVisitor::ClearVertexNormalVisitor(const std::string& name, unsigned options)
    : NamedNodeVisitor(name, options)
{
}

bool ClearVertexNormalVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (osg::Geometry* geometry = asLoadedGeometry(drawable))
        if (geometry->getNormalArray())
            geometry->setNormalArray(nullptr);
    return false;
}
