// The GUI on the engine's running 320 x 240 window: a screen-ortho canvas
// holds widgets on known pixels; pointer and key events are sent through the
// event hub as the input step sends them. Covers where presses, releases and
// moves go (focus, pass-on, disabled widgets, the handled mark, modal nodes,
// pending focus requests), hover events, the button events of GUI groups,
// what the canvas draws, Canvas_Pick (which lets no other script thread in),
// and removals while the GUI holds plain pointers.

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "gui/CanvasOverlayCamera.h"
#include "gui/GUICanvasTransform.h"
#include "gui/QuvCanvasPickSurface.h"
#include "gui/QuvGUICanvas.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvGUINode.h"
#include "render/QuvWindow.h"
#include "render/quvosg/HUDNode.h"
#include "scene/QuvIntersectInfo.h"
#include "tests/render/PixelFrameTest.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <functional>
#include <list>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

constexpr float kWidth = 320.0f, kHeight = 240.0f;

// A widget that records its input and answers presses as told.
class ProbeWidget : public QuvGUINode
{
public:
    ProbeWidget() { _model = new osg::Group; }
    int GetType() const override { return 13; }
    bool handleInput(QuvGUIInput& input) override
    {
        inputs.push_back(input.type);
        if (input.type == QuvGUIInput::PRESS)
        {
            if (!getFocus())
                input.focusAction = QuvGUIInput::TAKE_FOCUS;
            else if (giveUpOnPress)
            {
                input.focusAction = QuvGUIInput::GIVE_UP_FOCUS;
                input.flags = QuvGUIInput::PASS_PRESS_ON;
            }
        }
        return true;
    }

    std::vector<int> inputs;
    bool giveUpOnPress = false;

protected:
    ~ProbeWidget() override = default;
};

// Calls a function for each event it hears.
class Callback : public quv::EventHandler
{
public:
    explicit Callback(std::function<void(const quv::Event&)> f) : _f(std::move(f)) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override { _f(event); }

private:
    std::function<void(const quv::Event&)> _f;
};

struct Heard
{
    int event;
    int id;
    int value;
};

class GUIInput : public quvtest::PixelFrameTest
{
protected:
    void SetUp() override
    {
        quvtest::PixelFrameTest::SetUp();
        if (!started())
            return;
        EXPECT_EQ(-1, engine().GUI_GetFocusedNode()) << "before any GUI node";
        canvas = engine().AddGUICanvas(0, -1);
        ASSERT_GE(canvas, 0);
        engine().Canvas_SetRenderScreenOrtho(canvas, 0);
        ASSERT_EQ(2, engine().Canvas_GetRenderMode(canvas));
        script = new Callback([this](const quv::Event& e) {
            heard.push_back({e.id, e.getId(), e.id == BUTTON_EVENT ? e.getButton() : e.getMask()});
        });
        for (int id : {MOUSEDOWN_EVENT, MOUSEUP_EVENT, BUTTON_EVENT, KEYDOWN_EVENT})
            QuvEventManager::get().addHandler(id, script.get(), 0);
        quvtest::frame(engine());
    }

    void TearDown() override
    {
        if (script)
            QuvEventManager::get().removeHandler(script.get());
        quvtest::PixelFrameTest::TearDown();
    }

    // A GUI group on the canvas holding a quad on canvas pixels (x0, y0)-(x1, y1).
    int addGroup(float x0, float y0, float x1, float y1, const osg::Vec4& colour = osg::Vec4(0, 1, 0, 1))
    {
        const int group = engine().AddGUIGroup(0, canvas);
        quvtest::addModel(engine(), quvtest::flatQuad(x0, y0, x1, y1, 0.0f, colour), 0, group);
        return group;
    }

    ProbeWidget* addProbe(float x0, float y0, float x1, float y1)
    {
        osg::ref_ptr<ProbeWidget> probe = new ProbeWidget;
        probe->getModel()->asGroup()->addChild(quvtest::flatQuad(x0, y0, x1, y1, 0.0f, osg::Vec4(1, 0, 0, 1)));
        engine().AddNode(probe.get(), 0, canvas);
        return probe.get();
    }

    // Sends a button event at window pixels (y up), as the input step does.
    quv::Event* press(int id, int button, float px, float py)
    {
        auto* event = new MouseEvent(id, 0.0, button, id == MOUSEDOWN_EVENT ? button : 0, px / (kWidth - 1.0f),
                                     py / (kHeight - 1.0f));
        QuvEventManager::get().sendEvent(*event);
        events.emplace_back(event);
        return event;
    }

    void move(float px, float py)
    {
        MouseMoveEvent event;
        event.x = px / (kWidth - 1.0f);
        event.y = py / (kHeight - 1.0f);
        QuvEventManager::get().sendEvent(event);
    }

    int count(int event) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.event == event;
        return n;
    }

    int canvas = -1;
    osg::ref_ptr<Callback> script;
    std::vector<Heard> heard;
    std::vector<std::unique_ptr<quv::Event>> events;
};

TEST_F(GUIInput, GroupClickSendsButtonEventsAndStopsThePress)
{
    const int group = addGroup(100, 50, 140, 90);
    quvtest::frame(engine());
    const quv::Event* down = press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_TRUE(down->stop);
    EXPECT_EQ(group, engine().GUI_GetFocusedNode());
    press(MOUSEUP_EVENT, 1, 10, 10);
    EXPECT_EQ(-1, engine().GUI_GetFocusedNode());
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(BUTTON_EVENT, heard[0].event);
    EXPECT_EQ(group, heard[0].id);
    EXPECT_EQ(1, heard[0].value);
    EXPECT_EQ(BUTTON_EVENT, heard[1].event);
    EXPECT_EQ(0, heard[1].value);

    // Elsewhere, and with the right button, the script gets the press.
    heard.clear();
    press(MOUSEDOWN_EVENT, 1, 10, 10);
    press(MOUSEDOWN_EVENT, 4, 120, 70);
    EXPECT_EQ(2, count(MOUSEDOWN_EVENT));
    EXPECT_EQ(0, count(BUTTON_EVENT));
}

TEST_F(GUIInput, SetTextureClampsTheImageOnTheNodeAndIgnoresFilesThatDoNotLoad)
{
    const int textured = addGroup(100, 50, 140, 90);
    engine().GUI_SetTexture(textured, "images/cursor.png", nullptr);
    int kind = -5;
    const int texture = engine().Node_GetTexture(textured, kind, nullptr, 0, -1);
    ASSERT_GE(texture, 0);
    QuvTexture* handle = engine().Tex_Get(texture, 0);
    ASSERT_NE(nullptr, handle);
    EXPECT_NE(std::string::npos, handle->GetFilename().find("cursor.png"));
    EXPECT_EQ(33071, handle->GetWrap(0));
    EXPECT_EQ(33071, handle->GetWrap(1));

    const int plain = addGroup(10, 10, 30, 30);
    for (const char* file : {"", "images/no_such_picture.png"})
    {
        engine().GUI_SetTexture(plain, file, nullptr);
        EXPECT_EQ(-1, engine().Node_GetTexture(plain, kind, nullptr, 0, -1)) << '"' << file << '"';
    }
    engine().GUI_SetTexture(plain, nullptr, nullptr);
    EXPECT_EQ(-1, engine().Node_GetTexture(plain, kind, nullptr, 0, -1));
}

TEST_F(GUIInput, DisabledWidgetPassesThePressToTheOneBelow)
{
    const int below = addGroup(100, 50, 140, 90);
    const int above = addGroup(100, 50, 140, 90, osg::Vec4(0, 0, 1, 1));
    engine().GUI_SetEnabled(above, 0);
    quvtest::frame(engine());
    press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_EQ(below, engine().GUI_GetFocusedNode());
    engine().GUI_SetEnabled(above, -1);
    press(MOUSEUP_EVENT, 1, 120, 70);
    press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_EQ(above, engine().GUI_GetFocusedNode());
}

TEST_F(GUIInput, PressOutsideTheFocusedWidgetGoesOnlyToIt)
{
    ProbeWidget* probe = addProbe(10, 10, 50, 50);
    const int group = addGroup(100, 50, 140, 90);
    quvtest::frame(engine());
    press(MOUSEDOWN_EVENT, 1, 30, 30);
    ASSERT_EQ(probe->GetID(), engine().GUI_GetFocusedNode());
    press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_EQ(probe->GetID(), engine().GUI_GetFocusedNode());
    EXPECT_EQ(0, count(BUTTON_EVENT));
    EXPECT_EQ((std::vector<int>{0, 0}), probe->inputs);

    // Giving up focus with the pass-on flag hands the press to the group.
    probe->giveUpOnPress = true;
    press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_EQ(group, engine().GUI_GetFocusedNode());
    EXPECT_EQ(1, count(BUTTON_EVENT));
}

TEST_F(GUIInput, FocusRequestDuringAPressWaitsForItsEnd)
{
    ProbeWidget* probe = addProbe(10, 10, 50, 50);
    const int group = addGroup(100, 50, 140, 90);
    quvtest::frame(engine());
    std::vector<int> focusedDuring;
    osg::ref_ptr<Callback> onPress = new Callback([group, &focusedDuring](const quv::Event&) {
        engine().GUI_SetFocus(group, true);
        focusedDuring.push_back(engine().GUI_GetFocusedNode());
    });
    probe->addEventHandler(MOUSEDOWN_EVENT, onPress.get(), 0);
    press(MOUSEDOWN_EVENT, 1, 30, 30);
    EXPECT_EQ((std::vector<int>{-1}), focusedDuring) << "applied only after the press";
    EXPECT_EQ(group, engine().GUI_GetFocusedNode());
    EXPECT_EQ((std::vector<int>{0}), probe->inputs);
    EXPECT_FALSE(probe->getFocus());

    // With focus held, a pending request keeps the pass-on re-pick away.
    engine().GUI_SetFocus(probe->GetID(), true);
    ASSERT_EQ(probe->GetID(), engine().GUI_GetFocusedNode());
    probe->giveUpOnPress = true;
    press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_EQ((std::vector<int>{-1, probe->GetID()}), focusedDuring);
    EXPECT_EQ(group, engine().GUI_GetFocusedNode());
    EXPECT_EQ(0, count(BUTTON_EVENT)) << "the group was never handed the press";
    probe->removeEventHandler(MOUSEDOWN_EVENT, onPress.get());
}

TEST_F(GUIInput, HandledMarkKeepsTheWidgetOutAndTheEventGoesOn)
{
    ProbeWidget* probe = addProbe(10, 10, 50, 50);
    quvtest::frame(engine());
    osg::ref_ptr<Callback> marker = new Callback([](const quv::Event& e) { e.setHandled(); });
    probe->addEventHandler(MOUSEDOWN_EVENT, marker.get(), 0);
    const quv::Event* down = press(MOUSEDOWN_EVENT, 1, 30, 30);
    EXPECT_TRUE(probe->inputs.empty());
    EXPECT_FALSE(down->stop);
    EXPECT_EQ(1, count(MOUSEDOWN_EVENT));
    EXPECT_EQ(-1, engine().GUI_GetFocusedNode());
    // Through the canvas cursor: not stopped (bit 1), handled (bit 2).
    engine().Node_SetTranslation(canvas, 30.0f, 30.0f, 0.0f, 64);
    EXPECT_EQ(2, engine().Canvas_SendMouseButtonEvent(canvas, 1, 1));
    EXPECT_TRUE(probe->inputs.empty());
}

TEST_F(GUIInput, ModalNodeConfinesPressesAndHover)
{
    const int inside = addGroup(10, 10, 50, 50);
    const int outside = addGroup(100, 50, 140, 90);
    osg::ref_ptr<Callback> hover = new Callback([this](const quv::Event& e) {
        heard.push_back({e.id, e.getId(), e.getMask()});
    });
    quvtest::addModel(engine(), quvtest::flatQuad(0, 0, 1, 1, 0, osg::Vec4(1, 1, 1, 1)), 0, inside);
    context().nodes.get(outside)->addEventHandler(QUV_HOVER_EVENT, hover.get(), 0);
    quvtest::frame(engine());
    move(120, 70);
    ASSERT_EQ(1, count(QUV_HOVER_EVENT));
    EXPECT_TRUE(engine().GUI_GetHover(outside));

    engine().GUI_SetModal(inside, 1);
    EXPECT_EQ(inside, engine().GUI_GetModalNode());
    move(121, 70);
    EXPECT_FALSE(engine().GUI_GetHover(outside));
    EXPECT_EQ(2, count(QUV_HOVER_EVENT));
    const quv::Event* down = press(MOUSEDOWN_EVENT, 1, 120, 70);
    EXPECT_FALSE(down->stop);
    EXPECT_EQ(-1, engine().GUI_GetFocusedNode());
    press(MOUSEDOWN_EVENT, 1, 30, 30);
    EXPECT_EQ(inside, engine().GUI_GetFocusedNode());
}

TEST_F(GUIInput, HoverEventsOnEnteringAndLeaving)
{
    const int group = addGroup(100, 50, 140, 90);
    const int quiet = addGroup(10, 10, 50, 50);
    osg::ref_ptr<Callback> hover = new Callback([this](const quv::Event& e) {
        heard.push_back({e.id, e.getId(), e.getMask()});
    });
    context().nodes.get(group)->addEventHandler(QUV_HOVER_EVENT, hover.get(), 0);
    quvtest::frame(engine());
    for (float x : {120.0f, 125.0f, 130.0f})
        move(x, 70);
    move(200, 200);
    move(210, 200);
    move(30, 30);
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ((std::vector<int>{heard[0].id, heard[0].value, heard[1].value}), (std::vector<int>{group, 1, 0}));
    EXPECT_TRUE(engine().GUI_GetHover(quiet)) << "hovered without any handler";
}

TEST_F(GUIInput, RemovingAHoveredWidgetThenMovingIsClean)
{
    const int group = addGroup(100, 50, 140, 90);
    osg::ref_ptr<Callback> hover = new Callback([](const quv::Event&) {});
    context().nodes.get(group)->addEventHandler(QUV_HOVER_EVENT, hover.get(), 0);
    quvtest::frame(engine());
    move(120, 70);
    ASSERT_TRUE(engine().GUI_GetHover(group));
    ASSERT_TRUE(engine().Node_Remove(group, true));
    quvtest::frame(engine());
    move(10, 10);
    move(120, 70);
    // The canvas goes too, with its window.
    engine().Node_Remove(canvas, true);
    move(120, 71);
    EXPECT_EQ(-1, engine().GUI_GetFocusedNode());
}

TEST_F(GUIInput, RemovingAContextWithFocusIsClean)
{
    const int other = engine().Context_Add();
    engine().Context_Set(other);
    const int group = engine().AddGUIGroup(0, -1);
    osg::ref_ptr<QuvGUINode> node = dynamic_cast<QuvGUINode*>(context().nodes.get(group));
    ASSERT_TRUE(node);
    engine().Context_Set(0);
    QuvGUIHandler* gui = QuvGUIHandler::find();
    ASSERT_TRUE(gui);
    osg::ref_ptr<QuvPickSurface> owner = new QuvCanvasPickSurface(
        dynamic_cast<QuvGUICanvas*>(context().nodes.get(canvas)), nullptr);
    gui->setFocus(node.get(), owner.get());
    ASSERT_TRUE(node->getFocus());
    node = nullptr;
    EXPECT_TRUE(engine().Context_Remove(other));
    EXPECT_EQ(nullptr, gui->getFocusNode());
    KeyEvent key(KEYDOWN_EVENT, 65, 0.0, 65, 0);
    QuvEventManager::get().sendEvent(key);
    EXPECT_EQ(1, count(KEYDOWN_EVENT));
}

TEST_F(GUIInput, ScreenCanvasDrawsItsWidgetsOnWindowPixels)
{
    addGroup(100, 50, 140, 90);
    // The scene behind stays: a red wall filling the view.
    quvtest::addModel(engine(), quvtest::quadAhead(20.0f, osg::Vec4(1, 0, 0, 1)), 0, -1);
    const std::vector<std::pair<int, int>> points = {{120, 70}, {102, 52}, {138, 88}, {90, 70}, {120, 95}};
    auto expectQuad = [&](const char* when) {
        const std::vector<quvtest::RGB> seen = frameReading(points);
        ASSERT_EQ(points.size(), seen.size());
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(quvtest::kGreen, seen[i]) << when << " " << points[i].first << "," << points[i].second;
        for (std::size_t i = 3; i < points.size(); ++i)
            EXPECT_EQ(quvtest::kRed, seen[i]) << when << " " << points[i].first << "," << points[i].second;
    };
    expectQuad("320 x 240");
    engine().Display_SetSize(400, 300);
    // The server resizes the window; the canvas follows its viewport.
    ASSERT_TRUE(quvtest::framesUntil(engine(), [&] {
        float scale[3];
        engine().Node_GetScale(canvas, scale, 66);
        return scale[0] == 400.0f && scale[1] == 300.0f;
    }, 20.0));
    expectQuad("400 x 300");
}

TEST_F(GUIInput, CanvasPickFindsTheWidgetNeverTheCursor)
{
    const int group = engine().AddGUIGroup(0, canvas);
    const int quad = quvtest::addModel(engine(), quvtest::flatQuad(100, 50, 140, 90, 0.0f, osg::Vec4(0, 1, 0, 1)), 0,
                                       group);
    quvtest::frame(engine());
    // The cursor (never picked) lies on the same point. Off the quad's
    // diagonal, where its two triangles would both be hit.
    engine().Node_SetTranslation(canvas, 123.0f, 68.0f, 0.0f, 64);
    std::list<QuvIntersectInfo> hits;
    ASSERT_TRUE(engine().Canvas_Pick(canvas, 123.0f / kWidth, 68.0f / kHeight, 65, 0, hits));
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(quad, hits.front().nodeId);
    hits.clear();
    engine().Node_SetVisible(canvas, 0, nullptr, 0);
    EXPECT_FALSE(engine().Canvas_Pick(canvas, 123.0f / kWidth, 68.0f / kHeight, 65, 0, hits));
    EXPECT_TRUE(hits.empty());
}

// The pick walks the canvas's graph: no other script thread may get in and
// change it meanwhile.
TEST_F(GUIInput, CanvasPickLetsNoOtherScriptThreadIn)
{
    const int group = engine().AddGUIGroup(0, canvas);
    const int quad = quvtest::addModel(engine(), quvtest::flatQuad(100, 50, 140, 90, 0.0f, osg::Vec4(0, 1, 0, 1)), 0,
                                       group);
    quvtest::frame(engine());
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    others->atOpen = [&] { engine().Node_Remove(group, true); };
    std::list<QuvIntersectInfo> hits;
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        EXPECT_TRUE(engine().Canvas_Pick(canvas, 123.0f / kWidth, 68.0f / kHeight, 65, 0, hits));
    }
    EXPECT_EQ(0, others->brackets);
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(quad, hits.front().nodeId);
    engine().Node_Remove(group, true);
}

} // namespace

namespace {

// A canvas in the world modes, centred on its origin, with a green quad at its middle.
class WorldCanvas : public GUIInput
{
protected:
    void SetUp() override
    {
        GUIInput::SetUp();
        if (!started())
            return;
        world = engine().AddGUICanvas(0, -1);
        engine().Node_SetAlignment(world, 4, nullptr);
        const int group = engine().AddGUIGroup(0, world);
        quvtest::addModel(engine(), quvtest::flatQuad(-40, -40, 40, 40, 0.0f, osg::Vec4(0, 1, 0, 1)), 0, group);
    }

    bool centreIsGreen() { return frameReading({{160, 120}})[0] == quvtest::kGreen; }

    int world = -1;
};

TEST_F(WorldCanvas, OverlayStaysOnItsWindowPixelsWhileTheViewMoves)
{
    ASSERT_EQ(0, engine().Canvas_GetRenderMode(world));
    EXPECT_TRUE(centreIsGreen());
    engine().View_SetTranslation(0, 3, 1, -4, 0, 0);
    engine().View_SetRotationEuler(0, 90.0f, 10.0f, 0.0f, 0, 0);
    EXPECT_TRUE(centreIsGreen());
}

TEST_F(WorldCanvas, WorldCanvasStaysInTheWorld)
{
    engine().Canvas_SetRenderWorld(world, 800, 600, 2.0f, -1.0f);
    float scale[3];
    engine().Node_GetScale(world, scale, 66);
    EXPECT_EQ(800.0f, scale[0]);
    engine().Node_SetTranslation(world, 0.0f, quvtest::kEyeHeight, 5.0f, 0);
    EXPECT_TRUE(centreIsGreen());
    engine().View_SetRotationEuler(0, 90.0f, 0.0f, 0.0f, 0, 0);
    EXPECT_FALSE(centreIsGreen());
}

TEST_F(WorldCanvas, StereoPassesGetTwoOverlayCamerasReusedNextFrame)
{
    engine().Window_SetStereoMode(0, 0x40);
    quvtest::frame(engine());
    quvtest::frame(engine());
    auto* canvas = dynamic_cast<QuvGUICanvas*>(context().nodes.get(world));
    ASSERT_TRUE(canvas);
    quv::CanvasOverlayCamera* cameras = canvas->getRoot()->getOverlayCamera();
    ASSERT_TRUE(cameras);
    ASSERT_EQ(2u, cameras->getNumCameras());
    const osg::Camera* first = cameras->getCamera(0);
    quvtest::frame(engine());
    EXPECT_EQ(2u, cameras->getNumCameras());
    EXPECT_EQ(first, cameras->getCamera(0));
}

} // namespace
