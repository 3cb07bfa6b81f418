// Utilities that talk to GL directly: texture matrices, the environment
// texture matrix and the compiler's uploads.

#include "GLTestSupport.h"

#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/IncrementalGLCompiler.h"
#include "render/quvosg/WorldEnvironmentTexMat.h"

#include <osg/Image>
#include <osg/Texture2D>

#include <gtest/gtest.h>

namespace {

osg::Matrixd currentTextureMatrix()
{
    GLdouble values[16];
    glGetDoublev(GL_TEXTURE_MATRIX, values);
    return osg::Matrixd(values);
}

using GLUtilitiesTest = quvtest::GLContextFixture;

TEST_F(GLUtilitiesTest, ResetTextureMatricesClearsEveryUnitAndRestoresTheActiveOne)
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    ASSERT_GE(units, 2);
    const osg::Matrixd scale = osg::Matrixd::scale(2, 3, 4);
    glMatrixMode(GL_TEXTURE);
    for (GLint unit = 0; unit < units; ++unit)
    {
        state->setActiveTextureUnit(unit);
        glLoadMatrixd(scale.ptr());
    }
    state->setActiveTextureUnit(1);
    glMatrixMode(GL_PROJECTION);

    quvosg::resetTextureMatrices(*state);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(state->getActiveTextureUnit(), 1u);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    for (GLint unit = 0; unit < units; ++unit)
    {
        state->setActiveTextureUnit(unit);
        EXPECT_TRUE(currentTextureMatrix().isIdentity()) << "unit " << unit;
    }
}

TEST_F(GLUtilitiesTest, EnvironmentTextureMatrixTurnsEyeDirectionsBackIntoWorldOnes)
{
    const osg::Matrixd view = osg::Matrixd::rotate(0.7, osg::Vec3(0, 1, 0)) * osg::Matrixd::translate(1, 2, 3);
    osg::ref_ptr<osg::RefMatrix> initial = new osg::RefMatrix(view);
    state->setInitialViewMatrix(initial.get());
    osg::ref_ptr<quvosg::WorldEnvironmentTexMat> texMat = new quvosg::WorldEnvironmentTexMat(osg::Vec3f(1, -1, -1));
    texMat->apply(*state);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    glMatrixMode(GL_TEXTURE);
    const osg::Matrixd loaded = currentTextureMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    const osg::Matrixd expected =
        osg::Matrixd::rotate(view.getRotate().inverse()) * osg::Matrixd::scale(1, -1, -1);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(loaded(row, column), expected(row, column), 1e-6);
    // A world direction seen in eye space comes back as itself, scaled.
    const osg::Vec3d world(0.3, 0.4, 0.866);
    const osg::Vec3d eye = osg::Matrixd::transform3x3(world, view);
    const osg::Vec3d back = osg::Matrixd::transform3x3(eye, loaded);
    EXPECT_NEAR(back.x(), world.x(), 1e-6);
    EXPECT_NEAR(back.y(), -world.y(), 1e-6);
    EXPECT_NEAR(back.z(), -world.z(), 1e-6);
    osg::ref_ptr<quvosg::WorldEnvironmentTexMat> plain = new quvosg::WorldEnvironmentTexMat;
    EXPECT_EQ(plain->scale, osg::Vec3f(1, 1, 1));
}

TEST_F(GLUtilitiesTest, CompilerUploadsATextureForTheContext)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(256, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    osg::ref_ptr<osg::Geode> model = new osg::Geode;
    model->getOrCreateStateSet()->setTextureAttribute(0, texture.get());

    quvosg::GLCompileSet set;
    quvosg::collectGLObjects(set, model.get());
    ASSERT_EQ(set.textures.size(), 1u);
    quvosg::IncrementalGLCompiler compiler;
    compiler.renderInfo.setState(state.get());
    compiler.start();
    EXPECT_TRUE(compiler.compile(set));
    osg::Texture::TextureObject* object = texture->getTextureObject(contextID);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->id(), 0u);
    EXPECT_EQ(object->_profile._width, 256);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace
