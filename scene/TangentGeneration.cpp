#include "scene/TangentGeneration.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeVisitor>
#include <osgUtil/TangentSpaceGenerator>

namespace {

bool needsArray(const osg::Geometry& geometry, int index)
{
    return index >= 0 && !geometry.getVertexAttribArray(static_cast<unsigned>(index));
}

void setArrayWhereMissing(osg::Geometry& geometry, int index, osg::Array* array)
{
    if (!needsArray(geometry, index))
        return;
    geometry.setVertexAttribArray(static_cast<unsigned>(index), array, osg::Array::BIND_PER_VERTEX);
}

class DrawableVisitor : public osg::NodeVisitor
{
public:
    DrawableVisitor(int unit, int tangentIndex, int binormalIndex)
        : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), _unit(unit), _tangentIndex(tangentIndex),
          _binormalIndex(binormalIndex)
    {
    }

    void apply(osg::Drawable& drawable) override { generateTangentData(&drawable, _unit, _tangentIndex, _binormalIndex); }

private:
    int _unit;
    int _tangentIndex;
    int _binormalIndex;
};

} // namespace

void generateTangents(osg::Node* root, const std::string&, int, int unit, int tangentIndex, int binormalIndex)
{
    if (!root)
        return;
    DrawableVisitor visitor(unit, tangentIndex, binormalIndex);
    root->accept(visitor);
}

void generateTangentData(osg::Drawable* drawable, int unit, int tangentIndex, int binormalIndex)
{
    osg::Geometry* geometry = drawable ? drawable->asGeometry() : nullptr;
    if (!geometry || (!needsArray(*geometry, tangentIndex) && !needsArray(*geometry, binormalIndex)))
        return;
    if (unit < 0 || !geometry->getTexCoordArray(static_cast<unsigned>(unit)))
        unit = 0;
    osg::ref_ptr<osgUtil::TangentSpaceGenerator> generator = new osgUtil::TangentSpaceGenerator;
    generator->generate(geometry, unit);
    osg::Vec4Array* tangents = generator->getTangentArray();
    osg::Vec4Array* binormals = generator->getBinormalArray();
    if (!tangents || tangents->empty() || !binormals || binormals->empty())
        return;
    setArrayWhereMissing(*geometry, tangentIndex, tangents);
    setArrayWhereMissing(*geometry, binormalIndex, binormals);
}
