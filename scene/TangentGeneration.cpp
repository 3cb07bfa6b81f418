#include "scene/TangentGeneration.h"

#include "core/QuvGlobalState.h"
#include "platform/cal3d/SubMesh.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Notify>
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
    array->setNormalize(false);
    geometry.setVertexAttribArray(static_cast<unsigned>(index), array, osg::Array::BIND_PER_VERTEX);
}

int normalMapUnit()
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getInt("quv.shader.normal_map_unit", 0) : 0;
}

std::string nameForWarning(const osg::Geometry& geometry)
{
    if (!geometry.getName().empty())
        return geometry.getName();
    for (unsigned i = 0; i < geometry.getNumParents(); ++i)
        if (const osg::Geode* geode = dynamic_cast<const osg::Geode*>(geometry.getParent(i)))
            return geode->getName();
    return std::string();
}

void warnNoTangentSpace(const osg::Geometry& geometry)
{
    const std::string name = nameForWarning(geometry);
    if (name.empty())
        osg::notify(osg::WARN) << "** WARNING: Could not generate tangent/binormal data for geometry" << std::endl;
    else
        osg::notify(osg::WARN) << "** WARNING: Could not generate tangent/binormal data for geometry '" << name
                               << "'" << std::endl;
}

} // namespace

GenerateTangentVisitor::GenerateTangentVisitor(const std::string& name, unsigned options, int textureUnit,
                                               int tangent, int binormal)
    : NamedNodeVisitor(name, options), unit(textureUnit), tangentIndex(tangent), binormalIndex(binormal)
{
}

bool GenerateTangentVisitor::handleDrawable(osg::Drawable& drawable)
{
    generateTangentData(&drawable, unit, tangentIndex, binormalIndex);
    return true;
}

void generateTangents(osg::Node* root, const std::string& name, int flags, int unit, int tangentIndex,
                      int binormalIndex)
{
    if (!root)
        return;
    GenerateTangentVisitor visitor(name, static_cast<unsigned>(flags), unit, tangentIndex, binormalIndex);
    visitor.visit(*root);
}

// Avatar sub-meshes skin their tangents themselves: they only learn the index.
void generateTangentData(osg::Drawable* drawable, int unit, int tangentIndex, int binormalIndex)
{
    if (auto* subMesh = dynamic_cast<osgCal3D::SubMesh*>(drawable))
        subMesh->setTangentIndex(tangentIndex);
    else if (osg::Geometry* geometry = drawable ? drawable->asGeometry() : nullptr)
        generateTangentSpace(*geometry, unit, tangentIndex, binormalIndex, -1);
}

void generateTangentSpace(osg::Geometry& geometry, int unit, int tangentIndex, int binormalIndex, int normalIndex)
{
    if (!needsArray(geometry, tangentIndex) && !needsArray(geometry, binormalIndex) &&
        !needsArray(geometry, normalIndex))
        return;
    if (unit < 0)
        unit = normalMapUnit();
    if (!geometry.getTexCoordArray(static_cast<unsigned>(unit)))
        unit = 0;
    osg::ref_ptr<osgUtil::TangentSpaceGenerator> generator = new osgUtil::TangentSpaceGenerator;
    generator->generate(&geometry, unit);
    osg::Vec4Array* tangents = generator->getTangentArray();
    osg::Vec4Array* binormals = generator->getBinormalArray();
    osg::Vec4Array* normals = generator->getNormalArray();
    const bool made = tangents && !tangents->empty() && binormals && !binormals->empty() &&
                      (normalIndex < 0 || (normals && !normals->empty()));
    if (!made)
    {
        warnNoTangentSpace(geometry);
        return;
    }
    setArrayWhereMissing(geometry, tangentIndex, tangents);
    setArrayWhereMissing(geometry, binormalIndex, binormals);
    setArrayWhereMissing(geometry, normalIndex, normals);
}
