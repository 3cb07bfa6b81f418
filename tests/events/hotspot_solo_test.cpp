// Hotspots: one-shot regions tested against view 0 on every UPDATE_EVENT at
// priority 10, raising HOTSPOT_EVENT once.

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "events/QuvHotspot.h"
#include "tests/support/EngineEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

int frameNumber = 0;

void frame()
{
    ++frameNumber;
    QuvEventManager::get().sendEvent(UpdateEvent(frameNumber, 0.016, frameNumber * 0.016));
}

// Records the HOTSPOT_EVENTs it hears.
class Recorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        ids.push_back(event.getId());
        positions.push_back({event.getX(), event.getY(), event.getZ()});
        if (onEvent)
            onEvent(event.getId());
    }
    std::vector<int> ids;
    std::vector<std::vector<float>> positions;
    std::function<void(int)> onEvent;
};

class HotspotTest : public ::testing::Test
{
protected:
    void SetUp() override { engine().View_SetTranslation(0, 0, 1.82f, 0, 0, 0); }
    void TearDown() override { QuvEventManager::get().removeHandler(recorder.get()); }

    void listen() { QuvEventManager::get().addHandler(HOTSPOT_EVENT, recorder.get(), 0); }
    void standAt(float x, float y, float z) { engine().View_SetTranslation(0, x, y, z, 0, 0); }
    int waiting() { return QuvHotspot::find() ? QuvHotspot::find()->size() : 0; }

    osg::ref_ptr<Recorder> recorder = new Recorder;
};

TEST_F(HotspotTest, RegionsByType)
{
    struct Case
    {
        const char* name;
        int type;
        float a, b, c, d, e, f;
        float x, y, z;
        bool fires;
    };
    const std::vector<Case> cases{
        {"rect in, any height", 1, 0, 0, 1, 1, 0, 0, 0.5f, 10, -0.5f, true},
        {"rect in, outside", 1, 0, 0, 1, 1, 0, 0, 1.5f, 0, 0, false},
        {"rect in, on the x border", 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, false},
        {"rect in, on the z border", 1, 0, 0, 1, 1, 0, 0, 0, 0, -1, false},
        {"rect in, off centre", 1, 5, 5, 1, 1, 0, 0, 5.5f, 0, 4.5f, true},
        {"rect out, outside", 2, 0, 0, 1, 1, 0, 0, 0, 0, 3, true},
        {"rect out, inside", 2, 0, 0, 1, 1, 0, 0, 0, 0, 0, false},
        {"rect out, on the border", 2, 0, 0, 1, 1, 0, 0, 1, 0, 0, false},
        {"circle in", 3, 0, 0, 1, 0, 0, 0, 0.6f, 0, 0.6f, true},
        {"circle in, corner outside", 3, 0, 0, 1, 0, 0, 0, 0.8f, 0, 0.8f, false},
        {"circle in, on the border", 3, 0, 0, 1, 0, 0, 0, 0, 0, 1, false},
        {"circle out", 4, 0, 0, 1, 0, 0, 0, 0.8f, 0, 0.8f, true},
        {"circle out, on the border", 4, 0, 0, 1, 0, 0, 0, 1, 0, 0, false},
        {"box in, height outside", 5, 0, 0, 1, 1, 0.5f, 1.8f, 0, 1.0f, 0, false},
        {"box in, height inside", 5, 0, 0, 1, 1, 0.5f, 1.8f, 0, 1.5f, 0, true},
        {"box in, on the height border", 5, 0, 0, 1, 1, 0.5f, 1.5f, 0, 1.0f, 0, false},
        {"box out, by height", 6, 0, 0, 1, 1, 0.5f, 1.8f, 0, 1.0f, 0, true},
        {"box out, by x", 6, 0, 0, 1, 1, 0.5f, 1.8f, 2, 1.8f, 0, true},
        {"box out, inside", 6, 0, 0, 1, 1, 0.5f, 1.8f, 0, 1.8f, 0, false},
        {"box out, on the height border", 6, 0, 0, 1, 1, 0.5f, 1.5f, 0, 1.0f, 0, false},
        {"unknown type", 7, 0, 0, 100, 100, 100, 0, 0, 0, 0, false},
        {"type 0", 0, 0, 0, 100, 100, 100, 0, 0, 0, 0, false},
    };
    listen();
    int id = 0;
    for (const Case& c : cases)
    {
        ++id;
        standAt(c.x, c.y, c.z);
        recorder->ids.clear();
        engine().Hotspot_Add(id, c.type, -1, c.a, c.b, c.c, c.d, c.e, c.f);
        frame();
        frame();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fires ? std::vector<int>{id} : std::vector<int>{}, recorder->ids);
        EXPECT_EQ(c.fires ? 0 : 1, waiting());
        engine().Hotspot_Remove(id);
        EXPECT_EQ(0, waiting());
    }
}

TEST_F(HotspotTest, EventCarriesTheTestedPosition)
{
    listen();
    standAt(0.5f, 10, -0.5f);
    engine().Hotspot_Add(3, 1, -1, 0, 0, 1, 1, 0, 0);
    frame();
    ASSERT_EQ(1u, recorder->positions.size());
    EXPECT_EQ((std::vector<float>{0.5f, 10, -0.5f}), recorder->positions[0]);
}

TEST_F(HotspotTest, RegionTravelsWithItsNode)
{
    listen();
    const int node = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(node, 10, 0, 20, 0);
    engine().Hotspot_Add(1, 1, node, 1, 2, 0.5f, 0.5f, 0, 0);
    standAt(1, 0, 2);
    frame();
    EXPECT_TRUE(recorder->ids.empty());
    standAt(11, 0, 22);
    frame();
    EXPECT_EQ(std::vector<int>{1}, recorder->ids);
}

TEST_F(HotspotTest, TwoFiredInOneUpdateArriveInOrderOfAddition)
{
    listen();
    engine().Hotspot_Add(9, 3, -1, 0, 0, 5, 0, 0, 0);
    engine().Hotspot_Add(4, 1, -1, 0, 0, 5, 5, 0, 0);
    engine().Hotspot_Add(6, 2, -1, 0, 0, 5, 5, 0, 0);
    frame();
    EXPECT_EQ((std::vector<int>{9, 4}), recorder->ids);
    EXPECT_EQ(1, waiting());
}

TEST_F(HotspotTest, NothingFiresOrGoesWhileNoOneListens)
{
    engine().Hotspot_Add(1, 1, -1, 0, 0, 1, 1, 0, 0);
    frame();
    frame();
    EXPECT_EQ(1, waiting());
    listen();
    frame();
    EXPECT_EQ(std::vector<int>{1}, recorder->ids);
    EXPECT_EQ(0, waiting());
}

TEST_F(HotspotTest, ReAddingAnIdReplacesTheRegion)
{
    listen();
    engine().Hotspot_Add(1, 1, -1, 50, 50, 1, 1, 0, 0);
    engine().Hotspot_Add(2, 1, -1, 50, 50, 1, 1, 0, 0);
    engine().Hotspot_Add(1, 1, -1, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(2, waiting());
    engine().Hotspot_Remove(77);
    EXPECT_EQ(2, waiting());
    frame();
    EXPECT_EQ(std::vector<int>{1}, recorder->ids);
    EXPECT_EQ(1, waiting());
}

TEST_F(HotspotTest, HandlerReAddingTheFiredIdWaitsForTheNextUpdate)
{
    listen();
    recorder->onEvent = [](int id) { engine().Hotspot_Add(id, 1, -1, 0, 0, 1, 1, 0, 0); };
    engine().Hotspot_Add(5, 1, -1, 0, 0, 1, 1, 0, 0);
    frame();
    EXPECT_EQ(std::vector<int>{5}, recorder->ids);
    EXPECT_EQ(1, waiting());
    recorder->onEvent = nullptr;
    frame();
    EXPECT_EQ((std::vector<int>{5, 5}), recorder->ids);
    EXPECT_EQ(0, waiting());
}

TEST_F(HotspotTest, TesterRunsAtPriorityTenOfTheFrame)
{
    listen();
    engine().Hotspot_Add(1, 1, -1, 0, 0, 1, 1, 0, 0);
    // Each probe notes how many hotspot events were heard when it ran.
    struct Probe : quv::EventHandler
    {
        explicit Probe(Recorder& r) : recorder(r) {}
        void handleWindowMessage(quv::WindowMessage&) override {}
        void handleEvent(const quv::Event&) override { heard.push_back(static_cast<int>(recorder.ids.size())); }
        Recorder& recorder;
        std::vector<int> heard;
    };
    osg::ref_ptr<Probe> early = new Probe(*recorder);
    osg::ref_ptr<Probe> late = new Probe(*recorder);
    QuvEventManager::get().addHandler(UPDATE_EVENT, early.get(), 9);
    QuvEventManager::get().addHandler(UPDATE_EVENT, late.get(), 11);
    frame();
    EXPECT_EQ(std::vector<int>{0}, early->heard);
    EXPECT_EQ(std::vector<int>{1}, late->heard);
    QuvEventManager::get().removeHandler(early.get());
    QuvEventManager::get().removeHandler(late.get());
}

TEST_F(HotspotTest, FacadeUpdateRunsTheTesterWhateverTheEvent)
{
    listen();
    engine().Hotspot_Remove(1); // no tester yet: nothing
    engine().Hotspot_Update(quv::Event(KEYDOWN_EVENT));
    engine().Hotspot_Add(1, 1, -1, 0, 0, 1, 1, 0, 0);
    engine().Hotspot_Update(quv::Event(KEYDOWN_EVENT));
    EXPECT_EQ(std::vector<int>{1}, recorder->ids);
    ASSERT_NE(nullptr, QuvHotspot::find());
    EXPECT_EQ(engine().View_Get(0), QuvHotspot::find()->getView());
}

} // namespace
