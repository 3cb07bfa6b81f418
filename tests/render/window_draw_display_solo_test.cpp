// Windows drawn for real on an X server of the program's own: viewports with
// their own views and scenes, the draw order, hidden windows, the overlay over
// the scene, the per-window world layer, a window linkable driving a node,
// statistics. Pixels are read from the back buffer before the swap.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvWindow.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Camera>

#include <string>
#include <utility>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::kBlue;
using quvtest::kGreen;
using quvtest::kRed;
using quvtest::sameColour;

using quvtest::quadAhead;

class WindowDraw : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        int width = 0, height = 0;
        quvtest::surface().getWindowSize(width, height);
        ASSERT_EQ(320, width);
        ASSERT_EQ(240, height);
    }

    // Runs one frame and answers the colours at the points.
    std::vector<quvtest::RGB> frameReading(std::vector<std::pair<int, int>> points)
    {
        return _reading(engine(), std::move(points));
    }

    // Window 1 in the top-right quadrant, clear colour blue, showing its own
    // view of a second scene holding a small green quad (window 0: red, empty).
    int addTopRightWindow(osg::Node* content)
    {
        const int scene = engine().AddScene();
        quvtest::addModel(engine(), content, scene, -1);
        const int view = engine().AddView(scene);
        const int window = engine().AddWindow(view);
        engine().Window_SetPos(window, 0.5f, 1.0f, 0);
        engine().Window_SetSize(window, 0.5f, 0.5f, 0);
        engine().Window_SetClearColor(window, 0.0f, 0.0f, 1.0f, 1.0f);
        engine().Window_SetClearColor(0, 1.0f, 0.0f, 0.0f, 1.0f);
        return window;
    }

    quvtest::FrameReading _reading;
};

// Inside the top-right quadrant (x 160..320, y 120..240): its centre and
// four points near its corners; then points of the other three quadrants.
const std::vector<std::pair<int, int>> kQuadrantPoints = {{240, 180}, {165, 125}, {315, 125}, {165, 235},
                                                          {315, 235}, {80, 60},   {240, 60},  {80, 180}};

TEST_F(WindowDraw, TwoViewportsDrawInOrderAndAHiddenOneIsNeitherDrawnNorUpdated)
{
    osg::ref_ptr<quvtest::CountingUpdate> updates = new quvtest::CountingUpdate;
    osg::Geode* green = quadAhead(0.5f, osg::Vec4(0, 1, 0, 1));
    green->setUpdateCallback(updates.get());
    const int window = addTopRightWindow(green);
    ASSERT_EQ(1, window);

    std::vector<quvtest::RGB> read = frameReading(kQuadrantPoints);
    EXPECT_TRUE(sameColour(kGreen, read[0]));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(sameColour(kBlue, read[i])) << "corner " << i;
    for (int i = 5; i <= 7; ++i)
        EXPECT_TRUE(sameColour(kRed, read[i])) << "quadrant point " << i;

    // Drawn first, window 1 is covered by window 0's clear.
    engine().Window_SetDrawOrder(window, -1);
    EXPECT_EQ(-1, engine().Window_GetDrawOrder(window));
    read = frameReading(kQuadrantPoints);
    for (const quvtest::RGB& pixel : read)
        EXPECT_TRUE(sameColour(kRed, pixel));

    engine().Window_SetDrawOrder(window, 0);
    engine().Window_SetVisible(window, 0, 0);
    EXPECT_FALSE(engine().Window_GetVisible(window, 0));
    const int before = updates->count;
    read = frameReading(kQuadrantPoints);
    for (const quvtest::RGB& pixel : read)
        EXPECT_TRUE(sameColour(kRed, pixel));
    EXPECT_EQ(before, updates->count);

    engine().Window_SetVisible(window, -1, 0);
    read = frameReading(kQuadrantPoints);
    EXPECT_TRUE(sameColour(kGreen, read[0]));
    EXPECT_EQ(before + 1, updates->count);
}

TEST_F(WindowDraw, TheOverlayDrawsOverTheSceneAndItsSwitchRestoresItsMasks)
{
    quvtest::addModel(engine(), quadAhead(10.0f, osg::Vec4(0, 1, 0, 1)), 0, -1);
    const int blue = quvtest::addModel(engine(), quvtest::flatQuad(-20, -20, 20, 20, 0, osg::Vec4(0, 0, 1, 1)), 0, -4);
    ASSERT_GE(blue, 0);
    engine().Node_SetTranslation(blue, 100.0f, 80.0f, 0.0f, 0);
    const std::vector<std::pair<int, int>> points = {{100, 80}, {20, 20}};

    std::vector<quvtest::RGB> read = frameReading(points);
    EXPECT_TRUE(sameColour(kBlue, read[0]));
    EXPECT_TRUE(sameColour(kGreen, read[1]));

    engine().Window_SetVisible(0, -1, -4);
    EXPECT_FALSE(engine().Window_GetVisible(0, -4));
    read = frameReading(points);
    EXPECT_TRUE(sameColour(kGreen, read[0]));

    engine().Window_SetVisible(0, -1, -4);
    read = frameReading(points);
    EXPECT_TRUE(sameColour(kBlue, read[0]));
    QuvWindow* window = engine().Window_Get(0);
    ASSERT_NE(nullptr, window->GetOverlayNode());
    EXPECT_EQ(0xFFFFFFCDu, window->GetOverlayNode()->getNodeMask());
    osg::Node* right = nullptr;
    for (unsigned i = 0; i < window->GetRoot()->getNumChildren(); ++i)
        if (window->GetRoot()->getChild(i)->getName() == "QuvWindow_OverlayRight")
            right = window->GetRoot()->getChild(i);
    ASSERT_NE(nullptr, right);
    EXPECT_EQ(16u, right->getNodeMask());

    std::list<int> ids;
    engine().Window_GetNodeList(0, ids, 99, false);
    EXPECT_EQ(std::list<int>{blue}, ids);
}

TEST_F(WindowDraw, AWorldNodeShowsOnlyInItsWindow)
{
    quvtest::addModel(engine(), quadAhead(10.0f, osg::Vec4(0, 1, 0, 1)), 0, -1);
    // A second window on view 0 (same place) in its default corner: 64 x 48 at (256, 192).
    const int second = engine().AddWindow(0);
    ASSERT_EQ(1, second);
    const int red = quvtest::addModel(engine(), quadAhead(1.0f, osg::Vec4(1, 0, 0, 1), 4.0f), second, -5);
    ASSERT_GE(red, 0);
    const std::vector<quvtest::RGB> read = frameReading({{288, 216}, {160, 120}});
    EXPECT_TRUE(sameColour(kRed, read[0]));
    EXPECT_TRUE(sameColour(kGreen, read[1]));
}

TEST_F(WindowDraw, ALinkFromTheCentreLinkablePutsAnOverlayNodeAtTheWindowCentre)
{
    quvtest::addModel(engine(), quadAhead(10.0f, osg::Vec4(0, 1, 0, 1)), 0, -1);
    const int blue = quvtest::addModel(engine(), quvtest::flatQuad(-5, -5, 5, 5, 0, osg::Vec4(0, 0, 1, 1)), 0, -4);
    ASSERT_GE(engine().Link_Create(engine().Linkable_Get(0, 16), engine().Linkable_Get(blue, 0), 0), 0);
    std::vector<quvtest::RGB> read = frameReading({{160, 120}, {20, 20}});
    EXPECT_TRUE(sameColour(kBlue, read[0]));
    EXPECT_TRUE(sameColour(kGreen, read[1]));
}

TEST_F(WindowDraw, StatisticsCountTheLastDrawnFrame)
{
    const int window = addTopRightWindow(quadAhead(0.5f, osg::Vec4(0, 1, 0, 1)));
    engine().Stats_SetEnabled(1, "window test");
    EXPECT_TRUE(engine().Window_Get(window)->GetComputeStats());
    quvtest::frame(engine());

    QuvWindow::Stats stats;
    ASSERT_TRUE(engine().Window_Get(window)->GetStats(stats));
    EXPECT_EQ(2, stats.primitives);
    EXPECT_EQ(1, stats.drawables);
    EXPECT_GT(stats.cullTime, 0.0);
    EXPECT_GT(stats.drawTime, 0.0);
    // The GPU timer collects its queries without waiting: this frame's may not be in yet.
    EXPECT_GE(stats.gpuTime, 0.0);

    engine().Window_SetVisible(window, 0, 0);
    EXPECT_FALSE(engine().Window_Get(window)->GetStats(stats));
    EXPECT_EQ(0, stats.primitives);
    EXPECT_EQ(0, stats.drawables);
    EXPECT_EQ(0.0, stats.cullTime);
    EXPECT_EQ(0.0, stats.drawTime);
    engine().Stats_SetEnabled(0, "window test");
}

// Records the windows in the order they are drawn, drawing nothing.
class DrawRecorder : public QuvWindow::Callback
{
public:
    explicit DrawRecorder(std::vector<int>& order) : _order(order) {}
    void draw(QuvWindow* window) override { _order.push_back(window->GetID()); }

private:
    std::vector<int>& _order;
};

TEST_F(WindowDraw, WindowsDrawInTheOrderOfTheirPriorities)
{
    engine().Window_SetVisible(0, 0, 0);
    std::vector<int> order;
    osg::ref_ptr<DrawRecorder> recorder = new DrawRecorder(order);
    const int priorities[] = {0, 0, -1, 5};
    std::vector<int> ids;
    for (int priority : priorities)
    {
        const int id = engine().AddWindow(0);
        engine().Window_SetDrawOrder(id, priority);
        engine().Window_Get(id)->setDrawCallback(recorder.get());
        ids.push_back(id);
    }
    quvtest::frame(engine());
    EXPECT_EQ((std::vector<int>{ids[2], ids[0], ids[1], ids[3]}), order);

    // Given priority 0 again, the first moves behind the other priority-0 window.
    engine().Window_SetDrawOrder(ids[0], 0);
    order.clear();
    quvtest::frame(engine());
    EXPECT_EQ((std::vector<int>{ids[2], ids[1], ids[0], ids[3]}), order);
}

// A geometry drawn from a buffer of its own, all arrays left to the buffer.
osg::Geode* bufferedQuad(osg::Vec3Array* vertices, const osg::Vec4& colour)
{
    auto* colours = new osg::Vec4Array;
    colours->push_back(colour);
    auto* geometry = new osg::Geometry;
    geometry->setUseDisplayList(false);
    geometry->setUseVertexBufferObjects(true);
    geometry->setVertexArray(vertices);
    geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices->size())));
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return geode;
}

// A node removed between two frames frees its arrays, and a new node's array
// may take a freed one's address with the same modification count. The same
// array object stands for such a pair here: moved to the right half, given its
// old count back and a buffer of its own, it must be drawn from that buffer,
// not from the removed node's.
TEST_F(WindowDraw, AnArrayAtAFreedArraysAddressWithItsCountIsBoundAnew)
{
    engine().Window_SetClearColor(0, 0.0f, 1.0f, 0.0f, 1.0f);
    const float top = quvtest::kEyeHeight + 100.0f, bottom = quvtest::kEyeHeight - 100.0f;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const auto& v : {osg::Vec3(-100, bottom, -5), osg::Vec3(0, bottom, -5), osg::Vec3(0, top, -5),
                          osg::Vec3(-100, bottom, -5), osg::Vec3(0, top, -5), osg::Vec3(-100, top, -5)})
        vertices->push_back(v);
    const int left = quvtest::addModel(engine(), bufferedQuad(vertices.get(), osg::Vec4(1, 0, 0, 1)), 0, -1);
    std::vector<quvtest::RGB> read = frameReading({{80, 120}, {240, 120}});
    ASSERT_TRUE(sameColour(kRed, read[0]));
    ASSERT_TRUE(sameColour(kGreen, read[1]));

    engine().Node_Remove(left, true);
    const unsigned count = vertices->getModifiedCount();
    for (osg::Vec3& v : *vertices)
        v.x() += 100.0f;
    vertices->setBufferObject(nullptr);
    vertices->setModifiedCount(count);
    quvtest::addModel(engine(), bufferedQuad(vertices.get(), osg::Vec4(1, 0, 0, 1)), 0, -1);
    read = frameReading({{80, 120}, {240, 120}});
    EXPECT_TRUE(sameColour(kGreen, read[0])) << "drawn from the removed node's buffer";
    EXPECT_TRUE(sameColour(kRed, read[1]));
}

} // namespace
