// Custom-node plug-ins: the first instance of a library is initialised and
// printed, further ones only make their node; commands and the data block
// through the custom node; the failures; and shutdown.

#include "core/Quv.h"
#include "scene/QuvNode.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

TEST(CustomPlugin, FurtherInstancesOnlyMakeTheirNodeAndShareTheCount)
{
    quvtest::installPlugin("test_custom");
    quvtest::PluginCallLog log;
    testing::internal::CaptureStdout();
    const int first = engine().AddCustomChild("test_custom.dll", 0, -1, 5, "first", 1, 2, 3, 4);
    const int second = engine().AddCustomChild("test_custom.dll", 0, -1, 6, nullptr, 0, 0, 0, 0);
    EXPECT_EQ("libtest_custom.so        \tTest custom node\n", testing::internal::GetCapturedStdout())
        << "printed for the first instance only";
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ((std::vector<std::string>{"InitCustomNode libtest_custom.so command=5 text=first",
                                        "AddCustomNode command=5 length=5 text=first",
                                        "AddCustomNode command=6 length=0 text="}),
              log.lines());
    EXPECT_EQ(4, engine().Node_GetType(second));
    EXPECT_STREQ("test_custom.dll", engine().Node_Get(second)->GetFilename());
    EXPECT_EQ("custom 6 ", engine().Node_Get(second)->getModel()->getName());
    EXPECT_NE(engine().CustomNode_GetPluginID(first), engine().CustomNode_GetPluginID(second));

    int count = 0;
    const float* data = engine().CustomNode_GetData(second, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(3, count) << "a further instance has a block of the same count";
    const std::string longText(150, 'y');
    engine().CustomNode_Command(second, 9, longText.c_str(), 0, 0, 0, 7.5f);
    EXPECT_EQ(1.0f, engine().CustomNode_GetData(second, count)[0]);
    EXPECT_EQ(0.0f, engine().CustomNode_GetData(first, count)[0]) << "each instance has its own block";
    EXPECT_EQ("CommandCustomNode command=9 text=" + std::string(99, 'y') + " p=7.5", log.lines().back());

    log.clear();
    Quv::instance(true);
    EXPECT_EQ(std::vector<std::string>{"CloseCustomNode libtest_custom.so"}, log.lines()) << "closed once per library";
}

TEST(CustomPlugin, ACountOfZeroGivesNoDataBlock)
{
    setenv("QUV_TEST_CUSTOM_COUNT", "0", 1);
    quvtest::installPlugin("test_custom");
    const int id = engine().AddCustomChild("test_custom.dll", 0, -1, 0, "", 0, 0, 0, 0);
    unsetenv("QUV_TEST_CUSTOM_COUNT");
    ASSERT_GE(id, 0);
    int count = 5;
    EXPECT_EQ(nullptr, engine().CustomNode_GetData(id, count));
    EXPECT_EQ(0, count);
}

struct CustomFailure
{
    const char* name;
    const char* library; // the plug-in installed
    const char* setting; // an environment setting of the plug-in, or null
    const char* line;    // "<path>" stands for the path the library was loaded from
};

// The line with "<path>" replaced by the installed library's path.
std::string withPath(const std::string& line, const std::string& library)
{
    const std::string::size_type at = line.find("<path>");
    if (at == std::string::npos)
        return line;
    return line.substr(0, at) + installation->installation() + "/plug-ins/lib" + library + ".so" +
           line.substr(at + 6);
}

class CustomPluginFailure : public testing::TestWithParam<CustomFailure>
{
};

TEST_P(CustomPluginFailure, LogsItsLineAndGivesNoNode)
{
    const CustomFailure& c = GetParam();
    if (c.setting)
        setenv(c.setting, "1", 1);
    quvtest::installPlugin(c.library);
    quvtest::NotifyCapture capture;
    EXPECT_EQ(-1, engine().AddCustomChild((std::string(c.library) + ".dll").c_str(), 0, -1, 0, "", 0, 0, 0, 0));
    EXPECT_EQ(-1, engine().AddCustomPlugin((std::string(c.library) + ".dll").c_str(), 0, "", 0, 0, 0, 0));
    if (c.setting)
        unsetenv(c.setting);
    EXPECT_EQ(2, capture.countLine(withPath(c.line, c.library))) << capture.text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomPluginFailure,
    testing::Values(
        CustomFailure{"NoInit", "test_custom_no_init", nullptr,
                      "** ERROR: Plug-in InitCustomNode() not defined for <path>"},
        CustomFailure{"NoAdd", "test_custom_no_add", nullptr,
                      "** ERROR: Plug-in AddCustomNode() not defined for <path>"},
        CustomFailure{"NoClose", "test_custom_no_close", nullptr,
                      "** ERROR: Plug-in CloseCustomNode() not defined for <path>"},
        CustomFailure{"InitFails", "test_custom", "QUV_TEST_CUSTOM_FAIL",
                      "** ERROR: Failed to initialize custom node libtest_custom.so"},
        CustomFailure{"NoNode", "test_custom", "QUV_TEST_CUSTOM_NO_NODE",
                      "** ERROR: Failed to create custom node '<path>'"}),
    [](const testing::TestParamInfo<CustomFailure>& info) { return std::string(info.param.name); });

TEST(CustomPlugin, ARefusedTargetLoadsNothing)
{
    quvtest::installPlugin("test_custom");
    quvtest::PluginCallLog log;
    EXPECT_EQ(-1, engine().AddCustomChild("test_custom.dll", 98765, 0, 0, "", 0, 0, 0, 0));
    EXPECT_TRUE(log.lines().empty());
}

// Moved here from the node facade tests when the plug-in became real: the
// node-side members reach only the plug-in attached to a custom node.
TEST(CustomNodeFacade, DataAndCommandsReachOnlyTheAttachedPlugin)
{
    Quv& q = engine();
    int count = 7;
    EXPECT_EQ(nullptr, q.CustomNode_GetData(9999, count));
    EXPECT_EQ(7, count);
    const int plain = q.AddGroup(0, -1);
    EXPECT_EQ(nullptr, q.CustomNode_GetData(plain, count));
    EXPECT_EQ(-1, q.CustomNode_GetPluginID(plain));
    EXPECT_EQ(7, count);

    quvtest::installPlugin("test_custom");
    quvtest::PluginCallLog log;
    const int id = q.AddCustomChild("test_custom.dll", 0, -1, 0, "", 0, 0, 0, 0);
    ASSERT_GE(id, 0);
    EXPECT_EQ(4, q.Node_GetType(id));
    const int pluginId = q.CustomNode_GetPluginID(id);
    EXPECT_GE(pluginId, 0);
    const float* data = q.CustomNode_GetData(id, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(3, count);

    const std::string longText(150, 'x');
    q.CustomNode_Command(id, 12, longText.c_str(), 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ("CommandCustomNode command=12 text=" + std::string(99, 'x') + " p=4", log.lines().back());

    const int copy = q.Node_Copy(0, -1, id);
    const int clone = q.Node_Clone(0, -1, id);
    EXPECT_EQ(0, q.Node_GetType(copy));
    EXPECT_EQ(4, q.Node_GetType(clone));
    EXPECT_EQ(pluginId, q.CustomNode_GetPluginID(clone));
    EXPECT_EQ(q.Node_Get(id)->getModel(), q.Node_Get(clone)->getModel());
}

} // namespace
