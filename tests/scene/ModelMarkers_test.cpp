// The coordinate-frame markers, the wrapper that stands a model upright and
// the file-name helpers of the loader.

#include "render/quvosg/NamedUserData.h"
#include "scene/LoaderUtils.h"
#include "scene/MoveWithEyePointTransform.h"

#include <osg/MatrixTransform>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ModelMarkers, DefaultFrameModesByExtension)
{
    const std::pair<const char*, int> cases[] = {{"a.wrl", 1}, {"A.WRL", 1}, {"dir.x/map.bsp", 1}, {"m.fbx", 1},
                                                 {"m.cfg", 1},  {"m.osg", 2},  {"m.ive", 2},           {"m.osgt", 2},
                                                 {"noext", 2},  {nullptr, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, LoaderUtils::getDefaultFrameMode(c.first)) << (c.first ? c.first : "null");
}

TEST(ModelMarkers, MarkersAnywhereCount)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Group> middle = new osg::Group;
    osg::ref_ptr<osg::Group> deep = new osg::Group;
    root->addChild(middle.get());
    middle->addChild(deep.get());
    EXPECT_FALSE(LoaderUtils::hasCoordFrameMarker(root.get()));
    deep->setName("__QUVANE_YUP_XFORM__");
    EXPECT_TRUE(LoaderUtils::hasCoordFrameMarker(root.get()));
    deep->setName("__QUVANE_NODE__");
    EXPECT_TRUE(LoaderUtils::hasCoordFrameMarker(root.get()));
    deep->setName("other");
    quvosg::addNamedUserDataContainer(deep.get(), "__QUVANE_EXPORT__");
    EXPECT_TRUE(LoaderUtils::hasCoordFrameMarker(root.get()));
    EXPECT_FALSE(LoaderUtils::hasCoordFrameMarker(nullptr));
}

TEST(ModelMarkers, ModeTwoWrapsInTheRotationUnlessMarked)
{
    osg::ref_ptr<osg::Group> model = new osg::Group;
    osg::ref_ptr<osg::Node> wrapped = LoaderUtils::applyCoordinateFrame(model.get(), 2, 1.0f);
    auto* rotation = dynamic_cast<osg::MatrixTransform*>(wrapped.get());
    ASSERT_NE(nullptr, rotation);
    EXPECT_EQ("__QUVANE_NODE__", rotation->getName());
    EXPECT_EQ(osg::Object::STATIC, rotation->getDataVariance());
    ASSERT_EQ(1u, rotation->getNumChildren());
    EXPECT_EQ(model.get(), rotation->getChild(0));
    // A point (x, y, z) goes to (x, z, -y): the model's up becomes y.
    const osg::Vec3d moved = osg::Vec3d(1, 2, 3) * rotation->getMatrix();
    EXPECT_NEAR(1.0, moved.x(), 1e-12);
    EXPECT_NEAR(3.0, moved.y(), 1e-12);
    EXPECT_NEAR(-2.0, moved.z(), 1e-12);

    model->setName("__QUVANE_NODE__");
    EXPECT_EQ(model.get(), LoaderUtils::applyCoordinateFrame(model.get(), 2, 1.0f).get());
    for (int mode : {1, 3})
        EXPECT_EQ(model.get(), LoaderUtils::applyCoordinateFrame(model.get(), mode, 1.0f).get()) << mode;
}

TEST(ModelMarkers, UnitScalesComeAfterTheRotation)
{
    osg::ref_ptr<osg::Group> model = new osg::Group;
    osg::ref_ptr<osg::Node> scaled = LoaderUtils::applyCoordinateFrame(model.get(), 1, 0.5f);
    auto* scale = dynamic_cast<osg::MatrixTransform*>(scaled.get());
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ("", scale->getName());
    EXPECT_TRUE(scale->getMatrix() == osg::Matrixd::scale(0.5, 0.5, 0.5));

    osg::ref_ptr<osg::Node> both = LoaderUtils::applyCoordinateFrame(model.get(), 2, 0.5f);
    auto* rotationAndScale = dynamic_cast<osg::MatrixTransform*>(both.get());
    ASSERT_NE(nullptr, rotationAndScale);
    EXPECT_EQ("__QUVANE_NODE__", rotationAndScale->getName());
    const osg::Vec3d moved = osg::Vec3d(1, 2, 3) * rotationAndScale->getMatrix();
    EXPECT_NEAR(0.5, moved.x(), 1e-12);
    EXPECT_NEAR(1.5, moved.y(), 1e-12);
    EXPECT_NEAR(-1.0, moved.z(), 1e-12);

    const float unreadable = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(model.get(), LoaderUtils::applyCoordinateFrame(model.get(), 1, unreadable).get());
}

TEST(ModelMarkers, FileExtensionsComeInLowerCase)
{
    EXPECT_EQ("osgt", LoaderUtils::getFileExtension("Model.OSGT"));
    EXPECT_EQ("osgt", LoaderUtils::getFileExtension("OSGT"));
    EXPECT_EQ("stl", LoaderUtils::getFileExtension("dir.v2/tri.stl"));
}

TEST(MoveWithEyePoint, OutsideTheCullItStandsAtTheOrigin)
{
    osg::ref_ptr<quv::MoveWithEyePointTransform> transform = new quv::MoveWithEyePointTransform;
    EXPECT_EQ(osg::Transform::ABSOLUTE_RF, transform->getReferenceFrame());
    osg::Matrix matrix = osg::Matrix::translate(5, 5, 5);
    EXPECT_TRUE(transform->computeLocalToWorldMatrix(matrix, nullptr));
    EXPECT_TRUE(matrix.isIdentity());
    matrix = osg::Matrix::translate(5, 5, 5);
    EXPECT_TRUE(transform->computeWorldToLocalMatrix(matrix, nullptr));
    EXPECT_TRUE(matrix.isIdentity());
    osg::ref_ptr<osg::Object> copy = transform->cloneType();
    auto* clone = dynamic_cast<quv::MoveWithEyePointTransform*>(copy.get());
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(osg::Transform::ABSOLUTE_RF, clone->getReferenceFrame());
    EXPECT_STREQ("quv", transform->libraryName());
    EXPECT_STREQ("MoveWithEyePointTransform", transform->className());
}

TEST(MoveWithEyePoint, InTheCullItIsTheViewRotationWithoutTranslation)
{
    osg::ref_ptr<quv::MoveWithEyePointTransform> transform = new quv::MoveWithEyePointTransform;
    osg::ref_ptr<osgUtil::CullVisitor> cull = new osgUtil::CullVisitor;
    osg::ref_ptr<osgUtil::RenderStage> stage = new osgUtil::RenderStage;
    const osg::Matrixd view = osg::Matrixd::lookAt(osg::Vec3d(10, 20, 30), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    stage->setInitialViewMatrix(new osg::RefMatrix(view));
    cull->setRenderStage(stage.get());
    osg::Matrix matrix = osg::Matrix::translate(5, 5, 5);
    EXPECT_TRUE(transform->computeLocalToWorldMatrix(matrix, cull.get()));
    osg::Matrixd expected = view;
    expected.setTrans(0, 0, 0);
    EXPECT_TRUE(matrix == expected);
}

} // namespace
