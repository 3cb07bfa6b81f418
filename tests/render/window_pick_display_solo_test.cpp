// Picking through a 320 x 240 window for real: a box ahead of view 0 at the
// window's centre, the overlay and the screen layer, rectangles, the
// pointer's position (moved with XTest on the program's own X server), split
// stereo, the pick surfaces the window root hands out, and picks that never
// open the yield bracket.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvYieldManager.h"
#include "platform/x11/X11Display.h"
#include "render/QuvScene.h"
#include "render/QuvWindow.h"
#include "render/QuvWindowPickSurface.h"
#include "scene/QuvIntersectInfo.h"
#include "scene/QuvNode.h"
#include "scene/QuvTransform.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/NodeCallback>
#include <osg/ShapeDrawable>

#include <X11/extensions/XTest.h>

#include <list>
#include <string>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using Records = std::list<QuvIntersectInfo>;

// The box's centre, a little above the eye: a line through the centre of a
// face would run along the diagonal where its two triangles meet, where the
// intersector may find neither.
const float kBoxHeight = quvtest::kEyeHeight + 0.05f;

// A unit box, to be placed 5 ahead of view 0's eye.
osg::Geode* unitBox()
{
    auto* geode = new osg::Geode;
    geode->setName("box");
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 1.0f)));
    return geode;
}

// A geode of two quads side by side, each its own drawable, around its origin.
osg::Geode* twoQuads()
{
    osg::Geode* geode = quvtest::flatQuad(-0.4f, -0.2f, -0.05f, 0.2f, 0.0f, osg::Vec4(1, 1, 1, 1));
    geode->addDrawable(quvtest::flatQuad(0.05f, -0.2f, 0.4f, 0.2f, 0.0f, osg::Vec4(1, 1, 1, 1))->getDrawable(0));
    return geode;
}

class WindowPick : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        box = quvtest::addModel(engine(), unitBox(), 0, -1);
        engine().Node_SetTranslation(box, 0.0f, kBoxHeight, 5.0f, 0);
        quvtest::frame(engine());
    }

    Records pick(int parent, float x, float y, int flags, int eye = -1)
    {
        Records records;
        engine().Window_Pick(0, parent, records, x, y, eye, flags);
        return records;
    }

    static std::list<int> ids(const Records& records)
    {
        std::list<int> out;
        for (const QuvIntersectInfo& record : records)
            out.push_back(record.nodeId);
        return out;
    }

    // A node in the overlay at the overlay's centre (overlay pixels), and one
    // in the screen layer at the reference screen's centre (placed in
    // fractions of it, sized in its pixels: 50 window pixels either side).
    void addLayers()
    {
        overlayNode = quvtest::addModel(engine(), quvtest::flatQuad(-20, -20, 20, 20, 0, osg::Vec4(0, 1, 0, 1)), 0, -4);
        engine().Node_SetTranslation(overlayNode, 160.0f, 120.0f, 0.0f, 0);
        screenNode =
            quvtest::addModel(engine(), quvtest::flatQuad(-200, -200, 200, 200, 0, osg::Vec4(0, 0, 1, 1)), 0, -3);
        engine().Node_SetTranslation(screenNode, 0.5f, 0.5f, 0.0f, 0);
        quvtest::frame(engine());
    }

    int box = -1;
    int overlayNode = -1;
    int screenNode = -1;
};

TEST_F(WindowPick, TheBoxAtTheCentreGivesItsIdNearFaceAndNormal)
{
    const Records nearest = pick(-1, 0.5f, 0.5f, 0x1);
    ASSERT_EQ(1u, nearest.size());
    const QuvIntersectInfo& hit = nearest.front();
    EXPECT_TRUE(hit.valid);
    EXPECT_EQ(box, hit.nodeId);
    // The line under the window's centre pixel: half a pixel off the view axis.
    EXPECT_NEAR(0.0f, hit.point[0], 0.02);
    EXPECT_NEAR(quvtest::kEyeHeight, hit.point[1], 0.02);
    EXPECT_NEAR(4.5f, hit.point[2], 1e-3);
    EXPECT_NEAR(0.0f, hit.normal[0], 1e-5);
    EXPECT_NEAR(0.0f, hit.normal[1], 1e-5);
    EXPECT_NEAR(-1.0f, hit.normal[2], 1e-5);
    EXPECT_EQ("box", hit.name);
    EXPECT_TRUE(hit.nodeIds.empty());

    // Every hit: the far face too, nearest first; with 0x4 the path.
    const Records all = pick(-1, 0.5f, 0.5f, 0x4);
    ASSERT_EQ(2u, all.size());
    EXPECT_NEAR(5.5f, all.back().point[2], 1e-3);
    EXPECT_EQ(std::list<int>{box}, all.front().nodeIds);
    EXPECT_NE(std::string::npos, all.front().namePath.find("box\x1f"));

    EXPECT_TRUE(pick(-1, 0.02f, 0.02f, 0x1).empty());
    Records none;
    EXPECT_FALSE(engine().Window_Pick(0, -1, none, 0.02f, 0.02f, -1, 0x1));
    EXPECT_FALSE(engine().Window_Pick(7, -1, none, 0.5f, 0.5f, -1, 0x1));
    // Flag 0x10: the world has no children taking events.
    EXPECT_FALSE(engine().Window_Pick(0, -1, none, 0.5f, 0.5f, -1, 0x10));
}

TEST_F(WindowPick, BothCoordinatesNegativePickUnderThePointer)
{
    Display* display = quv::x11::display();
    const unsigned long native = quvtest::surface().getWindow();
    for (const auto& at : {std::make_pair(160, 120), std::make_pair(10, 10)})
    {
        XTestFakeMotionEvent(display, 0, at.first, at.second, CurrentTime);
        XSync(display, False);
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(display, DefaultRootWindow(display), native, at.first, at.second, &x, &y, &child);
        const float fx = x / 320.0f, fy = 1.0f - y / 240.0f;
        ASSERT_TRUE(quvtest::framesUntil(engine(), [&] {
            float mx = 0, my = 0;
            quvtest::viewer().getMousePosition(mx, my, false);
            return std::abs(mx - fx) < 0.01f && std::abs(my - fy) < 0.01f;
        })) << "the pointer never reached " << x << ", " << y;
        const bool overBox = at.first == 160;
        EXPECT_EQ(overBox ? std::list<int>{box} : std::list<int>{}, ids(pick(-1, -1.0f, -1.0f, 0x1))) << at.first;
    }
    // With one coordinate negative the position is taken as it is: off the window.
    XTestFakeMotionEvent(display, 0, 160, 120, CurrentTime);
    XSync(display, False);
    quvtest::framesUntil(engine(), [] {
        float mx = 0, my = 0;
        quvtest::viewer().getMousePosition(mx, my, false);
        return mx > 0.3f;
    });
    EXPECT_EQ(std::list<int>{box}, ids(pick(-1, -1.0f, -1.0f, 0x1)));
    EXPECT_TRUE(pick(-1, -1.0f, 0.5f, 0x1).empty());
}

TEST_F(WindowPick, TheScreenLayerPickTakesTheOverlayFirstThenTheScreen)
{
    addLayers();
    EXPECT_EQ((std::list<int>{overlayNode, screenNode}), ids(pick(-3, 0.5f, 0.5f, 0x1)));
    EXPECT_EQ(std::list<int>{overlayNode}, ids(pick(-4, 0.5f, 0.5f, 0x1)));
    EXPECT_EQ(std::list<int>{box}, ids(pick(-1, 0.5f, 0.5f, 0x1)));
    // Beside the overlay's quad only the screen layer's is hit.
    EXPECT_EQ(std::list<int>{screenNode}, ids(pick(-3, 0.6f, 0.5f, 0x1)));

    engine().Window_SetVisible(0, 0, -4);
    EXPECT_EQ(std::list<int>{screenNode}, ids(pick(-3, 0.5f, 0.5f, 0x1)));
    engine().Window_SetVisible(0, 0, -3);
    EXPECT_TRUE(pick(-3, 0.5f, 0.5f, 0x1).empty());
    // No layer shown: a rectangle pick on -3 or -4 answers false.
    std::list<int> found;
    EXPECT_FALSE(engine().Window_PickRect(0, -3, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    EXPECT_FALSE(engine().Window_PickRect(0, -4, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    engine().Window_SetVisible(0, 1, -3);
    EXPECT_TRUE(engine().Window_PickRect(0, -3, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    EXPECT_EQ(std::list<int>{screenNode}, found);
}

TEST_F(WindowPick, AHiddenWindowAnswersFalseAndLeavesTheResults)
{
    engine().Window_SetVisible(0, 0, 0);
    Records records(1);
    records.front().nodeId = 42;
    EXPECT_FALSE(engine().Window_Pick(0, -1, records, 0.5f, 0.5f, -1, 0x1));
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(42, records.front().nodeId);
    std::list<int> found{42};
    EXPECT_FALSE(engine().Window_PickRect(0, -1, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    EXPECT_FALSE(engine().Window_PickRectDetail(0, -1, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    EXPECT_EQ(std::list<int>{42}, found);

    engine().Window_SetVisible(0, 1, 0);
    EXPECT_TRUE(engine().Window_Pick(0, -1, records, 0.5f, 0.5f, -1, 0x1));
    EXPECT_EQ((std::list<int>{42, box}), ids(records));
}

TEST_F(WindowPick, RectanglesPickNodesOnceOrOncePerDrawable)
{
    // Two quads of one node left of the box; a loose quad of no node right of it.
    const int pair = quvtest::addModel(engine(), twoQuads(), 0, -1);
    engine().Node_SetTranslation(pair, -1.5f, quvtest::kEyeHeight, 5.0f, 0);
    context().scenes.get(0)->GetWorldRoot()->addChild(
        quvtest::flatQuad(1.3f, 1.62f, 1.7f, 2.02f, -5.0f, osg::Vec4(1, 1, 1, 1)));
    quvtest::frame(engine());

    struct Corners
    {
        float x1, y1, x2, y2;
    };
    const Corners around[] = {{0.4f, 0.4f, 0.6f, 0.6f}, {0.6f, 0.6f, 0.4f, 0.4f}, {0.4f, 0.6f, 0.6f, 0.4f},
                              {0.6f, 0.4f, 0.4f, 0.6f}};
    for (const Corners& c : around)
    {
        std::list<int> found;
        EXPECT_TRUE(engine().Window_PickRect(0, -1, found, c.x1, c.y1, c.x2, c.y2, -1)) << c.x1 << " " << c.y1;
        EXPECT_EQ(std::list<int>{box}, found) << c.x1 << " " << c.y1;
    }

    std::list<int> once, perDrawable;
    EXPECT_TRUE(engine().Window_PickRect(0, -1, once, 0.1f, 0.35f, 0.3f, 0.65f, -1));
    EXPECT_EQ(std::list<int>{pair}, once);
    EXPECT_TRUE(engine().Window_PickRectDetail(0, -1, perDrawable, 0.1f, 0.35f, 0.3f, 0.65f, -1));
    EXPECT_EQ((std::list<int>{pair, pair}), perDrawable);

    // Geometry of no engine node: nothing to report, so no success either.
    std::list<int> loose;
    EXPECT_FALSE(engine().Window_PickRect(0, -1, loose, 0.7f, 0.35f, 0.95f, 0.65f, -1));
    EXPECT_FALSE(engine().Window_PickRectDetail(0, -1, loose, 0.7f, 0.35f, 0.95f, 0.65f, -1));
    EXPECT_TRUE(loose.empty());
    EXPECT_FALSE(engine().Window_PickRect(0, -1, loose, 0.02f, 0.02f, 0.05f, 0.05f, -1));
}

TEST_F(WindowPick, SideBySideEachEyePicksInItsHalf)
{
    engine().Window_SetStereoMode(0, 0x40);
    quvtest::frame(engine());
    EXPECT_EQ(std::list<int>{box}, ids(pick(-1, 0.25f, 0.5f, 0x1)));
    EXPECT_EQ(std::list<int>{box}, ids(pick(-1, 0.75f, 0.5f, 0x1)));
    EXPECT_TRUE(pick(-1, 0.5f, 0.5f, 0x1).empty());
    // An eye given explicitly picks through its own half's mapping.
    EXPECT_EQ(std::list<int>{box}, ids(pick(-1, 0.75f, 0.5f, 0x1, 2)));
    std::list<int> found;
    EXPECT_TRUE(engine().Window_PickRect(0, -1, found, 0.7f, 0.45f, 0.8f, 0.55f, -1));
    EXPECT_EQ(std::list<int>{box}, found);
}

// Counts the brackets opened.
class RecordingYield : public QuvYieldImplementation
{
public:
    void beginYield() override { ++begun; }
    void endYield() override {}
    int begun = 0;
};

TEST_F(WindowPick, PicksRunWithoutTheYieldBracket)
{
    osg::ref_ptr<QuvYieldImplementation> previous = QuvYieldManager::get().getYieldImplementation();
    osg::ref_ptr<RecordingYield> recorder = new RecordingYield;
    QuvYieldManager::get().setYieldImplementation(recorder.get());
    Records records;
    std::list<int> found;
    EXPECT_TRUE(engine().Window_Pick(0, -1, records, 0.5f, 0.5f, -1, 0x1));
    EXPECT_TRUE(engine().Window_PickRect(0, -1, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    EXPECT_TRUE(engine().Window_PickRectDetail(0, -1, found, 0.4f, 0.4f, 0.6f, 0.6f, -1));
    QuvYieldManager::get().setYieldImplementation(previous.get());
    EXPECT_EQ(0, recorder->begun);
}

TEST_F(WindowPick, TheWindowRootGivesTheSurfaceOfEachLayer)
{
    addLayers();
    QuvScene* scene = context().scenes.get(0);
    QuvWindow* window = engine().Window_Get(0);
    auto surfaceOf = [](int node) {
        osg::ref_ptr<QuvPickSurface> surface =
            QuvPickSurface::findParentPickSurface(context().nodes.get(node)->getTransform());
        return osg::ref_ptr<QuvWindowPickSurface>(dynamic_cast<QuvWindowPickSurface*>(surface.get()));
    };
    struct Case
    {
        const char* name;
        int node;
        osg::Group* root;
        bool screen;
        float u, v; // at the display's centre
    };
    const Case cases[] = {
        {"screen layer", screenNode, scene->GetScreenRoot(), true, 640.0f, 512.0f},
        {"overlay", overlayNode, window->GetOverlayNode(), false, 160.0f, 120.0f},
        {"world", box, scene->GetWorldRoot(), false, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<QuvWindowPickSurface> surface = surfaceOf(c.node);
        ASSERT_TRUE(surface.valid()) << c.name;
        EXPECT_EQ(c.root, surface->getRoot()) << c.name;
        EXPECT_EQ(c.screen, surface->isScreenLayer()) << c.name;
        EXPECT_EQ(window, surface->getOwner()) << c.name;
        EXPECT_EQ(-1, surface->getEye()) << c.name;
        float u = 0, v = 0;
        surface->getSurfacePosition(0.5f, 0.5f, u, v);
        EXPECT_NEAR(c.u, u, 1e-2) << c.name;
        EXPECT_NEAR(c.v, v, 1e-2) << c.name;
        EXPECT_EQ(3, surface->getEye()) << c.name;
        QuvPickHits hits;
        EXPECT_TRUE(surface->pick(0.5f, 0.5f, 0x1, 0x1, hits)) << c.name;
    }
    // A node outside every window has no surface.
    osg::ref_ptr<osg::Group> loose = new osg::Group;
    EXPECT_FALSE(QuvPickSurface::findParentPickSurface(loose.get()).valid());
}

} // namespace
