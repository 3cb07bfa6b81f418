// Texture handles without a graphics context: kinds, identity, sampling
// state, sizes, render-texture formats, modes, hints, automatic scaling,
// removal from state sets and copies.

#include "effects/textures/QuvTexture.h"
#include "effects/textures/QuvTextureData.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Image>
#include <osg/StateSet>
#include <osg/TexMat>
#include <osg/Texture1D>
#include <osg/Texture2D>
#include <osg/Texture2DArray>
#include <osg/Texture2DMultisample>
#include <osg/Texture3D>
#include <osg/TextureCubeMap>
#include <osg/TextureBuffer>
#include <osg/TextureRectangle>

#include <string>
#include <typeinfo>

namespace {

osg::ref_ptr<QuvTexture> make(int kind) { return new QuvTexture(kind); }

osg::Image* rgbImage(int width, int height)
{
    auto* image = new osg::Image;
    image->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    return image;
}

TEST(QuvTexture, EachKindWrapsItsTextureClassClampedAndStatic)
{
    struct Case
    {
        int kind;
        int expectedKind;
        const std::type_info& type;
        unsigned images;
    };
    const Case cases[] = {
        {0, 0, typeid(osg::Texture1D), 1},
        {1, 1, typeid(osg::Texture2D), 1},
        {2, 2, typeid(osg::Texture3D), 1},
        {3, 3, typeid(osg::TextureCubeMap), 6},
        {4, 4, typeid(osg::TextureRectangle), 1},
        {5, 5, typeid(osg::Texture2DMultisample), 0},
        {6, 6, typeid(osg::Texture2DArray), 0}, // one layer, no image yet
        {9, 1, typeid(osg::Texture2D), 1},
        {-1, 1, typeid(osg::Texture2D), 1},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<QuvTexture> texture = make(c.kind);
        osg::Texture* object = texture->GetTexture();
        EXPECT_EQ(c.expectedKind, texture->GetType()) << "kind " << c.kind;
        EXPECT_EQ(c.type, typeid(*object)) << "kind " << c.kind;
        EXPECT_EQ(c.images, object->getNumImages()) << "kind " << c.kind;
        for (auto axis : {osg::Texture::WRAP_S, osg::Texture::WRAP_T, osg::Texture::WRAP_R})
            EXPECT_EQ(osg::Texture::CLAMP_TO_EDGE, object->getWrap(axis)) << "kind " << c.kind;
        EXPECT_EQ(osg::Object::STATIC, object->getDataVariance());
        EXPECT_EQ(15, texture->GetObjectType());
        EXPECT_FALSE(texture->hasAlpha());
    }
}

TEST(QuvTexture, TheIdMarkFollowsTheTextureObjectAndLeavesOnRemove)
{
    osg::ref_ptr<QuvTexture> texture = make(1);
    texture->SetID(4);
    texture->SetID(9); // only the first id counts
    auto* mark = dynamic_cast<QuvTextureData*>(texture->GetTexture()->getUserData());
    ASSERT_NE(nullptr, mark);
    EXPECT_EQ(4, mark->id);

    osg::ref_ptr<osg::Texture> old = texture->GetTexture();
    osg::ref_ptr<osg::Image> translucent = new osg::Image;
    translucent->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    translucent->data()[3] = 10;
    texture->SetTexture(new osg::TextureCubeMap);
    EXPECT_EQ(3, texture->GetType());
    EXPECT_EQ(nullptr, old->getUserData());
    EXPECT_EQ(mark, texture->GetTexture()->getUserData());

    texture->SetTexture(new osg::Texture2D(translucent.get()));
    EXPECT_TRUE(texture->hasAlpha());
    EXPECT_EQ(mark, texture->GetTexture()->getUserData());

    texture->Remove();
    EXPECT_EQ(-1, texture->GetID());
    EXPECT_EQ(nullptr, texture->GetTexture()->getUserData());
}

TEST(QuvTexture, AForeignTextureClassLeavesKindObjectAndMarkAsTheyWere)
{
    osg::ref_ptr<QuvTexture> texture = make(0);
    texture->SetID(2);
    osg::Texture* before = texture->GetTexture();
    // A texture object of none of the seven classes.
    osg::ref_ptr<osg::TextureBuffer> foreign = new osg::TextureBuffer;
    texture->SetTexture(foreign.get());
    EXPECT_EQ(before, texture->GetTexture());
    EXPECT_EQ(0, texture->GetType());
    EXPECT_EQ(nullptr, foreign->getUserData());
    EXPECT_NE(nullptr, before->getUserData());
}

TEST(QuvTexture, SizeByKindAndInheritedSize)
{
    struct Case
    {
        int kind;
        int width, height, depth;
        bool inherit;
        int expected[3];
    };
    const Case cases[] = {
        {1, 256, 256, 0, true, {256, 256, 1}}, // a 2D texture has no depth, yet 0 means inherit
        {1, 256, 256, 1, false, {256, 256, 1}},
        {1, 0, 64, 1, true, {0, 64, 1}},
        {1, -5, 64, 1, false, {-5, 64, 1}},
        {0, 32, 7, 7, false, {32, 1, 1}},
        {2, 8, 4, 2, false, {8, 4, 2}},
        {6, 8, 4, 3, false, {8, 4, 3}},
        {3, 16, 16, 5, false, {16, 16, 1}},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<QuvTexture> texture = make(c.kind);
        texture->SetSize(c.width, c.height, c.depth);
        EXPECT_EQ(c.inherit, texture->GetInheritSize()) << c.kind << ": " << c.width << "x" << c.height << "x" << c.depth;
        EXPECT_EQ(c.inherit, texture->ResetSize());
        int size[3] = {-9, -9, -9};
        texture->GetSize(size);
        EXPECT_EQ(c.expected[0], size[0]) << "kind " << c.kind;
        EXPECT_EQ(c.expected[1], size[1]) << "kind " << c.kind;
        EXPECT_EQ(c.expected[2], size[2]) << "kind " << c.kind;
    }

    // With an image the image's size answers.
    osg::ref_ptr<QuvTexture> texture = make(1);
    texture->SetSize(256, 256, 1);
    ASSERT_TRUE(texture->SetImage(rgbImage(4, 2), 0));
    int size[3];
    texture->GetSize(size);
    EXPECT_EQ(4, size[0]);
    EXPECT_EQ(2, size[1]);
    EXPECT_EQ(1, size[2]);
}

TEST(QuvTexture, RenderTextureFormats)
{
    struct Case
    {
        int code;
        GLint internalFormat;
        GLenum sourceFormat;
        GLenum sourceType;
    };
    const Case valid[] = {
        {0, GL_RGB, 0, 0},
        {1, GL_RGBA, 0, 0},
        {2, 0x881B, GL_RGB, GL_FLOAT},
        {5, 0x8814, GL_RGBA, GL_FLOAT},
        {6, GL_DEPTH_COMPONENT, 0, 0},
        {8, 0x81A6, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE},
        {9, 0x81A7, GL_DEPTH_COMPONENT, GL_FLOAT},
        {15, 0x88F0, 0x84F9, 0x84FA},
    };
    for (const Case& c : valid)
    {
        osg::ref_ptr<QuvTexture> texture = make(1);
        quvtest::NotifyCapture log(osg::WARN);
        texture->SetFormat(c.code);
        osg::Texture* object = texture->GetTexture();
        EXPECT_EQ(osg::Texture::USE_USER_DEFINED_FORMAT, object->getInternalFormatMode()) << "code " << c.code;
        EXPECT_EQ(c.internalFormat, object->getInternalFormat()) << "code " << c.code;
        EXPECT_EQ(c.sourceFormat, object->getSourceFormat()) << "code " << c.code;
        EXPECT_EQ(c.sourceType, object->getSourceType()) << "code " << c.code;
        EXPECT_EQ(c.code, texture->GetFormat());
        EXPECT_TRUE(log.lines().empty()) << "code " << c.code;
    }

    // A refused code changes nothing, not even the format mode.
    for (int code : {10, 12, 14, 16, 99})
    {
        osg::ref_ptr<QuvTexture> texture = make(1);
        quvtest::NotifyCapture log(osg::WARN);
        texture->SetFormat(code);
        EXPECT_EQ(std::vector<std::string>{"** ERROR: Invalid pixel format for render texture (" +
                                           std::to_string(code) + ")"},
                  log.lines());
        EXPECT_EQ(osg::Texture::USE_IMAGE_DATA_FORMAT, texture->GetTexture()->getInternalFormatMode());
    }

    osg::ref_ptr<QuvTexture> withImage = make(1);
    withImage->SetImage(rgbImage(2, 2), 0);
    quvtest::NotifyCapture log(osg::WARN);
    withImage->SetFormat(1);
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Can't set pixel format on textures with image data"}, log.lines());
    EXPECT_EQ(0, withImage->GetFormat());
    EXPECT_EQ(3u, withImage->GetPixelSize());
}

TEST(QuvTexture, FormatCodesBothWays)
{
    int internalFormat = 0, pixelFormat = 0, bytes = 0;
    ASSERT_TRUE(QuvTexture::imageFormatFromCode(13, internalFormat, pixelFormat, bytes));
    EXPECT_EQ(GL_RGB, internalFormat);
    EXPECT_EQ(GL_BGR, pixelFormat);
    EXPECT_EQ(3, bytes);
    for (int code : {2, 3, 4, 5, 6, 7, 8, 9, 15, 16, -1})
        EXPECT_FALSE(QuvTexture::imageFormatFromCode(code, internalFormat, pixelFormat, bytes)) << code;
    for (int code : {0, 1, 10, 11, 12, 13, 14})
    {
        ASSERT_TRUE(QuvTexture::imageFormatFromCode(code, internalFormat, pixelFormat, bytes)) << code;
        osg::ref_ptr<osg::Image> image = new osg::Image;
        image->allocateImage(1, 1, 1, static_cast<GLenum>(pixelFormat), GL_UNSIGNED_BYTE);
        osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
        EXPECT_EQ(code, QuvTexture::formatFromInternalFormat(texture.get()));
        EXPECT_EQ(static_cast<unsigned>(osg::Image::computeNumComponents(pixelFormat)),
                  QuvTexture::componentCount(texture.get()));
    }
    osg::ref_ptr<osg::Texture2D> other = new osg::Texture2D;
    other->setInternalFormat(GL_R8);
    EXPECT_EQ(-1, QuvTexture::formatFromInternalFormat(other.get()));
    EXPECT_EQ(-1, QuvTexture::formatFromInternalFormat(nullptr));
    for (auto [face, expected] : {std::pair{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 5}, {-1, -1}})
        EXPECT_EQ(expected, QuvTexture::toCubeFace(face));
}

TEST(QuvTexture, SamplingStateAndModes)
{
    osg::ref_ptr<QuvTexture> texture = make(1);
    texture->SetFilter(0, GL_NEAREST_MIPMAP_LINEAR);
    texture->SetFilter(1, GL_NEAREST);
    EXPECT_EQ(GL_NEAREST_MIPMAP_LINEAR, texture->GetFilter(0));
    EXPECT_EQ(GL_NEAREST, texture->GetFilter(1));
    texture->SetWrap(1, GL_REPEAT);
    EXPECT_EQ(GL_REPEAT, texture->GetWrap(1));
    EXPECT_EQ(GL_CLAMP_TO_EDGE, texture->GetWrap(2));
    texture->SetAnisotropy(0.25f);
    EXPECT_EQ(1.0f, texture->GetAnisotropy());
    texture->SetAnisotropy(8.0f);
    EXPECT_EQ(8.0f, texture->GetAnisotropy());
    texture->SetBorderColor(0.1f, 0.2f, 0.3f, 0.4f);
    float color[4];
    texture->GetBorderColor(color);
    EXPECT_FLOAT_EQ(0.3f, color[2]);
    texture->SetCompression(2);
    EXPECT_EQ(2, texture->GetCompression());

    for (int mode : {-21, -22, -24})
    {
        texture->SetMode(mode, 1);
        EXPECT_EQ(1, texture->GetMode(mode)) << mode;
        texture->SetMode(mode, 0);
        EXPECT_EQ(0, texture->GetMode(mode)) << mode;
    }
    quvtest::NotifyCapture log(osg::WARN);
    texture->SetMode(-23, 1);
    EXPECT_EQ(0, texture->GetMode(-23));
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Unknown texture mode: -23"}, log.lines());
}

TEST(QuvTexture, HintsInTheirOrder)
{
    osg::ref_ptr<QuvTexture> texture = make(1);
    osg::ref_ptr<osg::Image> image = rgbImage(2, 2);
    texture->SetImage(image.get(), 0);
    const unsigned modified = image->getModifiedCount();
    texture->Hint(0x4 | 0x8 | 0x10 | 0x20 | 0x100);
    osg::Texture* object = texture->GetTexture();
    EXPECT_EQ(osg::Texture::USE_ARB_COMPRESSION, object->getInternalFormatMode());
    EXPECT_TRUE(object->getUnRefImageDataAfterApply());
    EXPECT_FALSE(object->getResizeNonPowerOfTwoHint());
    EXPECT_EQ(modified + 1, image->getModifiedCount());

    // Compression is only chosen over the image's own format.
    texture->SetCompression(1);
    texture->Hint(0x4);
    EXPECT_EQ(1, texture->GetCompression());
}

TEST(QuvTexture, AutoScaleHoldsAMatrixForRectanglesOrAGivenMatrix)
{
    osg::ref_ptr<osg::StateSet> stateSet = new osg::StateSet;
    osg::ref_ptr<QuvTexture> flat = make(1);
    stateSet->setTextureAttribute(0, new osg::TexMat);
    flat->SetAutoScale(true, nullptr);
    EXPECT_TRUE(flat->GetAutoScale());
    EXPECT_EQ(nullptr, flat->GetTexMat());
    flat->Apply(stateSet.get(), 0, true);
    EXPECT_EQ(nullptr, stateSet->getTextureAttribute(0, osg::StateAttribute::TEXMAT));

    const float matrix[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    flat->SetAutoScale(true, matrix);
    ASSERT_NE(nullptr, flat->GetTexMat());
    EXPECT_EQ(osg::Matrixf(matrix), osg::Matrixf(flat->GetTexMat()->getMatrix()));
    flat->Apply(stateSet.get(), 2, true);
    EXPECT_EQ(flat->GetTexMat(), stateSet->getTextureAttribute(2, osg::StateAttribute::TEXMAT));
    flat->Apply(stateSet.get(), 2, false);
    EXPECT_EQ(nullptr, stateSet->getTextureAttribute(2, osg::StateAttribute::TEXMAT));

    osg::ref_ptr<QuvTexture> rectangle = make(4);
    rectangle->SetAutoScale(true, nullptr);
    ASSERT_NE(nullptr, rectangle->GetTexMat());
    EXPECT_TRUE(rectangle->GetTexMat()->getScaleByTextureRectangleSize());
    rectangle->SetAutoScale(false, nullptr);
    EXPECT_EQ(nullptr, rectangle->GetTexMat());

    // Switching the object to a rectangle re-evaluates the matrix.
    flat->SetAutoScale(true, nullptr);
    flat->SetTexture(new osg::TextureRectangle);
    EXPECT_NE(nullptr, flat->GetTexMat());
}

TEST(QuvTexture, BorderRectIsAUserValueAndOnlyAChangeDirtiesQuads)
{
    osg::ref_ptr<QuvTexture> texture = make(1);
    float rect[4];
    texture->GetBorderRect(rect);
    EXPECT_EQ(0.5f, rect[0]);
    texture->SetBorderRect(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(nullptr, texture->GetTexture()->getUserDataContainer());
    texture->SetBorderRect(0.1f, 0.2f, 0.3f, 0.4f);
    osg::Vec4f stored;
    ASSERT_TRUE(texture->GetTexture()->getUserValue("quv_texture_border_rect", stored));
    EXPECT_EQ(osg::Vec4f(0.1f, 0.2f, 0.3f, 0.4f), stored);
    texture->GetBorderRect(rect);
    EXPECT_EQ(0.4f, rect[3]);
}

TEST(QuvTexture, UnapplyTakesTheTextureOffOneUnitOrAll)
{
    osg::ref_ptr<QuvTexture> texture = make(1);
    osg::ref_ptr<osg::StateSet> first = new osg::StateSet;
    osg::ref_ptr<osg::StateSet> second = new osg::StateSet;
    osg::ref_ptr<osg::Texture2D> other = new osg::Texture2D;
    for (unsigned unit = 0; unit < 3; ++unit)
        first->setTextureAttributeAndModes(unit, texture->GetTexture());
    second->setTextureAttributeAndModes(1, texture->GetTexture());
    second->setTextureAttributeAndModes(0, other.get());

    texture->Unapply(1);
    EXPECT_EQ(texture->GetTexture(), first->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    EXPECT_EQ(nullptr, first->getTextureAttribute(1, osg::StateAttribute::TEXTURE));
    EXPECT_EQ(nullptr, second->getTextureAttribute(1, osg::StateAttribute::TEXTURE));

    texture->Unapply(-1);
    for (unsigned unit = 0; unit < 3; ++unit)
        EXPECT_EQ(nullptr, first->getTextureAttribute(unit, osg::StateAttribute::TEXTURE)) << unit;
    EXPECT_EQ(other.get(), second->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    EXPECT_EQ(0u, texture->GetTexture()->getNumParents());
}

TEST(QuvTexture, ACopyIsIndependentAndUnmarked)
{
    osg::ref_ptr<QuvTexture> texture = make(4);
    texture->SetID(3);
    texture->SetFilename("tex/a.png");
    texture->SetSize(0, 32, 1);
    texture->SetAutoScale(true, nullptr);
    texture->SetAsyncStatus(2);
    texture->SetImage(rgbImage(4, 4), 0);

    osg::ref_ptr<QuvTexture> copy = texture->Copy();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, copy->referenceCount());
    EXPECT_EQ(-1, copy->GetID());
    EXPECT_EQ(0, copy->GetAsyncStatus());
    EXPECT_EQ(4, copy->GetType());
    EXPECT_EQ("tex/a.png", copy->GetFilename());
    EXPECT_TRUE(copy->GetInheritSize());
    EXPECT_TRUE(copy->GetAutoScale());
    ASSERT_NE(nullptr, copy->GetTexMat());
    EXPECT_NE(texture->GetTexMat(), copy->GetTexMat());
    EXPECT_NE(texture->GetTexture(), copy->GetTexture());
    EXPECT_EQ(nullptr, copy->GetTexture()->getUserData());
    ASSERT_NE(nullptr, copy->GetImage(0));
    EXPECT_NE(texture->GetImage(0), copy->GetImage(0));
}

} // namespace
