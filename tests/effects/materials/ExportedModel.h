#pragma once
// The exported model of the material tests: a group with the material
// description "M" (a diffuse map on unit 0) over two half-view quads whose
// state sets are named "M", each with a red 2 x 2 texture on unit 0 and
// lighting off, five units ahead of the views' eye. Written z-up, as the
// loader turns files a quarter about x.

#include "tests/render/WindowPixels.h"

#include <osg/Image>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgDB/Options>
#include <osgDB/WriteFile>

#include <string>

namespace quvtest {

inline const char* const kExportedMaterial =
    "# osgmaxexp material data\nName\tM\nMap\tDiffuse\t0\t1.0\t0\tUVMAP_EXPLICIT\t0\n";

// Texture coordinates 0..1 over the six vertices of a flat quad.
inline osg::Vec2Array* quadCoordinates()
{
    auto* coordinates = new osg::Vec2Array;
    for (const auto& c : {osg::Vec2(0, 0), osg::Vec2(1, 0), osg::Vec2(1, 1), osg::Vec2(0, 0), osg::Vec2(1, 1),
                          osg::Vec2(0, 1)})
        coordinates->push_back(c);
    return coordinates;
}

// A 2 x 2 texture of one colour, sampled nearest.
inline osg::Texture2D* flatTexture(const osg::Vec4ub& colour)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<osg::Vec4ub*>(image->data())[i] = colour;
    auto* texture = new osg::Texture2D(image.get());
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    return texture;
}

// Writes the model (images included) to the file; whether it was written.
inline bool writeExportedModel(const std::string& file)
{
    osg::ref_ptr<osg::MatrixTransform> root = new osg::MatrixTransform(osg::Matrix::rotate(osg::PI_2, osg::X_AXIS));
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addDescription(kExportedMaterial);
    root->addChild(group.get());
    osg::ref_ptr<osg::Texture2D> red = flatTexture(osg::Vec4ub(255, 0, 0, 255));
    for (float x0 : {-3.0f, 0.0f})
    {
        osg::Geode* half =
            flatQuad(x0, kEyeHeight - 3.0f, x0 + 3.0f, kEyeHeight + 3.0f, -5.0f, osg::Vec4(1, 1, 1, 1));
        osg::Geometry* geometry = half->getDrawable(0)->asGeometry();
        geometry->setTexCoordArray(0, quadCoordinates());
        osg::StateSet* stateSet = geometry->getOrCreateStateSet();
        stateSet->setName("M");
        stateSet->setTextureAttributeAndModes(0, red.get());
        group->addChild(half);
    }
    osg::ref_ptr<osgDB::Options> options = new osgDB::Options("WriteImageHint=IncludeData");
    return osgDB::writeNodeFile(*root, file, options.get());
}

} // namespace quvtest
