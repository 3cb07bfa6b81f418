// The engine as start-up builds it, in a working folder whose quvcore.cfg
// raises the log level and adds listen ports. One engine per process: every
// test here shares it and leaves it as it found it.

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/QuvEventManager.h"
#include "media/AudioDeviceList.h"
#include "render/QuvScene.h"
#include "render/QuvUser.h"
#include "render/QuvViewer.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/TempDir.h"

#include <osg/LightModel>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install("quv.logLevel = LOG_DEBUG\n"
                                                                       "quv.network.port_in = 5000 5001 word 5002\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvEngineState& state() { return QuvEngineState::get(); }

// Records the events it receives.
class Recorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        ids.push_back(event.id);
        messages.push_back(event.getMessage() ? event.getMessage() : "<null>");
        data.push_back(event.getData() ? event.getData() : "<null>");
    }
    std::vector<int> ids;
    std::vector<std::string> messages;
    std::vector<std::string> data;
};

std::list<int> ids(void (Quv::*getter)(std::list<int>&))
{
    std::list<int> out;
    (engine().*getter)(out);
    return out;
}

TEST(EngineStartup, ReadsTheWorkingFoldersConfiguration)
{
    ASSERT_NE(nullptr, quvtest::EngineEnvironment::engine());
    EXPECT_EQ(6, engine().Log_GetLevel());
    EXPECT_EQ((std::set<int>{4950, 5000, 5001}), state().listenPorts);
    EXPECT_EQ(4950, state().defaultNetworkPort);
    EXPECT_EQ("5.4", engine().Option_Get("quv.version", ""));
    EXPECT_EQ("64", engine().Option_Get("platform.bit", ""));
    EXPECT_EQ("x64", engine().Option_Get("platform.name", ""));
    EXPECT_EQ("winquv", state().mainWindowTitle);
    EXPECT_EQ('/', state().installDirectory.back());
}

TEST(EngineStartup, BuildsContextZeroWithItsObjects)
{
    EXPECT_EQ(0, engine().Context_Get());
    EXPECT_EQ(0, engine().Context_GetController());
    EXPECT_TRUE(engine().Context_IsController());
    EXPECT_EQ((std::list<int>{0, 1, 2, 3, 4, 5}), ids(&Quv::Object_GetScenes));
    EXPECT_EQ((std::list<int>{0}), ids(&Quv::Object_GetViews));
    std::list<int> windows;
    engine().Object_GetWindows(windows, true);
    EXPECT_EQ((std::list<int>{0}), windows);
    int user = state().context().mainUser;
    auto* mainUser = dynamic_cast<QuvUser*>(state().context().nodes.get(user));
    ASSERT_NE(nullptr, mainUser);
    EXPECT_EQ("MainUser", mainUser->GetName());
    EXPECT_FALSE(engine().IsInitialized());
    EXPECT_FALSE(engine().Done());
    EXPECT_TRUE(engine().IsMainThread());
}

TEST(EngineStartup, RegistersTheStandingTasksAndTheViewManager)
{
    QuvEventManager& hub = QuvEventManager::get();
    EXPECT_EQ(4u, hub.numRegistered(UPDATE_EVENT));
    for (int event : {MOUSEDOWN_EVENT, MOUSEUP_EVENT, MOUSE_MOVE_EVENT, MOUSEWHEEL_EVENT, KEYDOWN_EVENT, KEYUP_EVENT})
    {
        EXPECT_EQ(1u, hub.numRegistered(event)) << "event " << event;
        // A handler at -10 runs before one added at -10 later, and after one at -11.
        osg::ref_ptr<Recorder> before = new Recorder, after = new Recorder;
        hub.addHandler(event, before.get(), -11);
        hub.addHandler(event, after.get(), -9);
        quv::Event probe(event);
        hub.sendEvent(probe);
        EXPECT_EQ(1u, before->ids.size());
        EXPECT_EQ(1u, after->ids.size());
        hub.removeHandler(event, before.get());
        hub.removeHandler(event, after.get());
    }
}

TEST(EngineStartup, PutsTheGraphicsStateIntoTheGlobalData)
{
    auto* value = engine().GetGlobalData().getValue<osg::State*>("osg_state");
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(state().viewer->getState(), *value);
}

TEST(EngineOptions, MaxFrameRateActionSetsTheFramePeriod)
{
    struct Case
    {
        const char* value;
        double period;
    };
    for (Case c : {Case{"30", 1.0 / 30.0}, Case{"0", 0.0}, Case{"-5", 0.0}})
    {
        engine().Option_Set("quv.max_frame_rate", c.value, true);
        EXPECT_DOUBLE_EQ(c.period, state().framePeriod) << c.value;
    }
    engine().Option_Set("quv.max_frame_rate", "30", false);
    EXPECT_DOUBLE_EQ(0.0, state().framePeriod);
    EXPECT_EQ("30", engine().Option_Get("quv.max_frame_rate", ""));
    engine().Option_Set("quv.max_frame_rate", nullptr, true);
}

TEST(EngineOptions, NotifiedChangesSendOptionEvents)
{
    osg::ref_ptr<Recorder> recorder = new Recorder;
    QuvEventManager::get().addHandler(OPTION_EVENT, recorder.get(), 0);
    int encoding = engine().Encoding_Get();

    engine().Option_Set("quv.text.encoding", "utf8", true);  // case-sensitive: no change
    EXPECT_EQ(encoding, engine().Encoding_Get());
    engine().Option_Set("quv.some.option", "1", true);       // no action, event only
    engine().Option_Set("quv.some.option", "2", false);      // no event
    engine().Option_Set("quv.some.option", nullptr, true);   // erased, event with null value
    EXPECT_EQ("fallback", engine().Option_Get("quv.some.option", "fallback"));

    EXPECT_EQ((std::vector<int>{OPTION_EVENT, OPTION_EVENT, OPTION_EVENT}), recorder->ids);
    EXPECT_EQ((std::vector<std::string>{"quv.text.encoding", "quv.some.option", "quv.some.option"}),
              recorder->messages);
    EXPECT_EQ((std::vector<std::string>{"utf8", "1", "<null>"}), recorder->data);
    EXPECT_FALSE(engine().Option_Set("", "x", true));
    EXPECT_EQ(3u, recorder->ids.size());
    QuvEventManager::get().removeHandler(OPTION_EVENT, recorder.get());
    engine().Option_Set("quv.text.encoding", nullptr, false);
}

TEST(EngineOptions, TextEncodingActionTakesNumbersAndExactNames)
{
    engine().Option_Set("quv.text.encoding", "ASCII", true);
    EXPECT_EQ(1, engine().Encoding_Get());
    engine().Option_Set("quv.text.encoding", "2", true);
    EXPECT_EQ(2, engine().Encoding_Get());
    engine().Option_Set("quv.text.encoding", "AUTO", true);
    EXPECT_EQ(2, engine().Encoding_Get());
    engine().Option_Set("quv.text.encoding", nullptr, false);
}

TEST(EngineOptions, WindowActionsWaitForTheWindowAndTheSameValueActsAgain)
{
    osg::ref_ptr<Recorder> recorder = new Recorder;
    QuvEventManager::get().addHandler(OPTION_EVENT, recorder.get(), 0);
    // No window yet: the icon and visibility actions find nothing to change.
    engine().Option_Set("quv.window.icon", "icon.png", true);
    engine().Option_Set("quv.window.visible", "0", true);
    EXPECT_FALSE(state().viewer->getRenderSurface()->getVisible());
    engine().Option_Set("quv.window.visible", "1", true);
    EXPECT_TRUE(state().viewer->getRenderSurface()->getVisible());
    engine().Option_Set("quv.dwm_composition", "0", true);

    // The same value again runs the action again. The device list is published
    // once: while it holds devices a later update publishes nothing new.
    engine().Option_Set("quv.audio.update_devices", "1", true);
    const int listed = static_cast<int>(AudioDeviceList::get().devices().size());
    EXPECT_EQ(listed, engine().Option_GetInt("quv.audio.device_count", -1));
    engine().Option_Set("quv.audio.device_count", "5", false);
    engine().Option_Set("quv.audio.update_devices", "1", true);
    EXPECT_EQ(listed == 0 ? 0 : 5, engine().Option_GetInt("quv.audio.device_count", -1));
    EXPECT_EQ(6u, recorder->ids.size());
    QuvEventManager::get().removeHandler(OPTION_EVENT, recorder.get());
    for (const char* name : {"quv.window.icon", "quv.window.visible", "quv.dwm_composition",
                             "quv.audio.update_devices", "quv.audio.device_count"})
        engine().Option_Set(name, nullptr, false);
}

TEST(EngineOptions, LightModelActions)
{
    osg::StateSet* stateSet = state().viewer->getGlobalStateSet();
    stateSet->removeAttribute(osg::StateAttribute::LIGHTMODEL);
    quvtest::NotifyCapture log(osg::INFO);

    engine().Option_Set("quv.lightModel.ambient", "0.5 0.5", true);
    EXPECT_EQ(nullptr, stateSet->getAttribute(osg::StateAttribute::LIGHTMODEL));

    engine().Option_Set("quv.lightModel.twoSided", "0", true);
    auto* model = dynamic_cast<osg::LightModel*>(stateSet->getAttribute(osg::StateAttribute::LIGHTMODEL));
    ASSERT_NE(nullptr, model);
    EXPECT_FALSE(model->getTwoSided());
    EXPECT_TRUE(log.lines().empty());

    engine().Option_Set("quv.lightModel.ambient", "0.25, 0.5, 1", true);
    EXPECT_EQ(osg::Vec4(0.25f, 0.5f, 1.0f, 1.0f), model->getAmbientIntensity());
    EXPECT_TRUE(log.hasLine("** INFO: Ambient light model set to 0.25, 0.5, 1"));

    for (const char* name : {"quv.lightModel.ambient", "quv.lightModel.twoSided"})
        engine().Option_Set(name, nullptr, false);
    stateSet->removeAttribute(osg::StateAttribute::LIGHTMODEL);
}

TEST(EngineLog, SetLevelRefusesLevelsOutsideTheTable)
{
    quvtest::NotifyCapture log;
    int level = engine().Log_GetLevel();
    EXPECT_EQ(level, engine().Log_SetLevel(5));
    EXPECT_EQ(level, engine().Log_GetLevel());
    EXPECT_TRUE(log.hasLine("** ERROR: Invalid log level: 5"));
    EXPECT_EQ(level, engine().Log_SetLevel(4));
    EXPECT_EQ(4, engine().Log_SetLevel(level));
}

TEST(EngineLog, PrintsTextAndFormatsAtTheirLevels)
{
    quvtest::NotifyCapture log(osg::NOTICE);
    engine().Log_Print("** status line\n", -1);      // splash level -1 also prints at 3
    engine().Log_Print("** quiet\n", -2);            // splash only
    engine().Log_Print(osg::NOTICE, "** %s %d\n", "value", 42);
    engine().Log_Print(osg::INFO, "** hidden %d\n", 1);
    EXPECT_EQ((std::vector<std::string>{"** status line", "** value 42"}), log.lines());
    EXPECT_TRUE(engine().Log_IsLevelEnabled(-3)); // the splash manager lives until the render loop
    EXPECT_TRUE(engine().Log_IsLevelEnabled(-1));
    EXPECT_FALSE(engine().Log_IsLevelEnabled(osg::INFO));
}

TEST(EngineLog, ErrorRecord)
{
    EXPECT_EQ(0, engine().Error_GetLast());
    EXPECT_EQ("No error", engine().Error_GetString(0));
    EXPECT_EQ("", engine().Error_GetString(1));
    EXPECT_EQ("Graphics window is already created", engine().Error_GetString(8));
    EXPECT_EQ("Invalid error code", engine().Error_GetString(9));
    EXPECT_EQ("Invalid error code", engine().Error_GetString(-1));
}

TEST(EngineEncoding, FromTextAndFromFile)
{
    quvtest::TempDir dir;
    quvtest::NotifyCapture log;
    engine().Encoding_Set(1);
    engine().Encoding_Set(3);
    engine().Encoding_Set(0);
    EXPECT_EQ(1, engine().Encoding_Get());

    engine().Encoding_SetFromFile(dir.write("short.py", "\xEF\xBB").c_str());
    EXPECT_EQ(1, engine().Encoding_Get());
    engine().Encoding_SetFromFile(dir.write("bom.py", "\xEF\xBB\xBFprint(1)\n").c_str());
    EXPECT_EQ(2, engine().Encoding_Get());
    EXPECT_TRUE(log.hasLine("** INFO: Setting default encoding to UTF8"));
    engine().Encoding_SetFromFile(dir.write("plain.py", "print(1)\n").c_str());
    EXPECT_EQ(1, engine().Encoding_Get());
    engine().Encoding_SetFromFile(dir.file("missing.py").c_str());
    EXPECT_EQ(1, engine().Encoding_Get());
    engine().Encoding_Set(2);
}

TEST(EngineContexts, ASecondContextSharesSceneZeroAndHasItsOwnObjects)
{
    int id = engine().Context_Add();
    EXPECT_EQ(1, id);
    EXPECT_EQ(0, engine().Context_Get());
    QuvContext* main = state().contexts.get(0);
    QuvContext* second = state().contexts.get(1);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(main->scenes.get(0), second->scenes.get(0));
    EXPECT_EQ(1, second->scenes.size());
    EXPECT_NE(main->views.get(0), second->views.get(0));
    EXPECT_NE(main->windows.get(0), second->windows.get(0));
    EXPECT_NE(nullptr, second->nodes.get(second->mainUser));

    // Removing the current, controlling context makes context 0 both again,
    // and its view manager no longer hears input.
    unsigned keyHandlers = QuvEventManager::get().numRegistered(KEYDOWN_EVENT);
    engine().Context_Set(1);
    engine().Context_SetController(1);
    EXPECT_EQ(1, engine().Context_Get());
    EXPECT_TRUE(engine().Context_Remove(1));
    EXPECT_EQ(0, engine().Context_Get());
    EXPECT_EQ(0, engine().Context_GetController());
    EXPECT_EQ(keyHandlers - 1, QuvEventManager::get().numRegistered(KEYDOWN_EVENT));
    EXPECT_FALSE(engine().Context_Remove(1));
}

TEST(EngineContexts, TheMainContextCannotBeRemoved)
{
    quvtest::NotifyCapture log;
    EXPECT_FALSE(engine().Context_Remove(0));
    EXPECT_TRUE(log.hasLine("** ERROR: Cannot delete main context"));
    engine().Context_Set(7);
    engine().Context_SetController(7);
    EXPECT_EQ(0, engine().Context_Get());
    EXPECT_EQ(0, engine().Context_GetController());
}

TEST(EngineObjects, AddIdReservesInTheTableOfTheType)
{
    QuvIDTable<QuvScene>& scenes = state().context().scenes;
    int size = scenes.size();
    engine().Object_AddID(size + 10, 4);
    EXPECT_EQ(size + 11, scenes.size());
    EXPECT_EQ(size, engine().AddScene());
    engine().Object_AddID(3, 99); // no such table: nothing
    // Undo: drop the scene and the reserved gap.
    scenes.remove(size);
    for (int id = size; id <= size + 10; ++id)
        scenes.reserveID(id);
}

TEST(EngineObjects, ObjectEventsReachOnlyTheObjectsOwnHandlers)
{
    osg::ref_ptr<Recorder> own = new Recorder, global = new Recorder;
    int user = state().context().mainUser;
    const int event = QuvEventManager::get().getEventID("ENGINE_TEST_EVENT");
    QuvEventManager::get().addHandler(event, global.get(), 0);
    engine().Object_AddEventHandler(user, 1, event, own.get(), 0);
    engine().Object_AddEventHandler(0, 2, event, own.get(), 0); // views have no handler lists

    engine().Object_SendEvent(user, 1, quv::Event(event));
    engine().Object_SendEvent(0, 2, quv::Event(event));
    engine().Object_SendEvent(999, 1, quv::Event(event));
    EXPECT_EQ(1u, own->ids.size());
    EXPECT_TRUE(global->ids.empty());

    engine().Object_RemoveEventHandler(user, 1, event, own.get());
    engine().Object_SendEvent(user, 1, quv::Event(event));
    EXPECT_EQ(1u, own->ids.size());
    QuvEventManager::get().removeHandler(global.get());
}

// Last: the done flag stays set.
TEST(EngineZZ, QuitSetsDone)
{
    EXPECT_FALSE(engine().Done());
    engine().Quit();
    EXPECT_TRUE(engine().Done());
}

} // namespace
