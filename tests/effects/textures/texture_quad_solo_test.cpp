// Texture quads through the facade: sizes, screen space, alignment, the
// rectangle's size as scale mode 64, the layout box, copies and clones.

#include "effects/textures/QuvTextureQuad.h"
#include "gui/QuvGUINode.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using quvtest::context;
using quvtest::engine;
using Rect = std::array<float, 4>;

QuvTextureQuad& quadOf(int id) { return *dynamic_cast<QuvTextureQuad*>(context().nodes.get(id)); }

Rect rectOf(int id)
{
    const quv::Rect& rect = quadOf(id).getQuad()->getRect();
    return {rect.left, rect.bottom, rect.right, rect.top};
}

Rect cornersOf(const quvshape::Quad& quad)
{
    auto* vertices = dynamic_cast<const osg::Vec3Array*>(quad.getVertexArray());
    return {(*vertices)[0].x(), (*vertices)[0].y(), (*vertices)[2].x(), (*vertices)[2].y()};
}

class TextureQuads : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (int id : _added)
            engine().Node_Remove(id, false);
    }

    int add(float width, float height, int parent = -1)
    {
        const int id = engine().AddTextureQuad(0, parent, width, height);
        _added.push_back(id);
        return id;
    }

    int keep(int id)
    {
        _added.push_back(id);
        return id;
    }

    std::vector<int> _added;
};

TEST_F(TextureQuads, AQuadIsAWhiteUnlitGeodeOfOneQuadDrawable)
{
    const int id = add(2, 1);
    ASSERT_GE(id, 0);
    EXPECT_EQ(0, engine().Node_GetType(id));
    EXPECT_STREQ("TexQuad", quadOf(id).GetObjectName());
    osg::Geode* geode = quadOf(id).getModel()->asGeode();
    ASSERT_NE(nullptr, geode);
    EXPECT_EQ("geode", geode->getName());
    ASSERT_EQ(1u, geode->getNumDrawables());
    EXPECT_EQ(quadOf(id).getQuad(), geode->getDrawable(0));
    EXPECT_EQ("drawable", geode->getDrawable(0)->getName());
    EXPECT_EQ((Rect{-1, -0.5f, 1, 0.5f}), cornersOf(*quadOf(id).getQuad()));
    float colour[4] = {0, 0, 0, 0};
    engine().Node_GetColor(id, colour, nullptr, 0, 4);
    EXPECT_EQ(1.0f, colour[0]);
    EXPECT_EQ(-1, engine().AddTextureQuad(99, -1, 1, 1)) << "a scene that does not exist";
}

TEST_F(TextureQuads, WithoutASizeAQuadIsOneByOneUntilItEntersScreenSpace)
{
    struct Case
    {
        float width, height;
        bool noSize;
        Rect before, inScreen;
    };
    const Case cases[] = {
        {0, 2, true, {-0.5f, -0.5f, 0.5f, 0.5f}, {-50, -50, 50, 50}},
        {2, -1, true, {-0.5f, -0.5f, 0.5f, 0.5f}, {-50, -50, 50, 50}},
        {2, 2, false, {-1, -1, 1, 1}, {-1, -1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const int id = add(c.width, c.height);
        EXPECT_EQ(c.noSize, quadOf(id).hasNoSize());
        EXPECT_EQ(c.before, rectOf(id));
        quadOf(id).SetOrtho(1);
        EXPECT_EQ(c.inScreen, rectOf(id));
        // Only entering screen space from none sizes it.
        engine().Node_SetScale(id, 4, 4, 1, 64);
        quadOf(id).SetOrtho(2);
        EXPECT_EQ((Rect{-2, -2, 2, 2}), rectOf(id));
    }
}

TEST_F(TextureQuads, TheAlignmentPlacesTheRectangleAroundTheOrigin)
{
    const int id = add(2, 1);
    EXPECT_EQ(4, engine().Node_GetAlignment(id, nullptr));
    const std::pair<int, Rect> cases[] = {
        {0, {0, -1, 2, 0}},   {1, {0, -0.5f, 2, 0.5f}},  {2, {0, 0, 2, 1}},
        {3, {-1, -1, 1, 0}},  {4, {-1, -0.5f, 1, 0.5f}}, {5, {-1, 0, 1, 1}},
        {6, {-2, -1, 0, 0}},  {7, {-2, -0.5f, 0, 0.5f}}, {8, {-2, 0, 0, 1}},
        {9, {0, 0, 2, 1}},    {10, {-1, 0, 1, 1}},       {11, {-2, 0, 0, 1}},
        {12, {0, 0, 2, 1}},   {13, {-1, 0, 1, 1}},       {14, {-2, 0, 0, 1}},
        {15, {-1, -0.5f, 1, 0.5f}}, {-1, {-1, -0.5f, 1, 0.5f}},
    };
    for (const auto& [alignment, rect] : cases)
    {
        SCOPED_TRACE(alignment);
        engine().Node_SetAlignment(id, alignment, "ignored");
        EXPECT_EQ(alignment, engine().Node_GetAlignment(id, nullptr));
        EXPECT_EQ(rect, rectOf(id));
        EXPECT_EQ(rect, cornersOf(*quadOf(id).getQuad()));
        const osg::Vec4f computed = QuvGUINode::computeAlignedRect(alignment, 1.0f, 0.5f);
        EXPECT_EQ(rect, (Rect{computed[0], computed[1], computed[2], computed[3]}));
    }
}

TEST_F(TextureQuads, ScaleModeSixtyFourIsTheRectanglesSize)
{
    const int id = add(1, 1);
    engine().Node_SetScale(id, 4, 3, 9, 64);
    float size[3] = {0, 0, 0};
    engine().Node_GetScale(id, size, 64);
    EXPECT_EQ(4.0f, size[0]);
    EXPECT_EQ(3.0f, size[1]);
    EXPECT_EQ(1.0f, size[2]);
    EXPECT_EQ((Rect{-2, -1.5f, 2, 1.5f}), rectOf(id));
    float scale[3] = {0, 0, 0};
    engine().Node_GetScale(id, scale, 0);
    EXPECT_EQ(1.0f, scale[2]) << "the node's own scale is untouched";
    engine().Node_SetScale(id, 2, 2, 2, 0);
    engine().Node_GetScale(id, scale, 0);
    EXPECT_EQ(2.0f, scale[0]);
    EXPECT_EQ((Rect{-2, -1.5f, 2, 1.5f}), rectOf(id));
}

TEST_F(TextureQuads, WhileTheLayoutBoxIsEnabledItsRectangleWins)
{
    const int id = add(2, 2, -3);
    engine().Node_SetBoxTransform(id, 1);
    float box[4];
    quadOf(id).getTransform()->getBoxState().getRect(box);
    const Rect boxRect{box[0], box[1], box[2], box[3]};
    ASSERT_NE((Rect{-1, -1, 1, 1}), boxRect);
    EXPECT_EQ(boxRect, rectOf(id));

    engine().Node_SetAlignment(id, 0, nullptr);
    engine().Node_SetScale(id, 10, 10, 1, 64);
    EXPECT_EQ(boxRect, rectOf(id));
    EXPECT_EQ(0, engine().Node_GetAlignment(id, nullptr)) << "the values are kept";

    engine().Node_SetBoxAnchor(id, 0.0f, 0.0f, 0.5f, 0.5f);
    quadOf(id).getTransform()->getBoxState().getRect(box);
    EXPECT_EQ((Rect{box[0], box[1], box[2], box[3]}), rectOf(id));

    // Without the box, the next change places the rectangle by the stored values.
    engine().Node_SetBoxTransform(id, 0);
    engine().Node_SetAlignment(id, 0, nullptr);
    EXPECT_EQ((Rect{0, -10, 10, 0}), rectOf(id));
}

TEST_F(TextureQuads, ACopyHasItsOwnRecordAndACloneSharesIt)
{
    const int id = add(0, 2);
    engine().Node_SetAlignment(id, 0, nullptr);
    const int copy = keep(engine().Node_Copy(0, -1, id));
    const int clone = keep(engine().Node_Clone(0, -1, id));
    ASSERT_GE(copy, 0);
    ASSERT_GE(clone, 0);
    EXPECT_EQ(0, engine().Node_GetAlignment(copy, nullptr));
    EXPECT_TRUE(quadOf(copy).hasNoSize());
    EXPECT_NE(quadOf(id).getQuad(), quadOf(copy).getQuad());
    EXPECT_EQ(quadOf(id).getQuad(), quadOf(clone).getQuad());
    EXPECT_EQ(quadOf(id).getModel(), quadOf(clone).getModel());

    engine().Node_SetScale(clone, 6, 4, 1, 64);
    float size[3];
    engine().Node_GetScale(id, size, 64);
    EXPECT_EQ(6.0f, size[0]);
    EXPECT_EQ(4.0f, size[1]);
    EXPECT_EQ((Rect{0, -4, 6, 0}), cornersOf(*quadOf(id).getQuad()));

    engine().Node_SetScale(copy, 8, 8, 1, 64);
    engine().Node_SetAlignment(copy, 4, nullptr);
    EXPECT_EQ((Rect{-4, -4, 4, 4}), cornersOf(*quadOf(copy).getQuad()));
    EXPECT_EQ((Rect{0, -4, 6, 0}), cornersOf(*quadOf(id).getQuad())) << "the copy's corners are its own";
    EXPECT_EQ(0, engine().Node_GetAlignment(id, nullptr));
}

TEST_F(TextureQuads, ACopyOfContentThatIsNoQuadIsNull)
{
    osg::ref_ptr<QuvTextureQuad> quad = new QuvTextureQuad;
    EXPECT_EQ(nullptr, quad->Copy()) << "no content yet";
    quad->createQuad(1, 1);
    osg::Geode* geode = quad->getModel()->asGeode();
    geode->removeDrawables(0, 1);
    geode->addDrawable(new osg::Geometry);
    EXPECT_EQ(nullptr, quad->Copy());

    // A new quad replaces the content, also under the transform.
    quad->getTransform()->addChild(quad->getModel());
    quad->createQuad(3, 3);
    ASSERT_EQ(1u, quad->getTransform()->getNumChildren());
    EXPECT_EQ(quad->getModel(), quad->getTransform()->getChild(0));
    osg::ref_ptr<QuvNode> copy = quad->Copy();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ((Rect{-1.5f, -1.5f, 1.5f, 1.5f}), cornersOf(*dynamic_cast<QuvTextureQuad&>(*copy).getQuad()));
}

} // namespace
