// Extensions: loading, reusing a loaded instance, the failures and the
// application interface as the test extension (built against the frozen
// headers) reaches it. Each test loads its own copy of the extension library,
// so one instance never decides for another test.

#include "core/Data.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "events/plugins/QuvExtensionHandler.h"
#include "events/plugins/QuvHookManager.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

// Installs the test extension (or a variant) as lib<name>.so; its name for AddExtension.
std::string installExtension(const std::string& name, const std::string& library = "test_ext")
{
    quvtest::InstallationEnvironment& env = quvtest::InstallationEnvironment::get();
    quvtest::InstallationEnvironment::copyPlugin("lib" + library + ".so", env.folder(env.installation(), "plug-ins"),
                                                 "lib" + name + ".so");
    return name + ".dll";
}

class RecordingHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override { ids.push_back(event.id); }
    std::vector<int> ids;
};

TEST(ExtensionHost, AnExtensionWithoutANameIsListedWithAnEmptyOne)
{
    const std::string name = installExtension("ext_nameless");
    quv::Data data;
    data.setValue("nameless", true);
    testing::internal::CaptureStdout();
    const int id = engine().AddExtension(name.c_str(), data);
    EXPECT_EQ("ext_nameless.dll         \t\n", testing::internal::GetCapturedStdout());
    ASSERT_GE(id, 0);
    EXPECT_EQ(nullptr, engine().Extension_GetName(id));
}

TEST(ExtensionHost, ASecondAddOfALoadedLibraryAnswersTheFirstIdAndKeepsItsRecord)
{
    const std::string name = installExtension("ext_reuse");
    quvtest::PluginCallLog log;
    quv::Data first;
    first.setValue("anything", 1);
    testing::internal::CaptureStdout();
    const int id = engine().AddExtension(name.c_str(), first);
    EXPECT_EQ("ext_reuse.dll            \tTest extension\n", testing::internal::GetCapturedStdout());
    ASSERT_GE(id, 0);
    EXPECT_TRUE(first.values.empty()) << "the record is emptied after the create call";
    EXPECT_STREQ("Test extension", engine().Extension_GetName(id));
    EXPECT_STREQ("ext_reuse.dll", engine().Extension_GetFilename(id));

    quv::Data second;
    second.setValue("kept", 2);
    quvtest::NotifyCapture capture(osg::INFO);
    EXPECT_EQ(id, engine().AddExtension(name.c_str(), second));
    EXPECT_TRUE(capture.hasLine("** INFO: Returning existing instance of extension: ext_reuse.dll"));
    EXPECT_EQ(2, second.getValueOr("kept", 0)) << "a returned instance leaves the record alone";
    EXPECT_EQ(1u, log.starting("CreateQuvaneExtension").size());
    EXPECT_EQ(1u, log.starting("SetQuvaneApplication").size());

    EXPECT_EQ(nullptr, engine().Extension_GetName(id + 1));
    EXPECT_EQ(nullptr, engine().Extension_GetFilename(-1));
    quv::Data ignored;
    engine().Extension_Command(id + 1, ignored);
    EXPECT_TRUE(ignored.values.empty());
}

// Loading the library and making the extension run with other script
// threads let in; the table is read and filled once they are held out.
TEST(ExtensionHost, TheExtensionIsRegisteredOnlyOnceOtherScriptThreadsAreHeldOut)
{
    const std::string name = installExtension("ext_unlocked");
    auto extensions = [] {
        int count = 0;
        QuvEngineState::get().context().extensions.forEach([&count](int, QuvExtensionHandler*) { ++count; });
        return count;
    };
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    std::vector<int> seen;
    others->atOpen = [&] { seen.push_back(extensions()); };
    others->atClose = [&] { seen.push_back(extensions()); };
    const int before = extensions();
    quv::Data data;
    testing::internal::CaptureStdout();
    int id = -1;
    {
        quvtest::IntrudingYield::Installed installed(others.get());
        id = engine().AddExtension(name.c_str(), data);
    }
    testing::internal::GetCapturedStdout();
    ASSERT_GE(id, 0);
    EXPECT_EQ(2, others->brackets) << "the library's load and the extension's creation";
    EXPECT_EQ(std::vector<int>(4, before), seen);
    EXPECT_EQ(before + 1, extensions());
}

TEST(ExtensionHost, ASharedFirstInstanceLetsFurtherCallsMakeNewInstances)
{
    const std::string name = installExtension("ext_shared");
    quv::Data shared;
    shared.setValue("allowMultipleInstances", true);
    const int first = engine().AddExtension(name.c_str(), shared);
    quv::Data plain;
    const int second = engine().AddExtension(name.c_str(), plain);
    quv::Data again;
    const int third = engine().AddExtension(name.c_str(), again);
    ASSERT_GE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third) << "only the first instance of the library decides";
    EXPECT_NE(first, third);

    // A value of another type counts as false.
    const std::string other = installExtension("ext_not_bool");
    quv::Data notBool;
    notBool.setValue("allowMultipleInstances", 1);
    const int single = engine().AddExtension(other.c_str(), notBool);
    quv::Data next;
    EXPECT_EQ(single, engine().AddExtension(other.c_str(), next));
}

struct FailureCase
{
    const char* name;
    const char* library;
    bool failCreate;
    const char* line; // after the library's name is appended
};

class ExtensionHostFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(ExtensionHostFailure, LogsItsLineAnswersMinusOneAndEmptiesTheRecord)
{
    const FailureCase& c = GetParam();
    const std::string name = installExtension(std::string("ext_") + c.name, c.library);
    quv::Data data;
    data.setValue("fail", c.failCreate);
    quvtest::NotifyCapture capture;
    EXPECT_EQ(-1, engine().AddExtension(name.c_str(), data));
    EXPECT_TRUE(capture.hasLine(c.line + name)) << capture.text();
    EXPECT_TRUE(data.values.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionHostFailure,
    testing::Values(FailureCase{"no_create", "test_ext_no_create", false, "** ERROR: CreateQuvaneExtension() not defined for "},
                    FailureCase{"null", "test_ext", true, "** ERROR: Failed to create extension: "}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ExtensionHost, AMissingLibraryGivesMinusOneAndTheLoadersLineOnly)
{
    quv::Data data;
    data.setValue("kept", 1);
    quvtest::NotifyCapture capture(osg::WARN);
    EXPECT_EQ(-1, engine().AddExtension("no_such_extension.dll", data));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to load plug-in: 'no_such_extension.dll'")) << capture.text();
    EXPECT_EQ(1u, capture.lines().size()) << capture.text();
    EXPECT_EQ(1, data.getValueOr("kept", 0)) << "no library, no create call: the record stays";
}

TEST(ExtensionHost, TheApplicationExportIsOptionalAndEveryLibraryGetsTheSameObject)
{
    quvtest::PluginCallLog log;
    for (const char* copy : {"ext_app_a", "ext_app_b"})
    {
        quv::Data data;
        ASSERT_GE(engine().AddExtension(installExtension(copy).c_str(), data), 0);
    }
    quv::Data data;
    EXPECT_GE(engine().AddExtension(installExtension("ext_no_app", "test_ext_no_application").c_str(), data), 0);
    const std::vector<std::string> received = log.starting("SetQuvaneApplication");
    ASSERT_EQ(2u, received.size());
    EXPECT_EQ(received[0], received[1]);
    EXPECT_EQ(3u, log.starting("CreateQuvaneExtension").size());
}

TEST(ExtensionHost, ACallersClusterClientValueIsKept)
{
    quvtest::PluginCallLog log;
    quv::Data preset;
    preset.setValue("cluster_client", 5);
    engine().AddExtension(installExtension("ext_cluster_a").c_str(), preset);
    quv::Data plain;
    engine().AddExtension(installExtension("ext_cluster_b").c_str(), plain);
    EXPECT_EQ((std::vector<std::string>{"CreateQuvaneExtension cluster_client=other",
                                        "CreateQuvaneExtension cluster_client=false"}),
              log.starting("CreateQuvaneExtension"));
}

// The application interface as the extension calls it.
class ApplicationInterface : public testing::Test
{
protected:
    void SetUp() override
    {
        quv::Data data;
        _id = engine().AddExtension(installExtension("ext_application").c_str(), data);
        ASSERT_GE(_id, 0);
    }

    // Runs the operation through the extension; the record holds the result.
    quv::Data run(const char* op, quv::Data data = quv::Data())
    {
        data.setValue("op", op);
        engine().Extension_Command(_id, data);
        EXPECT_FALSE(data.hasValue("unknown")) << op;
        return data;
    }
    template <typename T>
    T result(const char* op, quv::Data data = quv::Data())
    {
        quv::Data out = run(op, std::move(data));
        const T* value = out.getValue<T>("result");
        EXPECT_NE(nullptr, value) << op;
        return value ? *value : T();
    }

    int _id = -1;
};

quv::Data with(const char* name, const char* value = nullptr, int number = 0)
{
    quv::Data data;
    data.setValue("name", name);
    if (value)
        data.setValue("value", value);
    data.setValue("int", number);
    return data;
}

TEST_F(ApplicationInterface, OptionsGlobalDataClusterFramesAndResourcesAnswerAsTheFacade)
{
    EXPECT_EQ(&engine().GetGlobalData(), result<quv::Data*>("GetGlobalData"));

    run("Option_Set", with("test.extension.text", "2.5"));
    EXPECT_EQ("2.5", engine().Option_Get("test.extension.text", ""));
    EXPECT_EQ(std::string("2.5"), result<std::string>("Option_Get", with("test.extension.text", "default")));
    EXPECT_EQ(std::string("default"), result<std::string>("Option_Get", with("test.extension.none", "default")));
    EXPECT_EQ(2.5, result<double>("Option_GetDouble", with("test.extension.text")));
    EXPECT_EQ(0.25f, result<float>("Option_GetFloat", with("test.extension.none")));
    run("Option_Set", with("test.extension.int", "12"));
    EXPECT_EQ(12, result<int>("Option_GetInt", with("test.extension.int")));
    EXPECT_EQ(7, result<int>("Option_GetInt", with("test.extension.none")));

    quv::Data mask;
    mask.setValue("mask", 6ull);
    run("Cluster_SetMask", mask);
    EXPECT_EQ(6u, engine().Cluster_GetMask());
    EXPECT_EQ(6ull, result<unsigned long long>("Cluster_GetMask"));
    engine().Cluster_SetMask(1);
    EXPECT_EQ(static_cast<unsigned long long>(engine().Cluster_GetID()), result<unsigned long long>("Cluster_GetID"));
    EXPECT_EQ(engine().Cluster_IsRunning(), result<bool>("Cluster_IsRunning"));
    EXPECT_EQ(engine().Cluster_IsMaster(), result<bool>("Cluster_IsMaster"));
    EXPECT_EQ(engine().Cluster_IsClient(), result<bool>("Cluster_IsClient"));

    const double before = engine().GetTick();
    const double tick = result<double>("GetTick");
    EXPECT_LE(before, tick);
    EXPECT_LE(tick, engine().GetTick());
    EXPECT_EQ(engine().Frame_GetNumber(), result<int>("Frame_GetNumber"));
    EXPECT_EQ(engine().Frame_GetTimeStamp(), result<double>("Frame_GetTimeStamp"));
    EXPECT_EQ(engine().Frame_GetElapsed(), result<double>("Frame_GetElapsed"));

    EXPECT_EQ(engine().Resource_GetQuvanePath(), result<std::string>("Resource_GetQuvanePath"));
    EXPECT_EQ(engine().Resource_GetCapture(), result<bool>("Resource_GetCapture"));
    run("Resource_AddCaptureFile", with("captured.txt"));
    run("Resource_AddCaptureFileLoader", with("captured.ive"));
}

TEST_F(ApplicationInterface, LogPrintFormatsTheArgumentsAtTheLevelAndOnlyWhenEnabled)
{
    quv::Data data = with("value", nullptr, 42);
    data.setValue("level", static_cast<int>(osg::WARN));
    {
        quvtest::NotifyCapture capture(osg::WARN);
        run("Log_Print", data);
        const std::vector<std::string> through = capture.lines();
        capture.clear();
        engine().Log_Print(osg::WARN, "%s %d", "value", 42);
        EXPECT_EQ(capture.lines(), through);
        EXPECT_TRUE(capture.hasLine("value 42")) << capture.text();
    }
    {
        quvtest::NotifyCapture capture(osg::WARN);
        data.setValue("level", static_cast<int>(osg::INFO));
        run("Log_Print", data);
        EXPECT_EQ("", capture.text()) << "the level is disabled";
        EXPECT_FALSE(result<bool>("Log_IsLevelEnabled", with("", nullptr, osg::INFO)));
        EXPECT_TRUE(result<bool>("Log_IsLevelEnabled", with("", nullptr, osg::WARN)));
    }
}

TEST_F(ApplicationInterface, EventOperationsReachTheHub)
{
    osg::ref_ptr<RecordingHandler> handler = new RecordingHandler;
    const int custom = result<int>("Event_GetID", with("TEST_EXTENSION_EVENT"));
    EXPECT_EQ(custom, engine().Event_GetID("TEST_EXTENSION_EVENT"));
    EXPECT_STREQ("TEST_EXTENSION_EVENT", result<const char*>("Event_GetName", with("", nullptr, custom)));

    quv::Data registration = with("", nullptr, custom);
    registration.setValue("handler", static_cast<quv::EventHandler*>(handler.get()));
    registration.setValue("priority", 3);
    run("Event_Register", registration);
    EXPECT_EQ(engine().Event_GetRegistered(custom), result<unsigned int>("Event_GetRegistered", with("", nullptr, custom)));
    EXPECT_EQ(1u, engine().Event_GetRegistered(custom));
    run("Event_Trigger", registration);
    EXPECT_EQ(std::vector<int>{custom}, handler->ids) << "sent at once";
    run("Event_Post", registration);
    EXPECT_EQ(1u, handler->ids.size()) << "posted: delivered at the flush";
    QuvEventManager::get().flushPostedEvents(true);
    EXPECT_EQ(2u, handler->ids.size());
    run("Event_UnregisterID", registration);
    EXPECT_EQ(0u, engine().Event_GetRegistered(custom));
    run("Event_Register", registration);
    run("Event_Unregister", registration);
    EXPECT_EQ(0u, engine().Event_GetRegistered(custom));

    // Options set through the interface notify.
    osg::ref_ptr<RecordingHandler> options = new RecordingHandler;
    engine().Event_Register(OPTION_EVENT, options.get(), 0);
    run("Option_Set", with("test.extension.notify", "1"));
    EXPECT_EQ(std::vector<int>{OPTION_EVENT}, options->ids);
    engine().Event_Unregister(options.get());

    // Timers and window messages: the calls reach the facade without effect on the hub here.
    for (const char* op : {"Event_StartTimer", "Event_PauseTimer", "Event_KillTimerID", "Event_StartTimer",
                           "Event_KillTimer", "Event_AddWindowMessage", "Event_RemoveWindowMessage",
                           "Event_ClearWindowMessage"})
        run(op, registration);
}

TEST_F(ApplicationInterface, HooksOfKindOneJoinTheSwapChainOthersDoNothing)
{
    QuvHookManager& manager = *QuvEngineState::get().hookManager;
    ASSERT_NE(nullptr, manager.getAction(1));
    const quv::Hook* before = manager.getAction(1)->getFirstHook();
    quv::Hook* ignored = result<quv::Hook*>("Hook_Add", with("", nullptr, 2));
    EXPECT_EQ(before, manager.getAction(1)->getFirstHook());
    quv::Hook* hook = result<quv::Hook*>("Hook_Add", with("", nullptr, 1));
    EXPECT_EQ(ignored, hook);
    EXPECT_EQ(hook, manager.getAction(1)->getFirstHook());
    run("Hook_Remove", with("", nullptr, 1));
    EXPECT_EQ(before, manager.getAction(1)->getFirstHook());
}

} // namespace
