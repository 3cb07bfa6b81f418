// Coordinate-frame markers and the wrapper that stands a model upright.

#include "scene/ModelMarkers.h"

#include "render/quvosg/NamedUserData.h"
#include "scene/LoaderUtils.h"

#include <osg/MatrixTransform>
#include <osgDB/FileNameUtils>

#include <cmath>

QuvaneCoordFrameVisitor::QuvaneCoordFrameVisitor() : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN) {}

void QuvaneCoordFrameVisitor::apply(osg::Node& node)
{
    if (found)
        return;
    const std::string& name = node.getName();
    if (quvosg::hasNamedUserDataContainer(&node, quvmarkers::EXPORT) || name == quvmarkers::YUP_XFORM ||
        name == quvmarkers::NODE)
    {
        found = true;
        return;
    }
    traverse(node);
}

namespace LoaderUtils {

int getDefaultFrameMode(const char* file)
{
    const std::string extension = osgDB::getLowerCaseFileExtension(file ? file : "");
    return extension == "wrl" || extension == "bsp" || extension == "fbx" || extension == "cfg" ? 1 : 2;
}

bool hasCoordFrameMarker(osg::Node* model)
{
    if (!model)
        return false;
    QuvaneCoordFrameVisitor visitor;
    model->accept(visitor);
    return visitor.found;
}

osg::ref_ptr<osg::Node> applyCoordinateFrame(osg::Node* model, int mode, float unitScale)
{
    osg::ref_ptr<osg::MatrixTransform> wrapper;
    auto makeWrapper = [&](const osg::Matrixd& matrix) {
        wrapper = new osg::MatrixTransform(matrix);
        wrapper->setDataVariance(osg::Object::STATIC);
        wrapper->addChild(model);
    };
    if (mode == 2 && !hasCoordFrameMarker(model))
    {
        makeWrapper(osg::Matrixd::rotate(osg::PI_2, osg::Vec3d(-1.0, 0.0, 0.0)));
        wrapper->setName(quvmarkers::NODE);
    }
    // NaN compares unequal to 1 as well: an unreadable unit still gets a wrapper.
    if (!(unitScale == 1.0f))
    {
        if (!wrapper)
            makeWrapper(osg::Matrixd::identity());
        wrapper->setMatrix(wrapper->getMatrix() * osg::Matrixd::scale(unitScale, unitScale, unitScale));
    }
    if (!wrapper)
        return model;
    return wrapper;
}

} // namespace LoaderUtils
