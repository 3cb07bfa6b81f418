// Image-generator plug-ins: loading and its failures, further instances,
// the per-frame refresh of the texture, commands and data, the update order
// of the plug-in kinds, and shutdown.

#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <osg/Image>
#include <osg/Texture2D>

#include <string>

namespace {

auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

QuvTexture* textureOf(int id)
{
    return dynamic_cast<QuvTexture*>(QuvEngineState::get().context().textures.get(id));
}

// The first pixel of the texture's image as 0xRRGGBB.
unsigned colourOf(int id)
{
    const osg::Image* image = textureOf(id)->GetTexture()->getImage(0);
    const unsigned char* pixel = image->data();
    return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
}

TEST(ImageGenPlugin, EveryInstanceRefreshesItsTextureEachFrameAndIsClosed)
{
    quvtest::installPlugin("test_imagegen");
    quvtest::PluginCallLog log;
    testing::internal::CaptureStdout();
    const int first = engine().AddImageGen("test_imagegen.dll", 7, "first", 1.5f, 0.0f, 0.0f, 0.0f);
    const int second = engine().AddImageGen("test_imagegen.dll", 8, "second", 2.5f, 0.0f, 0.0f, 0.0f);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(-1, first);
    ASSERT_NE(-1, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::string("libtest_imagegen.so      \tTest image generator\n"), printed);
    const auto inits = log.starting("InitImageGen");
    ASSERT_EQ(2u, inits.size());
    EXPECT_EQ("InitImageGen libtest_imagegen.so command=7 text=first p=1.5", inits[0]);
    EXPECT_EQ("InitImageGen libtest_imagegen.so command=8 text=second p=2.5", inits[1]);
    EXPECT_EQ("libtest_imagegen.so", textureOf(first)->GetFilename());

    for (int id : {first, second})
    {
        unsigned before = colourOf(id);
        for (int frame = 0; frame < 3; ++frame)
        {
            engine().Update(0x1, 0.0);
            const unsigned now = colourOf(id);
            EXPECT_NE(before, now) << "texture " << id << " frame " << frame;
            before = now;
        }
    }
    int count = 0;
    const float* data = engine().ImageGen_GetData(second, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(2, count);
    EXPECT_EQ(6.0f, data[0]);

    engine().ImageGen_Command(second, 42, std::string(150, 't').c_str(), 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(42.0f, data[1]);
    const auto commands = log.starting("CommandImageGen");
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ("CommandImageGen command=42 text=" + std::string(99, 't'), commands[0]);

    osg::ref_ptr<QuvTexture> kept = textureOf(first);
    osg::ref_ptr<osg::Texture> plugins = kept->GetTexture();
    Quv::instance(true);
    EXPECT_EQ(2u, log.starting("CloseImageGen").size());
    auto* empty = dynamic_cast<osg::Texture2D*>(kept->GetTexture());
    ASSERT_NE(nullptr, empty);
    EXPECT_NE(plugins.get(), empty);
    EXPECT_EQ(nullptr, empty->getImage());
}

TEST(ImageGenPlugin, OrdinaryTexturesAndBadIdsAnswerNothing)
{
    osg::ref_ptr<QuvTexture> ordinary = new QuvTexture;
    const int id = QuvEngineState::get().context().textures.addObject(ordinary.get());
    int count = 5;
    EXPECT_EQ(nullptr, engine().ImageGen_GetData(id, count));
    EXPECT_EQ(0, count);
    count = 5;
    EXPECT_EQ(nullptr, engine().ImageGen_GetData(id + 10, count));
    EXPECT_EQ(0, count);
    engine().ImageGen_Command(id, 1, "x", 0.0f, 0.0f, 0.0f, 0.0f);
    engine().ImageGen_Command(-1, 1, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(ImageGenPlugin, CountZeroGivesNoData)
{
    setenv("QUV_TEST_IMAGEGEN_COUNT", "0", 1);
    quvtest::installPlugin("test_imagegen");
    const int id = engine().AddImageGen("test_imagegen.dll", 0, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(-1, id);
    int count = 5;
    EXPECT_EQ(nullptr, engine().ImageGen_GetData(id, count));
    EXPECT_EQ(0, count);
    engine().Update(0x1, 0.0);
    unsetenv("QUV_TEST_IMAGEGEN_COUNT");
}

TEST(ImageGenPlugin, FailuresHaveTheirLines)
{
    const char* const cases[][2] = {{"init", "InitImageGen"}, {"update", "UpdateImageGen"}, {"close", "CloseImageGen"}};
    for (const auto& entry : cases)
    {
        const std::string library = std::string("test_imagegen_no_") + entry[0];
        quvtest::installPlugin(library);
        quvtest::NotifyCapture capture;
        EXPECT_EQ(-1, engine().AddImageGen((library + ".dll").c_str(), 0, "", 0.0f, 0.0f, 0.0f, 0.0f));
        // The library's name here is the path it was loaded from.
        EXPECT_TRUE(capture.hasLine(std::string("** ERROR: Plug-in ") + entry[1] + "() not defined for " +
                                    installation->installation() + "/plug-ins/lib" + library + ".so"))
            << capture.text();
    }

    setenv("QUV_TEST_IMAGEGEN_FAIL", "1", 1);
    quvtest::installPlugin("test_imagegen");
    quvtest::NotifyCapture capture;
    EXPECT_EQ(-1, engine().AddImageGen("test_imagegen.dll", 0, "", 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(capture.hasLine("** ERROR: Failed to initialize image generator: libtest_imagegen.so"))
        << capture.text();
    unsetenv("QUV_TEST_IMAGEGEN_FAIL");
}

TEST(ImageGenPlugin, CommandWithoutItsEntryPointOnlyStoresIt)
{
    quvtest::installPlugin("test_imagegen_no_command");
    quvtest::PluginCallLog log;
    const int id = engine().AddImageGen("test_imagegen_no_command.dll", 0, "", 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(-1, id);
    engine().ImageGen_Command(id, 3, "x", 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(log.starting("CommandImageGen").empty());
}

TEST(PluginUpdate, SensorsRunBeforeImageGenerators)
{
    quvtest::installPlugin("test_imagegen");
    quvtest::installPlugin("test_sensor");
    quvtest::PluginCallLog log;
    ASSERT_NE(-1, engine().AddImageGen("test_imagegen.dll", 0, "", 0.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(-1, engine().AddSensor("test_sensor.dll"));
    engine().Update(0x1, 0.0);
    std::vector<std::string> updates;
    for (const std::string& line : log.lines())
        if (line.find("Update") == 0)
            updates.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ((std::vector<std::string>{"UpdateSensor", "UpdateImageGen"}), updates);
}

} // namespace
