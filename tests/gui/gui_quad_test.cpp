// The screen quad's geometry for each display mode with the texture found
// above it, and its round trips through the native text and binary files.

#include "effects/textures/TextureFunctions.h"
#include "gui/Quad.h"
#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using quvshape::Quad;
// x0, y0, x1, y1, u0, v0, u1, v1 of one piece.
using Cell = std::array<float, 8>;

// The pieces of the quad: each four vertices counter-clockwise from the lower left.
std::vector<Cell> cellsOf(const Quad& quad)
{
    const auto& v = *dynamic_cast<const osg::Vec3Array*>(quad.getVertexArray());
    const auto& t = *dynamic_cast<const osg::Vec2Array*>(quad.getTexCoordArray(0));
    std::vector<Cell> cells;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
    {
        EXPECT_EQ(v[i].y(), v[i + 1].y());
        EXPECT_EQ(v[i + 1].x(), v[i + 2].x());
        EXPECT_EQ(v[i + 2].y(), v[i + 3].y());
        EXPECT_EQ(v[i].x(), v[i + 3].x());
        cells.push_back({v[i].x(), v[i].y(), v[i + 2].x(), v[i + 2].y(), t[i].x(), t[i].y(), t[i + 2].x(),
                         t[i + 2].y()});
    }
    return cells;
}

osg::Texture2D* textureOf(int width, int height, float borderLow, float borderHigh)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    auto* texture = new osg::Texture2D(image.get());
    const float border[4] = {borderLow, borderLow, borderHigh, borderHigh};
    setTextureBorderRect(texture, border);
    return texture;
}

// A quad in a geode under a group whose state set holds the texture (none for width 0).
struct TexturedQuad
{
    TexturedQuad(int width, int height, float borderLow = 0.5f, float borderHigh = 0.5f)
    {
        group->addChild(geode.get());
        geode->addDrawable(quad.get());
        if (width > 0)
            group->getOrCreateStateSet()->setTextureAttribute(0, textureOf(width, height, borderLow, borderHigh));
    }
    osg::ref_ptr<osg::Group> group = new osg::Group;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<Quad> quad = new Quad;
};

void expectCells(const std::vector<Cell>& expected, const std::vector<Cell>& actual, const std::string& name)
{
    ASSERT_EQ(expected.size(), actual.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_NEAR(expected[i][k], actual[i][k], 1e-5f) << name << " cell " << i << " value " << k;
}

TEST(ScreenQuad, ANewQuadIsAUnitSquareOnTheOriginWithFullTextureCoordinates)
{
    osg::ref_ptr<Quad> quad = new Quad;
    EXPECT_EQ(1, quad->getDisplayMode());
    expectCells({{-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1}}, cellsOf(*quad), "new");
    ASSERT_EQ(1u, quad->getNumPrimitiveSets());
    const auto* draw = dynamic_cast<const osg::DrawArrays*>(quad->getPrimitiveSet(0));
    ASSERT_NE(nullptr, draw);
    EXPECT_EQ(static_cast<GLenum>(GL_QUADS), draw->getMode());
    EXPECT_EQ(4, draw->getCount());
    const auto* normals = dynamic_cast<const osg::Vec3Array*>(quad->getNormalArray());
    ASSERT_NE(nullptr, normals);
    EXPECT_EQ(4u, normals->size());
    EXPECT_EQ(osg::Vec3(0, 0, 1), normals->back());
}

TEST(ScreenQuad, EachDisplayModeLaysOutItsPieces)
{
    struct Case
    {
        std::string name;
        int mode;
        int width, height; // of the texture; 0: none
        float borderLow, borderHigh;
        quv::Rect rect;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"stretch", 0, 200, 100, 0.5f, 0.5f, {-2, -0.5f, 2, 0.5f}, {{-2, -0.5f, 2, 0.5f, 0, 0, 1, 1}}},
        {"fit, wide rect", 0x2, 200, 100, 0.5f, 0.5f, {-2, -0.5f, 2, 0.5f}, {{-1, -0.5f, 1, 0.5f, 0, 0, 1, 1}}},
        {"fit, tall rect", 0x2, 200, 100, 0.5f, 0.5f, {0, 0, 2, 4}, {{0, 1.5f, 2, 2.5f, 0, 0, 1, 1}}},
        {"fill", 0x100, 200, 100, 0.5f, 0.5f, {-2, -0.5f, 2, 0.5f}, {{-2, -0.5f, 2, 0.5f, 0, 0.25f, 1, 0.75f}}},
        {"fill, tall rect", 0x100, 100, 100, 0.5f, 0.5f, {0, 0, 1, 2}, {{0, 0, 1, 2, 0.25f, 0, 0.75f, 1}}},
        {"texture size, shrunk", 0x4, 200, 100, 0.5f, 0.5f, {-2, -0.5f, 2, 0.5f}, {{-1, -0.5f, 1, 0.5f, 0, 0, 1, 1}}},
        {"texture size, never enlarged", 0x4, 20, 10, 0.5f, 0.5f, {0, 0, 100, 100}, {{40, 45, 60, 55, 0, 0, 1, 1}}},
        {"tile", 0x8, 64, 64, 0.5f, 0.5f, {0, 0, 128, 32}, {{0, 0, 128, 32, 0, 0, 2, 0.5f}}},
        {"nine slices, shrunk by 20 / 32", 0x20, 64, 64, 0.25f, 0.75f, {0, 0, 20, 20},
         {{0, 0, 10, 10, 0, 0, 0.25f, 0.25f}, {10, 0, 10, 10, 0.25f, 0, 0.75f, 0.25f},
          {10, 0, 20, 10, 0.75f, 0, 1, 0.25f}, {0, 10, 10, 10, 0, 0.25f, 0.25f, 0.75f},
          {10, 10, 10, 10, 0.25f, 0.25f, 0.75f, 0.75f}, {10, 10, 20, 10, 0.75f, 0.25f, 1, 0.75f},
          {0, 10, 10, 20, 0, 0.75f, 0.25f, 1}, {10, 10, 10, 20, 0.25f, 0.75f, 0.75f, 1},
          {10, 10, 20, 20, 0.75f, 0.75f, 1, 1}}},
        {"nine slices grown to fill", 0x10, 64, 64, 0.25f, 0.75f, {0, 0, 64, 128},
         {{0, 0, 32, 32, 0, 0, 0.25f, 0.25f}, {32, 0, 32, 32, 0.25f, 0, 0.75f, 0.25f},
          {32, 0, 64, 32, 0.75f, 0, 1, 0.25f}, {0, 32, 32, 96, 0, 0.25f, 0.25f, 0.75f},
          {32, 32, 32, 96, 0.25f, 0.25f, 0.75f, 0.75f}, {32, 32, 64, 96, 0.75f, 0.25f, 1, 0.75f},
          {0, 96, 32, 128, 0, 0.75f, 0.25f, 1}, {32, 96, 32, 128, 0.25f, 0.75f, 0.75f, 1},
          {32, 96, 64, 128, 0.75f, 0.75f, 1, 1}}},
        {"three slices side by side, caps scaled to the height", 0x40, 64, 64, 0.25f, 0.75f, {0, 0, 200, 32},
         {{0, 0, 8, 32, 0, 0, 0.25f, 1}, {8, 0, 192, 32, 0.25f, 0, 0.75f, 1}, {192, 0, 200, 32, 0.75f, 0, 1, 1}}},
        {"three slices stacked, at texel size", 0x80, 64, 64, 0.25f, 0.75f, {0, 0, 64, 200},
         {{0, 0, 64, 16, 0, 0, 1, 0.25f}, {0, 16, 64, 184, 0, 0.25f, 1, 0.75f}, {0, 184, 64, 200, 0, 0.75f, 1, 1}}},
        {"the value 1 ignores the texture", 0x3, 200, 100, 0.5f, 0.5f, {-2, -0.5f, 2, 0.5f},
         {{-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1}}},
        {"no texture above: 1 x 1", 0x2, 0, 0, 0.5f, 0.5f, {-2, -0.5f, 2, 0.5f},
         {{-0.5f, -0.5f, 0.5f, 0.5f, 0, 0, 1, 1}}},
    };
    for (const Case& c : cases)
    {
        TexturedQuad t(c.width, c.height, c.borderLow, c.borderHigh);
        t.quad->setRect(c.rect);
        t.quad->setDisplayMode(c.mode);
        t.quad->updateTextureInfo();
        expectCells(c.cells, cellsOf(*t.quad), c.name);
        const auto* draw = dynamic_cast<const osg::DrawArrays*>(t.quad->getPrimitiveSet(0));
        ASSERT_NE(nullptr, draw);
        EXPECT_EQ(static_cast<int>(c.cells.size() * 4), draw->getCount()) << c.name;
    }
}

TEST(ScreenQuad, TheTextureIsProbedOnlyWhenTheModeStartsToNeedIt)
{
    TexturedQuad t(200, 100);
    t.quad->setRect({-2, -0.5f, 2, 0.5f});
    t.quad->setDisplayMode(0x3);
    EXPECT_EQ(1, t.quad->getTextureWidth()) << "mode with the value 1";
    t.quad->setDisplayMode(0x2);
    EXPECT_EQ(200, t.quad->getTextureWidth());
    EXPECT_EQ(100, t.quad->getTextureHeight());

    // A new image is taken only when asked.
    auto* texture = dynamic_cast<osg::Texture2D*>(
        t.group->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    texture->getImage()->allocateImage(100, 100, 1, GL_RGB, GL_UNSIGNED_BYTE);
    t.quad->setDisplayMode(0x100);
    EXPECT_EQ(200, t.quad->getTextureWidth());
    t.quad->updateTextureInfo();
    EXPECT_EQ(100, t.quad->getTextureWidth());
    expectCells({{-2, -0.5f, 2, 0.5f, 0, 0.375f, 1, 0.625f}}, cellsOf(*t.quad), "fill of a square texture");

    // The drawable's own state set comes before its ancestors'.
    t.quad->getOrCreateStateSet()->setTextureAttribute(0, textureOf(32, 16, 0.5f, 0.5f));
    t.quad->updateTextureInfo();
    EXPECT_EQ(32, t.quad->getTextureWidth());
}

TEST(ScreenQuad, TheSameRectOrModeAgainLeavesTheGeometryAlone)
{
    osg::ref_ptr<Quad> quad = new Quad;
    quad->setRect({0, 0, 2, 1});
    const auto* vertices = quad->getVertexArray();
    const unsigned built = vertices->getModifiedCount();
    quad->setRect({0, 0, 2, 1});
    quad->setDisplayMode(1);
    EXPECT_EQ(built, vertices->getModifiedCount());
    quad->setRect({0, 0, 2, 2});
    EXPECT_LT(built, vertices->getModifiedCount());
}

TEST(ScreenQuad, ACopyRebuildsItsOwnArraysAndUnitsKeepSharingCoordinates)
{
    osg::ref_ptr<Quad> quad = new Quad;
    quad->setTexCoordArray(1, quad->getTexCoordArray(0));
    quad->setRect({0, 0, 4, 2});
    osg::ref_ptr<Quad> copy = dynamic_cast<Quad*>(quad->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy->getTexCoordArray(0), copy->getTexCoordArray(1));
    copy->setDisplayMode(0x21);
    EXPECT_EQ(36u, copy->getVertexArray()->getNumElements());
    EXPECT_EQ(36u, copy->getTexCoordArray(1)->getNumElements());
    expectCells({{0, 0, 4, 2, 0, 0, 1, 1}}, cellsOf(*quad), "the source is unchanged");
}

// Reads back the quad under the geode written to the file.
osg::ref_ptr<Quad> roundTrip(Quad* quad, const std::string& path)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(quad);
    EXPECT_TRUE(osgDB::writeNodeFile(*geode, path)) << path;
    osg::ref_ptr<osg::Node> read = osgDB::readRefNodeFile(path);
    osg::Geode* readGeode = read.valid() ? read->asGeode() : nullptr;
    if (!readGeode || readGeode->getNumDrawables() != 1)
        return nullptr;
    return dynamic_cast<Quad*>(readGeode->getDrawable(0));
}

TEST(ScreenQuad, FilesKeepTheModeAndRectAndTheTextFormWritesNoDefaults)
{
    quvtest::TempDir folder;
    for (const std::string extension : {"osgt", "osgb"})
    {
        osg::ref_ptr<Quad> quad = new Quad;
        quad->setDisplayMode(0x21);
        quad->setRect({1.5f, -2, 30, 40.25f});
        osg::ref_ptr<Quad> read = roundTrip(quad.get(), folder.file("quad." + extension));
        ASSERT_TRUE(read.valid()) << extension;
        EXPECT_EQ(0x21, read->getDisplayMode()) << extension;
        EXPECT_EQ((quv::Rect{1.5f, -2, 30, 40.25f}), read->getRect()) << extension;
        expectCells(cellsOf(*quad), cellsOf(*read), extension);

        osg::ref_ptr<Quad> plain = roundTrip(new Quad, folder.file("plain." + extension));
        ASSERT_TRUE(plain.valid()) << extension;
        EXPECT_EQ(1, plain->getDisplayMode());
        EXPECT_EQ(quv::Rect(), plain->getRect());
    }
    const std::string text = quvtest::readFile(folder.file("quad.osgt"));
    EXPECT_NE(std::string::npos, text.find("quvshape::Quad")) << text;
    EXPECT_NE(std::string::npos, text.find("DisplayMode 33")) << text;
    EXPECT_NE(std::string::npos, text.find("Rect {")) << text;
    const std::string plain = quvtest::readFile(folder.file("plain.osgt"));
    EXPECT_EQ(std::string::npos, plain.find("DisplayMode")) << plain;
    EXPECT_EQ(std::string::npos, plain.find("Rect")) << plain;
}

} // namespace
