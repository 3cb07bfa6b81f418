// The canvas's numbers without drawing: sizes, the root's scale in the world
// modes, the cursor's clamping and fractions across layouts, cursor
// visibility, and lines or pointer segments that do not cross the canvas
// plane in one point.

#include "gui/GUICanvasTransform.h"
#include "gui/QuvCanvasPickSurface.h"
#include "gui/QuvGUICanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A surface whose segment is fixed.
class FixedSurface : public QuvPickSurface
{
public:
    FixedSurface(osg::Vec3d start, osg::Vec3d end) : _start(start), _end(end) {}
    quv::Object* getOwner() const override { return nullptr; }
    osg::Group* getRoot() const override { return nullptr; }
    osg::Matrixd& getMatrix(osg::Matrixd& out) const override
    {
        out.makeIdentity();
        return out;
    }
    void getPickSegment(float, float, osg::Vec3d& start, osg::Vec3d& end) const override
    {
        start = _start;
        end = _end;
    }
    void getSurfacePosition(float x, float y, float& u, float& v) const override
    {
        u = x;
        v = y;
    }

private:
    osg::Vec3d _start, _end;
};

osg::Vec3d rootScale(QuvGUICanvas& canvas) { return canvas.getRoot()->getMatrix().getScale(); }

TEST(GUICanvas, SizesAndWorldScales)
{
    osg::ref_ptr<QuvGUICanvas> canvas = new QuvGUICanvas;
    EXPECT_EQ(19, canvas->GetType());
    // 2 tan(25 degrees) 3 / 720.
    EXPECT_NEAR(0.003886, rootScale(*canvas).x(), 1e-6);
    EXPECT_EQ(osg::Vec4f(0, 0, 1280, 720), canvas->getRect());

    canvas->setRenderWorldOverlay(0, -5, 60.0, 2.0);
    EXPECT_EQ(1, canvas->getWidth());
    EXPECT_EQ(1, canvas->getHeight());

    struct Case
    {
        double worldWidth, worldHeight;
        osg::Vec3d scale;
    };
    for (const Case& c : {Case{2.0, -1.0, {0.0025, 0.0025, 0.0025}}, Case{-1.0, 1.5, {0.0025, 0.0025, 0.0025}},
                          Case{-1.0, -1.0, {1, 1, 1}}, Case{2.0, 3.0, {0.0025, 0.005, 0.0025}}})
    {
        canvas->setRenderWorld(800, 600, c.worldWidth, c.worldHeight);
        const osg::Vec3d scale = rootScale(*canvas);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.scale[i], scale[i], 1e-9) << c.worldWidth << " " << c.worldHeight << " axis " << i;
    }
    float size[3];
    canvas->SetScale(0.5f, 300.9f, 1.0f, 66);
    canvas->GetScale(size, 66);
    EXPECT_EQ(osg::Vec3f(1, 300, 1), osg::Vec3f(size[0], size[1], size[2]));
}

TEST(GUICanvas, CursorIsClampedAndKeepsItsFractionAcrossLayouts)
{
    osg::ref_ptr<QuvGUICanvas> canvas = new QuvGUICanvas;
    // Not following the pointer: reading the cursor asks no mouse position.
    canvas->setMouseStyle(QuvGUICanvas::STYLE_PICK | QuvGUICanvas::STYLE_CURSOR_VISIBLE, 0);
    EXPECT_EQ(osg::Vec2f(640, 360), canvas->getCursorPosition(false));
    canvas->SetPosition(5000.0f, 5000.0f, 0.0f, 64);
    EXPECT_EQ(osg::Vec2f(1280, 720), canvas->getCursorPosition(false));
    canvas->SetPosition(-1.0f, -1.0f, 0.0f, 64);
    EXPECT_EQ(osg::Vec2f(0, 0), canvas->getCursorPosition(false));

    canvas->SetPosition(0.25f, 0.75f, 0.0f, 65);
    canvas->SetAlignment(4, nullptr);
    EXPECT_EQ(osg::Vec4f(-640, -360, 640, 360), canvas->getRect());
    EXPECT_EQ(osg::Vec2f(0.25f, 0.75f), canvas->getCursorPosition(true));
    EXPECT_EQ(osg::Vec2f(-320, 180), canvas->getCursorPosition(false));

    // Visibility of the cursor is mouse style bit 8.
    ASSERT_TRUE(canvas->GetVisible("canvas_cursor", 0));
    canvas->SetVisible(-1, "canvas_cursor", 0);
    EXPECT_FALSE(canvas->GetVisible("canvas_cursor", 0));
    EXPECT_EQ(0u, canvas->getCursorGeode()->getNodeMask() & 8u);
    canvas->SetVisible(-1, "canvas_cursor", 0);
    EXPECT_TRUE(canvas->GetVisible("canvas_cursor", 0));
    EXPECT_EQ(8u | 16u, canvas->getCursorGeode()->getNodeMask() & 24u);
}

TEST(GUICanvas, LinesWithoutOneCrossingPointLeaveTheCursor)
{
    osg::ref_ptr<QuvGUICanvas> canvas = new QuvGUICanvas;
    canvas->setRenderWorld(800, 600, 2.0, -1.0);
    osg::Vec2f pixels(-7, -7);
    ASSERT_TRUE(canvas->lineToCanvas(osg::Vec3d(0.5, 0.25, 1.0), osg::Vec3d(0.5, 0.25, -1.0), pixels));
    EXPECT_NEAR(200.0, pixels.x(), 1e-3);
    EXPECT_NEAR(100.0, pixels.y(), 1e-3);
    // Parallel to the plane.
    EXPECT_FALSE(canvas->lineToCanvas(osg::Vec3d(0, 0, 1), osg::Vec3d(1, 0, 1), pixels));
    // A panel 0 m in size has a flat root matrix.
    canvas->setRenderWorld(800, 600, 0.0, 0.0);
    EXPECT_FALSE(canvas->lineToCanvas(osg::Vec3d(0.5, 0.25, 1.0), osg::Vec3d(0.5, 0.25, -1.0), pixels));

    // A pointer whose line runs along the plane picks nothing and answers the cursor.
    canvas->setRenderWorld(800, 600, 2.0, -1.0);
    canvas->setMouseStyle(QuvGUICanvas::STYLE_PICK | QuvGUICanvas::STYLE_FOLLOW_POINTER, 0);
    osg::ref_ptr<QuvPickSurface> parent = new FixedSurface(osg::Vec3d(0, 0, 1), osg::Vec3d(1, 0, 1));
    osg::ref_ptr<QuvCanvasPickSurface> surface = new QuvCanvasPickSurface(canvas.get(), parent.get());
    osg::Vec3d start(1, 1, 1), end(2, 2, 2);
    surface->getPickSegment(0.5f, 0.5f, start, end);
    EXPECT_EQ(start, end);
    float u = -1, v = -1;
    surface->getSurfacePosition(0.5f, 0.5f, u, v);
    EXPECT_EQ(canvas->getCursorPosition(false), osg::Vec2f(u, v));
    QuvPickHits hits;
    EXPECT_FALSE(surface->pick(0.5f, 0.5f, ~0u, 0, hits));
    EXPECT_EQ(1u, canvas->getSurfaces().size());
    surface = nullptr;
    EXPECT_TRUE(canvas->getSurfaces().empty());
}

} // namespace
