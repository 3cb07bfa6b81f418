// Sensor plug-ins: loading and its failures, further instances of one
// library, the data block, commands, links from a sensor, and shutdown.

#include "core/Linkable.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

TEST(SensorPlugin, FurtherInstancesAreInitialisedUpdatedAndClosedButQueriedOnce)
{
    quvtest::installPlugin("test_sensor");
    quvtest::PluginCallLog log;
    testing::internal::CaptureStdout();
    const int first = engine().AddSensor("test_sensor.dll");
    const int second = engine().AddSensor("test_sensor.dll");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(-1, first);
    ASSERT_NE(-1, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::string("test_sensor.dll          \tTest sensor\n"), printed);
    EXPECT_EQ(1u, log.starting("QuerySensor test_sensor.dll").size());
    EXPECT_EQ(2u, log.starting("InitializeSensor status=1 size=7").size());
    EXPECT_STREQ("Test sensor", engine().Sensor_GetName(second));
    EXPECT_STREQ("test_sensor.dll", engine().Sensor_GetFilename(second));

    engine().Update(0x1, 0.0);
    engine().Update(0x1, 0.0);
    EXPECT_EQ(4u, log.starting("UpdateSensor").size());
    for (int id : {first, second})
    {
        int count = 0;
        const float* data = engine().Sensor_GetData(id, count);
        ASSERT_NE(nullptr, data);
        EXPECT_EQ(7, count);
        EXPECT_EQ(2.0f, data[0]) << "two updates of sensor " << id;
    }

    Quv::instance(true);
    EXPECT_EQ(2u, log.starting("CloseSensor").size());
}

TEST(SensorPlugin, BadIdsAnswerNothing)
{
    int count = 5;
    EXPECT_EQ(nullptr, engine().Sensor_GetData(0, count));
    EXPECT_EQ(5, count);
    EXPECT_EQ(nullptr, engine().Sensor_GetName(3));
    EXPECT_EQ(nullptr, engine().Sensor_GetFilename(-1));
    engine().Sensor_Reset(0);
    engine().Sensor_Command(0, 1.0f, 1.0f, 1.0f, 1.0f, "x");
}

// The size the plug-in asks for, and the block the engine makes.
struct SizeCase
{
    const char* setting; // null: the plug-in leaves the size as it is
    int count;
};

class SensorPluginSize : public testing::TestWithParam<SizeCase>
{
};

TEST_P(SensorPluginSize, DataBlockHasAtLeastThreeFloats)
{
    if (GetParam().setting)
        setenv("QUV_TEST_SENSOR_SIZE", GetParam().setting, 1);
    quvtest::installPlugin("test_sensor");
    const int id = engine().AddSensor("test_sensor.dll");
    ASSERT_NE(-1, id);
    int count = 0;
    const float* data = engine().Sensor_GetData(id, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(GetParam().count, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(0.0f, data[i]);
    unsetenv("QUV_TEST_SENSOR_SIZE");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SensorPluginSize,
                         testing::Values(SizeCase{nullptr, 7}, SizeCase{"1", 3}, SizeCase{"12", 12}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return "Gives" + std::to_string(info.param.count);
                         });

TEST(SensorPlugin, FailedInitialisationGivesNoSensor)
{
    setenv("QUV_TEST_SENSOR_FAIL", "1", 1);
    quvtest::installPlugin("test_sensor");
    quvtest::NotifyCapture capture;
    EXPECT_EQ(-1, engine().AddSensor("test_sensor.dll"));
    EXPECT_EQ(-1, engine().AddSensor("test_sensor.dll"));
    int count = 0;
    EXPECT_EQ(nullptr, engine().Sensor_GetData(0, count));
    unsetenv("QUV_TEST_SENSOR_FAIL");
}

TEST(SensorPlugin, EachMissingRequiredEntryPointHasItsLine)
{
    const char* const cases[][2] = {{"query", "QuerySensor"},
                                    {"initialize", "InitializeSensor"},
                                    {"update", "UpdateSensor"},
                                    {"reset", "ResetSensor"},
                                    {"close", "CloseSensor"}};
    for (const auto& entry : cases)
    {
        const std::string library = std::string("test_sensor_no_") + entry[0];
        quvtest::installPlugin(library);
        quvtest::NotifyCapture capture;
        EXPECT_EQ(-1, engine().AddSensor((library + ".dll").c_str()));
        EXPECT_TRUE(capture.hasLine(std::string("** ERROR: Plug-in ") + entry[1] + "() not defined for " + library +
                                    ".dll"))
            << capture.text();
    }
    quvtest::NotifyCapture capture;
    EXPECT_EQ(-1, engine().AddSensor("no_such_sensor.dll"));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to load plug-in: 'no_such_sensor.dll'")) << capture.text();
}

TEST(SensorPlugin, CommandTextIsCutTo127BytesAndNullIsEmpty)
{
    quvtest::installPlugin("test_sensor");
    quvtest::PluginCallLog log;
    const int id = engine().AddSensor("test_sensor.dll");
    ASSERT_NE(-1, id);
    const std::string longText(200, 'c');
    engine().Sensor_Command(id, 2.5f, 4.0f, 5.0f, 6.0f, longText.c_str());
    engine().Sensor_Command(id, 1.0f, 4.0f, 5.0f, 6.0f, nullptr);
    const auto commands = log.starting("CommandSensor");
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ("CommandSensor value=2.5 length=127 text=" + longText.substr(0, 127), commands[0]);
    EXPECT_EQ("CommandSensor value=1 length=0 text=", commands[1]);
    int count = 0;
    const float* data = engine().Sensor_GetData(id, count);
    EXPECT_EQ(4.0f, data[0]);
    EXPECT_EQ(5.0f, data[1]);
    EXPECT_EQ(6.0f, data[2]);

    engine().Sensor_Reset(id);
    EXPECT_EQ(1u, log.starting("ResetSensor").size());
}

TEST(SensorPlugin, CommandWithoutItsEntryPointChangesNothing)
{
    quvtest::installPlugin("test_sensor_no_command");
    const int id = engine().AddSensor("test_sensor_no_command.dll");
    ASSERT_NE(-1, id);
    engine().Sensor_Command(id, 2.5f, 4.0f, 5.0f, 6.0f, "text");
    int count = 0;
    const float* data = engine().Sensor_GetData(id, count);
    EXPECT_EQ(0.0f, data[0]);
    EXPECT_EQ(0.0f, data[1]);
    EXPECT_EQ(0.0f, data[2]);
}

// Both orientation forms of the plug-in describe a turn of 90 degrees about y.
class SensorPluginLink : public testing::TestWithParam<const char*>
{
};

TEST_P(SensorPluginLink, DrivesANodeWithPositionAndOrientation)
{
    setenv("QUV_TEST_SENSOR_FLAGS", GetParam(), 1);
    quvtest::installPlugin("test_sensor");
    const int id = engine().AddSensor("test_sensor.dll");
    ASSERT_NE(-1, id);
    quv::Linkable* sensor = engine().Linkable_Get(id, 2);
    ASSERT_NE(nullptr, sensor);
    EXPECT_EQ(3, sensor->getSourceType());
    EXPECT_EQ(0, sensor->getDestType());
    const int node = engine().AddGroup(0, -1);
    ASSERT_NE(-1, node);
    const int link = engine().Link_Create(sensor, engine().Linkable_Get(node, 0), 0);
    ASSERT_NE(-1, link);

    engine().Update(0x1, 0.0);
    engine().Link_UpdateManual(link);
    float position[3] = {};
    engine().Node_GetTranslation(node, position, 0);
    EXPECT_FLOAT_EQ(1.0f, position[0]);
    EXPECT_FLOAT_EQ(2.0f, position[1]);
    EXPECT_FLOAT_EQ(3.0f, position[2]);
    float quat[4] = {};
    engine().Node_GetQuat(node, quat, 0);
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(0.0f, quat[0], 1e-5f);
    EXPECT_NEAR(half, std::fabs(quat[1]), 1e-5f);
    EXPECT_NEAR(0.0f, quat[2], 1e-5f);
    EXPECT_NEAR(half, std::fabs(quat[3]), 1e-5f);
    EXPECT_GT(quat[1] * quat[3], 0.0f) << "a positive turn about y";
    unsetenv("QUV_TEST_SENSOR_FLAGS");
}

INSTANTIATE_TEST_SUITE_P(Forms, SensorPluginLink, testing::Values("20", "148"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "20" ? "Euler" : "Quaternion";
                         });

} // namespace
